#include "parlatrix_intf.h"
#include <algorithm>
#include "addin/ole.h"
#include "addin/px_client.h"

namespace ie {

using plat::com::DISPID;
using plat::com::DispParams;
using plat::com::E_POINTER;
using plat::com::ExcepInfo;
using plat::com::GUID;
using plat::com::HRESULT;
using plat::com::Ptr;
using plat::com::S_OK;

// The sink of the reader's events. It outlives its wrapper when the reader
// still holds it; from then on events find nobody.
class TParlatrixIntf::Events final : public plat::com::Object<plat::com::IDispatch> {
public:
    explicit Events(const TParlatrixIntf& owner) : owner_(&owner) {}
    void detach() { owner_ = nullptr; }

    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (out && iid == addin::kParlatrixEvents) {
            *out = static_cast<plat::com::IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return Object::QueryInterface(iid, out);
    }
    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetIDsOfNames(const std::u16string*, uint32_t count, DISPID* ids) override {
        if (!ids) return E_POINTER;
        std::fill(ids, ids + count, plat::com::DISPID_UNKNOWN);
        return plat::com::DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID member, uint16_t, DispParams*, plat::com::Variant*, ExcepInfo*, uint32_t*) override {
        if (member == addin::kEventInitialized && owner_) owner_->serverInitialized();
        return S_OK;
    }

private:
    const TParlatrixIntf* owner_;
};

TParlatrixIntf::TParlatrixIntf() = default;

TParlatrixIntf::~TParlatrixIntf() {
    Disconnect();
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
    if (plat::com::getActiveObject(addin::kParlatrixClass, active.put()) == S_OK)
        addin::OleCheck(active.as(&reader));
    else
        addin::OleCheck(plat::com::createInstance(addin::kParlatrixClass, &reader));
    Ptr<plat::com::IConnectionPointContainer> container;
    addin::OleCheck(reader.as(&container));
    Ptr<plat::com::IConnectionPoint> point;
    addin::OleCheck(container->FindConnectionPoint(addin::kParlatrixEvents, point.put()));
    if (!events_) events_ = plat::com::make<Events>(*this);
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
