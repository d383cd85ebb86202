// A scripted IDispatch that records every call: an event sink, or any
// automation object a test stands in for. It answers IDispatch and the
// extra interface identifiers it is given (an event interface, a dual
// interface), by default succeeds and leaves the result empty; a script per
// DISPID can answer otherwise and write back by-reference arguments.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include "plat/dispatch.h"

namespace plat::testing {

class RecordingDispatch final : public com::Object<com::IDispatch> {
public:
    // One call as the double saw it: the arguments in call order, copied
    // (by-reference arguments still point at the caller's storage; interface
    // arguments are held as long as the double lives, so a double must not
    // be passed to itself).
    struct Call {
        com::DISPID member;
        uint16_t flags;
        std::vector<com::Variant> arguments;
    };
    // Answers a call: params in call order (writable), result may be null.
    using Script = std::function<com::HRESULT(std::vector<com::Variant*>& arguments, com::Variant* result)>;

    explicit RecordingDispatch(std::vector<com::GUID> alsoAnswers = {});

    // Makes calls of member run script instead of the default answer.
    void onCall(com::DISPID member, Script script);
    std::vector<Call> calls() const;

    com::HRESULT QueryInterface(const com::GUID& iid, void** out) override;
    com::HRESULT GetTypeInfoCount(uint32_t* count) override;
    com::HRESULT GetIDsOfNames(const std::u16string* names, uint32_t count, com::DISPID* ids) override;
    com::HRESULT Invoke(com::DISPID member, uint16_t flags, com::DispParams* params, com::Variant* result,
                        com::ExcepInfo* excep, uint32_t* argErr) override;

private:
    std::vector<com::GUID> alsoAnswers_;
    mutable std::mutex lock_;
    std::map<com::DISPID, Script> scripts_;
    std::vector<Call> calls_;
};

}  // namespace plat::testing
