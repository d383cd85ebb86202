// Server wrappers: each attaches to an Outlook or Office object the add-in
// already holds, connects itself to the object's event interface and turns
// the object's event calls into calls of its handlers. A handler that is not
// set is skipped; events the wrapper does not know are ignored. A Cancel
// argument is handed to its handler as a boolean and written back into the
// call's argument when the handler returns.
//
// Everything runs on the host's user-interface thread. A handler may destroy
// the wrapper that called it (an explorer's Close does): the wrapper touches
// nothing of its own after a handler has run.
#pragma once
#include <exception>
#include <functional>
#include "plat/office.h"

namespace outlook {

using plat::com::DISPID;
using plat::com::DispParams;
using plat::com::GUID;
using plat::com::IDispatch;
using plat::com::IUnknown;
using plat::com::Ptr;

// The answer to the host of an event whose handler threw: no exception
// crosses into the host, the call fails with the message.
plat::com::HRESULT HandlerFailed(const std::exception& e, plat::com::ExcepInfo* excep);

// Connects sink to source's connection point of the event interface iid, as
// the class library does: a source without that point, or a point that
// refuses the sink, is no failure and answers 0. Otherwise answers the
// connection's cookie and hands the point in *point for the disconnection.
uint32_t InterfaceConnect(IUnknown* source, const GUID& iid, IUnknown* sink, Ptr<plat::com::IConnectionPoint>* point);
// Disconnects what InterfaceConnect connected and forgets the point.
void InterfaceDisconnect(Ptr<plat::com::IConnectionPoint>* point, uint32_t* cookie);

// How a wrapper obtains its interface: the add-in only ever attaches one to
// an interface it already holds.
enum class TConnectKind { AttachToInterface };

class TOutlookServer {
public:
    virtual ~TOutlookServer();
    TOutlookServer(const TOutlookServer&) = delete;
    TOutlookServer& operator=(const TOutlookServer&) = delete;

    // Detaches, holds intf (EOleException when it is no automation object)
    // and connects to its event interface. An object without that event
    // interface is held all the same and fires nothing; the typed accessors
    // of a subclass answer null for an object without its interface.
    void AttachTo(IUnknown* intf);
    // When no interface is held, obtains one by the connection kind; with
    // AttachToInterface there is none to obtain, and nothing changes.
    void Attach();
    // When an interface is held, disconnects the events and releases it.
    void Detach();

    // The held interface; null while detached.
    IDispatch* DefaultInterface() const { return intf_.get(); }
    bool EventsConnected() const { return cookie_ != 0; }

    const GUID ClassId, IntfIid, EventIid;
    const bool AutoConnect = false;
    const TConnectKind ConnectKind = TConnectKind::AttachToInterface;

protected:
    TOutlookServer(const GUID& classId, const GUID& intfIid, const GUID& eventIid);
    // One event call of the held object, its arguments as the caller passed
    // them (reversed).
    virtual void InvokeEvent(DISPID dispId, DispParams& params) = 0;
    // The held interface as I.
    template <class I>
    Ptr<I> held() const {
        Ptr<I> out;
        intf_.as(&out);
        return out;
    }

private:
    class EventDispatch;

    Ptr<IDispatch> intf_;
    Ptr<EventDispatch> sink_;
    Ptr<plat::com::IConnectionPoint> point_;
    uint32_t cookie_ = 0;
};

class TOutlookApplication : public TOutlookServer {
public:
    using TNotifyEvent = std::function<void(TOutlookApplication& sender)>;
    using TItemEvent = std::function<void(TOutlookApplication& sender, Ptr<IDispatch> item)>;
    using TItemSendEvent = std::function<void(TOutlookApplication& sender, Ptr<IDispatch> item, bool& cancel)>;

    explicit TOutlookApplication(IUnknown* intf);
    Ptr<plat::office::IOutlookApplication> Application() const { return held<plat::office::IOutlookApplication>(); }

    TItemSendEvent OnItemSend;
    TNotifyEvent OnNewMail;
    TItemEvent OnReminder;
    TItemEvent OnOptionsPagesAdd;  // the property pages
    TNotifyEvent OnStartup;
    TNotifyEvent OnQuit;

protected:
    void InvokeEvent(DISPID dispId, DispParams& params) override;
};

class TOutlookExplorers : public TOutlookServer {
public:
    using TNewExplorerEvent =
        std::function<void(TOutlookExplorers& sender, Ptr<plat::office::IOutlookExplorer> explorer)>;

    explicit TOutlookExplorers(IUnknown* intf);
    Ptr<plat::office::IOutlookExplorers> Explorers() const { return held<plat::office::IOutlookExplorers>(); }

    TNewExplorerEvent OnNewExplorer;

protected:
    void InvokeEvent(DISPID dispId, DispParams& params) override;
};

class TOutlookExplorer : public TOutlookServer {
public:
    using TNotifyEvent = std::function<void(TOutlookExplorer& sender)>;
    using TBeforeSwitchEvent =
        std::function<void(TOutlookExplorer& sender, const plat::com::Variant& to, bool& cancel)>;

    explicit TOutlookExplorer(IUnknown* intf);
    Ptr<plat::office::IOutlookExplorer> Explorer() const { return held<plat::office::IOutlookExplorer>(); }

    TNotifyEvent OnActivate;
    TNotifyEvent OnFolderSwitch;
    TBeforeSwitchEvent OnBeforeFolderSwitch;  // the new folder
    TNotifyEvent OnViewSwitch;
    TBeforeSwitchEvent OnBeforeViewSwitch;  // the new view
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnClose;

protected:
    void InvokeEvent(DISPID dispId, DispParams& params) override;
};

class TOutlookCommandBarButton : public TOutlookServer {
public:
    using TClickEvent = std::function<void(TOutlookCommandBarButton& sender, Ptr<plat::office::ICommandBarButton> ctrl,
                                           bool& cancelDefault)>;

    explicit TOutlookCommandBarButton(IUnknown* intf);
    // The control as a button; null for another kind of control.
    Ptr<plat::office::ICommandBarButton> Button() const { return held<plat::office::ICommandBarButton>(); }
    Ptr<plat::office::ICommandBarControl> Control() const { return held<plat::office::ICommandBarControl>(); }

    TClickEvent OnClick;

protected:
    void InvokeEvent(DISPID dispId, DispParams& params) override;
};

}  // namespace outlook
