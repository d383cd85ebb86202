/*
 * Receives the reader's events as a COM sink and turns the initialised event into a call of a
 * stored function. Whoever connects the sink asks QueryInterface for the event interface and gets
 * this object's IDispatch, whose Invoke then takes the events. Type information and name lookup
 * offer nothing, since Invoke goes by the event's number.
 */
#include "addin/reader_events.h"
#include <algorithm>
#include "addin/reader_contract.h"

namespace addin {

using plat::com::DISPID;
using plat::com::E_POINTER;
using plat::com::HRESULT;
using plat::com::S_OK;

HRESULT TReaderEvents::QueryInterface(const plat::com::GUID& iid, void** out) {
    if (out && iid == kParlatrixEvents) {
        *out = static_cast<plat::com::IDispatch*>(this);
        // Each pointer handed out carries a reference that the caller releases.
        AddRef();
        return S_OK;
    }
    return Object::QueryInterface(iid, out);
}

HRESULT TReaderEvents::GetTypeInfoCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT TReaderEvents::GetIDsOfNames(const std::u16string*, uint32_t count, DISPID* ids) {
    if (!ids) return E_POINTER;
    std::fill(ids, ids + count, plat::com::DISPID_UNKNOWN);
    return plat::com::DISP_E_UNKNOWNNAME;
}

// The handler may detach the sink or free its listener: a copy runs.
HRESULT TReaderEvents::Invoke(DISPID member, uint16_t, plat::com::DispParams*, plat::com::Variant*,
                              plat::com::ExcepInfo*, uint32_t*) {
    if (member != kEventInitialized) return S_OK;
    const std::function<void()> handler = onInitialized_;
    if (handler) handler();
    return S_OK;
}

}  // namespace addin
