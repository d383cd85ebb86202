// The band's wrapper of the reader application, one per connection: it
// attaches to the running reader (or creates one) and listens to the
// reader's events, of which only event 1 (the reader is initialised) reaches
// the band.
#pragma once
#include <functional>
#include "addin/reader_contract.h"
#include "addin/reader_events.h"
#include "plat/com.h"

namespace ie {

class TParlatrixIntf {
public:
    using Notify = std::function<void()>;

    TParlatrixIntf();
    // Disconnects.
    ~TParlatrixIntf();
    TParlatrixIntf(const TParlatrixIntf&) = delete;
    TParlatrixIntf& operator=(const TParlatrixIntf&) = delete;

    // True when a reader is registered as running.
    static bool ReaderRunning();
    // Attaches to the running reader, else creates one, and links the event
    // interface; a wrapper already connected stays as it is. A failing call
    // raises EOleException.
    void Connect();
    // Unlinks the event interface and lets the reader go; a reader that has
    // gone away is let go all the same.
    void Disconnect();
    bool connected() const { return static_cast<bool>(intf_); }
    // The connected reader; EServerNotActive when not connected.
    addin::IParlatrixIntf& reader() const;
    // Whether the reader says it is initialised.
    bool Initialized() const;

    // Event 1 runs it. It may clear itself or free the wrapper: a copy runs.
    Notify OnServerInitialized;

private:
    void serverInitialized() const;

    plat::com::Ptr<addin::IParlatrixIntf> intf_;
    plat::com::Ptr<addin::TReaderEvents> events_;
    plat::com::Ptr<plat::com::IConnectionPoint> eventsPoint_;
    uint32_t eventsCookie_ = 0;
};

}  // namespace ie
