#include "outlook_events.h"
#include "addin/ole.h"
#include "plat/codepage.h"

namespace outlook {

using namespace plat::com;
using namespace plat::office;

// The object advised at the event point: it answers the wrapper's event
// interface and hands each call to the wrapper while one is attached. It
// lives as long as the point holds it; the wrapper cuts the link when it
// detaches, so a late call finds no wrapper.
class TOutlookServer::EventDispatch final : public Object<Dual<IDispatch>> {
public:
    EventDispatch(TOutlookServer* owner, const GUID& eventIid) : owner_(owner), eventIid_(eventIid) {}
    void cut() { owner_ = nullptr; }

    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (out && iid == eventIid_) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return Object::QueryInterface(iid, out);
    }
    HRESULT Invoke(DISPID member, uint16_t, DispParams* params, Variant*, ExcepInfo* excep, uint32_t*) override {
        if (!owner_) return S_OK;
        // The handler may detach the wrapper, which lets this object go.
        Ptr<EventDispatch> self(this);
        DispParams none;
        try {
            owner_->InvokeEvent(member, params ? *params : none);
            return S_OK;
        } catch (const std::exception& e) {
            return HandlerFailed(e, excep);
        }
    }

private:
    TOutlookServer* owner_;
    GUID eventIid_;
};

HRESULT HandlerFailed(const std::exception& e, ExcepInfo* excep) {
    if (excep) *excep = {DISP_E_EXCEPTION, u"PXForOutlook", plat::fromAnsiCodePage(e.what())};
    return DISP_E_EXCEPTION;
}

uint32_t InterfaceConnect(IUnknown* source, const GUID& iid, IUnknown* sink, Ptr<IConnectionPoint>* point) {
    point->reset();
    Ptr<IConnectionPointContainer> container;
    Ptr<IConnectionPoint> found;
    if (!source || FAILED(source->QueryInterface(IConnectionPointContainer::kIid, container.putVoid())) ||
        FAILED(container->FindConnectionPoint(iid, found.put())))
        return 0;
    uint32_t cookie = 0;
    if (FAILED(found->Advise(sink, &cookie))) return 0;
    *point = std::move(found);
    return cookie;
}

void InterfaceDisconnect(Ptr<IConnectionPoint>* point, uint32_t* cookie) {
    if (*point) (*point)->Unadvise(*cookie);
    point->reset();
    *cookie = 0;
}

TOutlookServer::TOutlookServer(const GUID& classId, const GUID& intfIid, const GUID& eventIid)
    : ClassId(classId), IntfIid(intfIid), EventIid(eventIid) {}

TOutlookServer::~TOutlookServer() { Detach(); }

void TOutlookServer::AttachTo(IUnknown* intf) {
    Detach();
    if (!intf) addin::OleCheck(E_POINTER);
    Ptr<IDispatch> held;
    addin::OleCheck(intf->QueryInterface(IDispatch::kIid, held.putVoid()));
    intf_ = std::move(held);
    Ptr<EventDispatch> sink = make<EventDispatch>(this, EventIid);
    cookie_ = InterfaceConnect(intf_.get(), EventIid, sink->unknown(), &point_);
    if (cookie_) sink_ = std::move(sink);
}

void TOutlookServer::Attach() {
    // The one connection kind, AttachToInterface, takes its interface from
    // AttachTo only: with or without one held there is nothing to obtain.
}

void TOutlookServer::Detach() {
    if (sink_) sink_->cut();
    InterfaceDisconnect(&point_, &cookie_);
    sink_.reset();
    intf_.reset();
}

namespace {

// The i-th argument of an event in call order, references followed; null
// when the caller passed fewer.
const Variant* argument(DispParams& params, size_t i) {
    Variant* v = params.argument(i);
    return v ? &v->deref() : nullptr;
}

// An interface argument queried for I; null when it is none or does not
// answer I.
template <class I>
Ptr<I> interfaceArgument(DispParams& params, size_t i) {
    const Variant* v = argument(params, i);
    IUnknown* object = !v ? nullptr : v->asDispatch() ? v->asDispatch() : v->asUnknown();
    Ptr<I> out;
    if (object) object->QueryInterface(I::kIid, out.putVoid());
    return out;
}

// A Cancel argument (a boolean by reference): read before the handler runs,
// written back after it.
class CancelArgument {
public:
    CancelArgument(DispParams& params, size_t i) : slot_(params.argument(i)) {
        if (!slot_) return;
        if (VARIANT_BOOL* b = slot_->boolRef()) value = *b != VARIANT_FALSE;
        else if (const VARIANT_BOOL* held = slot_->deref().asBool()) value = *held != VARIANT_FALSE;
    }
    void writeBack() const {
        if (!slot_) return;
        if (VARIANT_BOOL* b = slot_->boolRef()) *b = value ? VARIANT_TRUE : VARIANT_FALSE;
        else if (Variant* target = slot_->variantRef()) *target = Variant::boolean(value);
    }

    bool value = false;

private:
    Variant* slot_;
};

// Calls a handler when it is set, through a copy: the handler may destroy
// the wrapper that holds it.
template <class Handler, class... Args>
void raise(const Handler& handler, Args&&... args) {
    if (!handler) return;
    Handler call = handler;
    call(std::forward<Args>(args)...);
}

// The first argument as it was passed (empty when missing).
Variant subject(DispParams& params) {
    const Variant* v = argument(params, 0);
    return v ? *v : Variant();
}

// An event whose second argument is Cancel: a call with fewer arguments is
// ignored.
template <class Handler, class Sender, class Subject>
void raiseWithCancel(const Handler& handler, Sender& sender, DispParams& params, const Subject& subject) {
    if (!handler || params.args.size() < 2) return;
    CancelArgument cancel(params, 1);
    raise(handler, sender, subject, cancel.value);
    cancel.writeBack();
}

}  // namespace

TOutlookApplication::TOutlookApplication(IUnknown* intf)
    : TOutlookServer(kOutlookApplicationClass, IOutlookApplication::kIid, kApplicationEvents) {
    AttachTo(intf);
}

void TOutlookApplication::InvokeEvent(DISPID dispId, DispParams& params) {
    switch (dispId) {
        case kDispidItemSend:
            return raiseWithCancel(OnItemSend, *this, params, interfaceArgument<IDispatch>(params, 0));
        case kDispidNewMail: return raise(OnNewMail, *this);
        case kDispidReminder: return raise(OnReminder, *this, interfaceArgument<IDispatch>(params, 0));
        case kDispidOptionsPagesAdd: {
            // The pages are a dual interface of their own, handed on as such.
            Ptr<IDispatch> pages;
            if (Ptr<IUnknown> asked = interfaceArgument<IUnknown>(params, 0))
                asked->QueryInterface(kPropertyPagesIid, pages.putVoid());
            return raise(OnOptionsPagesAdd, *this, pages);
        }
        case kDispidStartup: return raise(OnStartup, *this);
        case kDispidQuit: return raise(OnQuit, *this);
        default: return;
    }
}

TOutlookExplorers::TOutlookExplorers(IUnknown* intf)
    : TOutlookServer(kOutlookExplorersClass, IOutlookExplorers::kIid, kExplorersEvents) {
    AttachTo(intf);
}

void TOutlookExplorers::InvokeEvent(DISPID dispId, DispParams& params) {
    if (dispId == kDispidNewExplorer) raise(OnNewExplorer, *this, interfaceArgument<IOutlookExplorer>(params, 0));
}

TOutlookExplorer::TOutlookExplorer(IUnknown* intf)
    : TOutlookServer(kOutlookExplorerClass, IOutlookExplorer::kIid, kExplorerEvents) {
    AttachTo(intf);
}

void TOutlookExplorer::InvokeEvent(DISPID dispId, DispParams& params) {
    switch (dispId) {
        case kDispidActivate: return raise(OnActivate, *this);
        case kDispidFolderSwitch: return raise(OnFolderSwitch, *this);
        case kDispidBeforeFolderSwitch: return raiseWithCancel(OnBeforeFolderSwitch, *this, params, subject(params));
        case kDispidViewSwitch: return raise(OnViewSwitch, *this);
        case kDispidBeforeViewSwitch: return raiseWithCancel(OnBeforeViewSwitch, *this, params, subject(params));
        case kDispidDeactivate: return raise(OnDeactivate, *this);
        case kDispidSelectionChange: return raise(OnSelectionChange, *this);
        case kDispidClose: return raise(OnClose, *this);
        default: return;
    }
}

TOutlookCommandBarButton::TOutlookCommandBarButton(IUnknown* intf)
    : TOutlookServer(kCommandBarButtonClass, ICommandBarButton::kIid, kCommandBarButtonEvents) {
    AttachTo(intf);
}

void TOutlookCommandBarButton::InvokeEvent(DISPID dispId, DispParams& params) {
    if (dispId == kDispidClick)
        raiseWithCancel(OnClick, *this, params, interfaceArgument<ICommandBarButton>(params, 0));
}

}  // namespace outlook
