// The add-ins' sink of the reader application's events: event 1 (the reader
// is initialised) calls the handler given for as long as the sink stays
// attached; the other events are not used.
#pragma once
#include <functional>
#include "plat/dispatch.h"

namespace addin {

class TReaderEvents final : public plat::com::Object<plat::com::IDispatch> {
public:
    explicit TReaderEvents(std::function<void()> onInitialized) : onInitialized_(std::move(onInitialized)) {}
    // The listener goes: later events find nobody (the reader may still
    // hold the sink).
    void detach() { onInitialized_ = nullptr; }

    plat::com::HRESULT QueryInterface(const plat::com::GUID& iid, void** out) override;
    plat::com::HRESULT GetTypeInfoCount(uint32_t* count) override;
    plat::com::HRESULT GetIDsOfNames(const std::u16string* names, uint32_t count, plat::com::DISPID* ids) override;
    // The handler passes no exception on.
    plat::com::HRESULT Invoke(plat::com::DISPID member, uint16_t flags, plat::com::DispParams* params,
                              plat::com::Variant* result, plat::com::ExcepInfo* error, uint32_t* argError) override;

private:
    std::function<void()> onInitialized_;
};

}  // namespace addin
