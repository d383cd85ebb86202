// The sink of a command-bar control's events, which arrive as bare dispatch
// calls: DISPID 1 (a click or a change) hands the control, its first
// argument, to a callback. The sink is a plain object, owned by whoever
// connects it and not counted: that owner disconnects it before it goes.
#pragma once
#include <functional>
#include "plat/office.h"

namespace outlook {

class TEventSink final : public plat::com::IDispatch {
public:
    // Receives the control, or null when the argument is none.
    using TCallback = std::function<void(plat::com::Ptr<plat::office::ICommandBarControl> control)>;

    explicit TEventSink(TCallback callback);
    ~TEventSink() override = default;
    TEventSink(const TEventSink&) = delete;
    TEventSink& operator=(const TEventSink&) = delete;

    // Answers IUnknown, IDispatch and the button and drop-down event
    // interfaces with its IDispatch.
    plat::com::HRESULT QueryInterface(const plat::com::GUID& iid, void** out) override;
    // Not counted: 2 and 1.
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
    plat::com::HRESULT GetTypeInfoCount(uint32_t* count) override;
    plat::com::HRESULT GetIDsOfNames(const std::u16string* names, uint32_t count, plat::com::DISPID* ids) override;
    // DISPID 1 with at least one argument calls back; any other DISPID gives
    // DISP_E_MEMBERNOTFOUND and no parameters E_POINTER. A callback that
    // throws answers DISP_E_EXCEPTION.
    plat::com::HRESULT Invoke(plat::com::DISPID member, uint16_t flags, plat::com::DispParams* params,
                              plat::com::Variant* result, plat::com::ExcepInfo* excep, uint32_t* argErr) override;

private:
    TCallback callback_;
};

}  // namespace outlook
