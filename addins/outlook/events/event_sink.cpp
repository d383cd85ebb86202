/*
 * Receives the events of command bar controls through IDispatch and turns them into a plain
 * callback. QueryInterface answers to the button and the combo box event identifiers, so one class
 * serves both kinds of control. Invoke then takes the control from the event's arguments and hands
 * it to the callback given at construction. An exception derived from std::exception ends there
 * and becomes the result of HandlerFailed.
 */
#include "event_sink.h"
#include <vector>
#include "outlook_events.h"

namespace outlook {

using namespace plat::com;
using plat::office::ICommandBarControl;

TEventSink::TEventSink(TCallback callback) : callback_(std::move(callback)) {}

HRESULT TEventSink::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IUnknown::kIid && iid != IDispatch::kIid && iid != plat::office::kCommandBarButtonEvents &&
        iid != plat::office::kCommandBarComboBoxEvents)
        return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    return S_OK;
}

HRESULT TEventSink::GetTypeInfoCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT TEventSink::GetIDsOfNames(const std::u16string*, uint32_t, DISPID*) { return E_NOTIMPL; }

HRESULT TEventSink::Invoke(DISPID member, uint16_t, DispParams* params, Variant*, ExcepInfo* excep, uint32_t*) {
    if (member != 1) return DISP_E_MEMBERNOTFOUND;
    // Without an argument there is no control to hand on.
    if (!params || params->args.empty()) return E_POINTER;
    // The arguments in the order of the event, the control first.
    std::vector<Variant> arguments(params->args.rbegin(), params->args.rend());
    const Variant& first = arguments.front().deref();
    Ptr<ICommandBarControl> control;
    // An argument that is no object leaves control null, and the callback is called all the same.
    if (IDispatch* object = first.asDispatch()) object->QueryInterface(ICommandBarControl::kIid, control.putVoid());
    try {
        if (callback_) callback_(control);
        return S_OK;
    } catch (const std::exception& e) {
        return HandlerFailed(e, excep);
    }
}

}  // namespace outlook
