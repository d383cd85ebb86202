// CTTSEngine's life and its voice token: construction, the shared session,
// the object's instance and the token's settings.
#include "tts_engine.h"
#include "plat/sapi.h"

namespace sapi {

using namespace plat::com;
using plat::sapi::ISpObjectToken;

namespace {

// The session every object of the process shares, and how many objects
// have an instance of it, under the process-wide lock.
struct SharedSession {
    std::mutex lock;
    ttsHandleType handle = nullptr;
    int useCount = 0;
};

SharedSession& sharedSession() {
    static SharedSession shared;
    return shared;
}

// The instance parameters the speech API's calls need: they come from
// whatever thread the application speaks on, and its output sites accept
// audio late.
struct InstanceParam {
    const char* keyword;
    const char* value;
};
constexpr InstanceParam kInstanceParams[] = {{"IgnoreThreadBoundaryCrossing", "yes"}, {"DelayTolerance", "23212"}};

bool firstLetterIn(const std::string& text, std::string_view letters) {
    return !text.empty() && letters.find(text.front()) != std::string_view::npos;
}

std::string engineError(ttsHandleType handle) {
    const char* text = engineApi().getError(handle);
    return text ? text : "";
}

}  // namespace

ModuleCount& moduleCount() {
    static ModuleCount count;
    return count;
}

CTTSEngine::CTTSEngine() : Object(&moduleCount()), EnginePhonetics(utils), log_(readLogSettings()) {
    Log(kLogTrace, "SonaviraTTS SAPI5: CTTSEngine\n");
}

CTTSEngine::~CTTSEngine() { FinalRelease(); }

HRESULT CTTSEngine::FinalConstruct() {
    if (HRESULT hr = plat::com::createInstance(plat::sapi::CLSID_SpLexicon, &lexicon_); FAILED(hr)) {
        Log(kLogError, "SonaviraTTS SAPI5: FinalConstruct Error %s\n", plat::sapi::resultMessage(hr));
        return hr;
    }
    return S_OK;
}

void CTTSEngine::FinalRelease() {
    if (!instance_) return;
    SharedSession& shared = sharedSession();
    std::lock_guard<std::mutex> guard(shared.lock);
    engineApi().deleteInstance(std::exchange(instance_, nullptr));
    if (--shared.useCount == 0) engineApi().deleteSession(std::exchange(shared.handle, nullptr));
}

HRESULT CTTSEngine::SetObjectToken(ISpObjectToken* token) {
    Log(kLogTrace, "SonaviraTTS SAPI5 - SetObjectToken\n");
    std::lock_guard guard(lock_);
    if (HRESULT hr = plat::sapi::genericSetObjectToken(token, &token_); FAILED(hr)) {
        Log(kLogError, "SonaviraTTS SAPI5 - SpGenericSetObjectToken Error - 0x%08X - %s\n", hr,
            plat::sapi::resultMessage(hr));
        return hr;
    }
    std::u16string voicePath, voiceName;
    if (HRESULT hr = token_->GetStringValue(u"VoicePath", &voicePath); FAILED(hr)) {
        Log(kLogError, "SonaviraTTS SAPI5 - GetStringValue VoicePath Error - 0x%08X - %s\n", hr,
            plat::sapi::resultMessage(hr));
        return hr;
    }
    std::string dataPath;
    if (!readBridgeSetting("DataPath", &dataPath) || dataPath != plat::sapi::narrow(voicePath)) {
        const std::string path = plat::sapi::narrow(voicePath);
        if (SNVResult r = engineApi().saveConfigurationParam(kBridgeSection, "DataPath", path.c_str())) {
            Log(kLogError, "SonaviraTTS SAPI5 - ttsSaveConfigurationParam Error - %d\n", r);
            return E_FAIL;
        }
    }
    if (HRESULT hr = createInstance(); FAILED(hr)) return hr;
    if (engineApi().registerCallback(instance_, reinterpret_cast<void*>(&EngineCallback),
                                     reinterpret_cast<intptr_t>(this), TTS_CALLBACK_FUNCTION)) {
        Log(kLogError, "SonaviraTTS SAPI5 - ttsRegisterCallback Error - %s\n", engineError(instance_));
        return E_FAIL;
    }
    if (HRESULT hr = token_->GetStringValue(u"VoiceName", &voiceName); FAILED(hr)) {
        Log(kLogError, "SonaviraTTS SAPI5 - GetStringValue VoiceName Error - 0x%08X - %s\n", hr,
            plat::sapi::resultMessage(hr));
        return hr;
    }
    voiceName_ = plat::sapi::narrow(voiceName);
    std::string flag;
    phoneCodeMode_ = readBridgeSetting("SonaviraPhonCode", &flag) && firstLetterIn(flag, "Tt");
    realTimeMode_ = readBridgeSetting("RealTimeMode", &flag) && firstLetterIn(flag, "TtYy");
    return S_OK;
}

// Under the process-wide lock: the shared session (made by the first
// object) and this object's instance of it. The use count counts instances
// only, so a failing instance deletes a session that no object uses.
HRESULT CTTSEngine::createInstance() {
    SharedSession& shared = sharedSession();
    std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.useCount == 0) {
        if (SNVResult r = engineApi().newSession(&shared.handle, kBridgeSection)) {
            Log(kLogError, "SonaviraTTS SAPI5 - ttsNewSession Error - %d\n", r);
            shared.handle = nullptr;
            return E_FAIL;
        }
    }
    if (engineApi().newInstance(&instance_, shared.handle, kBridgeSection)) {
        Log(kLogError, "SonaviraTTS SAPI5 - ttsNewInstance Error - %s\n", engineError(shared.handle));
        instance_ = nullptr;
        if (shared.useCount == 0) engineApi().deleteSession(std::exchange(shared.handle, nullptr));
        return E_FAIL;
    }
    ++shared.useCount;
    session_ = shared.handle;
    utils.setInstance(instance_);
    for (const InstanceParam& p : kInstanceParams) engineApi().setInstanceParam(instance_, p.keyword, p.value);
    return S_OK;
}

HRESULT CTTSEngine::GetObjectToken(ISpObjectToken** token) {
    Log(kLogTrace, "SonaviraTTS SAPI5 - GetObjectToken\n");
    std::lock_guard guard(lock_);
    return plat::sapi::genericGetObjectToken(token_, token);
}

}  // namespace sapi
