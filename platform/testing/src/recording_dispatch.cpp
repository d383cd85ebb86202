// The recording automation object.
#include "plat/testing/recording_dispatch.h"
#include <algorithm>

namespace plat::testing {

using namespace com;

RecordingDispatch::RecordingDispatch(std::vector<GUID> alsoAnswers) : alsoAnswers_(std::move(alsoAnswers)) {}

void RecordingDispatch::onCall(DISPID member, Script script) {
    std::lock_guard guard(lock_);
    scripts_[member] = std::move(script);
}

std::vector<RecordingDispatch::Call> RecordingDispatch::calls() const {
    std::lock_guard guard(lock_);
    return calls_;
}

// An identifier listed in alsoAnswers_ is granted with the plain IDispatch pointer, so the caller
// can use it only through the IDispatch methods. The reference added here belongs to the caller.
HRESULT RecordingDispatch::QueryInterface(const GUID& iid, void** out) {
    if (out && std::find(alsoAnswers_.begin(), alsoAnswers_.end(), iid) != alsoAnswers_.end()) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    return Object::QueryInterface(iid, out);
}

HRESULT RecordingDispatch::GetTypeInfoCount(uint32_t* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

// No name is ever resolved; each id is set to DISPID_UNKNOWN, so callers have to use member
// numbers they already know.
HRESULT RecordingDispatch::GetIDsOfNames(const std::u16string*, uint32_t count, DISPID* ids) {
    if (!ids) return E_POINTER;
    std::fill(ids, ids + count, DISPID_UNKNOWN);
    return DISP_E_UNKNOWNNAME;
}

HRESULT RecordingDispatch::Invoke(DISPID member, uint16_t flags, DispParams* params, Variant* result, ExcepInfo*,
                                  uint32_t*) {
    // The script gets pointers to the caller's own arguments and can change them; the record below
    // keeps copies taken before it runs.
    std::vector<Variant*> arguments;
    for (size_t i = 0; params && i < params->args.size(); ++i) arguments.push_back(params->argument(i));
    // The script is copied under the lock but run after its release. It may therefore call onCall,
    // calls or Invoke on this same object without deadlock.
    Script script;
    {
        std::lock_guard guard(lock_);
        Call call{member, flags, {}};
        for (Variant* v : arguments) call.arguments.push_back(*v);
        calls_.push_back(std::move(call));
        auto it = scripts_.find(member);
        if (it != scripts_.end()) script = it->second;
    }
    // A member without a script succeeds and leaves the result untouched.
    return script ? script(arguments, result) : S_OK;
}

}  // namespace plat::testing
