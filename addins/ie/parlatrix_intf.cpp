/*
 * Keeps one COM link to the reader. Connect gathers the server and its connection point in locals
 * and stores them only after Advise succeeds, so a set intf_ means that the events are linked too.
 * Disconnect unlinks with the stored cookie before it drops the pointers, and a second call finds
 * nothing to do. Calls to the reader pass through reader(), which throws while there is no link.
 */
#include "parlatrix_intf.h"
#include "addin/ole.h"
#include "addin/px_client.h"
#include "addin/reader_events.h"

namespace ie {

using plat::com::Ptr;
using plat::com::S_OK;

TParlatrixIntf::TParlatrixIntf() = default;

TParlatrixIntf::~TParlatrixIntf() {
    Disconnect();
    // The sink is counted and its callback captures this, so a reader still holding it must not
    // reach a freed wrapper.
    if (events_) events_->detach();
}

bool TParlatrixIntf::ReaderRunning() {
    Ptr<plat::com::IUnknown> active;
    return plat::com::getActiveObject(addin::kParlatrixClass, active.put()) == S_OK;
}

void TParlatrixIntf::Connect() {
    if (intf_) return;
    Ptr<addin::IParlatrixIntf> reader;
    Ptr<plat::com::IUnknown> active;
    if (plat::com::getActiveObject(addin::kParlatrixClass, active.put()) == S_OK) addin::OleCheck(active.as(&reader));
    else addin::OleCheck(plat::com::createInstance(addin::kParlatrixClass, &reader));
    Ptr<plat::com::IConnectionPointContainer> container;
    addin::OleCheck(reader.as(&container));
    Ptr<plat::com::IConnectionPoint> point;
    addin::OleCheck(container->FindConnectionPoint(addin::kParlatrixEvents, point.put()));
    // Made once and kept over a Disconnect, so a later Connect advises the same sink.
    if (!events_) events_ = plat::com::make<addin::TReaderEvents>([this] { serverInitialized(); });
    addin::OleCheck(point->Advise(events_->unknown(), &eventsCookie_));
    eventsPoint_ = std::move(point);
    intf_ = std::move(reader);
}

void TParlatrixIntf::Disconnect() {
    if (eventsPoint_ && plat::com::FAILED(eventsPoint_->Unadvise(eventsCookie_)))
        plat::com::takeErrorMessage(S_OK);  // the reader has gone: nothing to unlink
    eventsPoint_.reset();
    intf_.reset();
}

addin::IParlatrixIntf& TParlatrixIntf::reader() const {
    if (!intf_) throw addin::EServerNotActive();
    return *intf_;
}

bool TParlatrixIntf::Initialized() const {
    plat::com::VARIANT_BOOL initialized = plat::com::VARIANT_FALSE;
    addin::OleCheck(reader().Initialized(&initialized));
    return initialized != plat::com::VARIANT_FALSE;
}

void TParlatrixIntf::serverInitialized() const {
    const Notify command = OnServerInitialized;
    if (command) command();
}

}  // namespace ie
