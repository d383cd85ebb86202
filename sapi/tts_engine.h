// CTTSEngine: the engine object the speech API makes for each voice in use.
// Every object of the process shares one engine session and owns one
// instance of it; the voice token names the speaker, and the voice is
// loaded for the wave format of each Speak. Speak and the engine's events
// arrive with their own code; here are the object's life, its token, the
// choice of voice and the output format.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include "bridge_log.h"
#include "engine_api.h"
#include "engine_phonetics.h"
#include "plat/sapi.h"
#include "voice_formats.h"

namespace sapi {

using plat::com::HRESULT;
using plat::sapi::WAVEFORMATEX;

// The bridge's class, CLSID {E2BC1114-2734-427B-AD8D-CD4E3CF83276}.
inline constexpr plat::com::GUID CLSID_TTSEngine = plat::com::guid("{E2BC1114-2734-427B-AD8D-CD4E3CF83276}");

// The count of the module's live objects and locks.
plat::com::ModuleCount& moduleCount();

// The phonetic utilities of the object's instance, made before the
// EnginePhonetics base that borrows them.
struct InstancePhoneticUtils {
    PhoneticUtils utils;
};

// A loaded voice: its rate and format tag.
struct LoadedVoice {
    int64_t rate = -1;  // -1: none
    uint16_t formatTag = 0;
};

// What an object shows of its state beyond the speech API's interfaces: its
// engine instance, its mode and the language of its voice. Asked through
// QueryInterface like any interface, so that a caller holding the object
// from the module's factory needs none of the module's code.
class IEngineState : public plat::com::IUnknown {
public:
    static constexpr plat::com::GUID kIid = plat::com::guid("{6F1C2D7A-3B4E-4F5A-9C8D-1E2F3A4B5C6D}");
    using Base = plat::com::IUnknown;
    virtual ttsHandleType engineInstance() const = 0;
    virtual bool realTime() const = 0;
    // The voice's language id and the SAPI phone table it selected.
    virtual LanguageId voiceLanguage() const = 0;
    virtual SapiPhoneTable voicePhoneTable() const = 0;
};

class CTTSEngine final
    : public plat::com::Object<plat::sapi::ISpTTSEngine, plat::sapi::ISpObjectWithToken, IEngineState>,
      private InstancePhoneticUtils,
      public EnginePhonetics {
public:
    CTTSEngine();
    ~CTTSEngine() override;

    // The second phase of construction: the platform's container lexicon.
    HRESULT FinalConstruct();
    // As the last reference goes: the instance, and with the last object the
    // shared session. The destructor calls it first.
    void FinalRelease();

    // ISpObjectWithToken
    HRESULT SetObjectToken(plat::sapi::ISpObjectToken* token) override;
    HRESULT GetObjectToken(plat::sapi::ISpObjectToken** token) override;

    // ISpTTSEngine
    HRESULT Speak(uint32_t flags, const plat::com::GUID& formatId, const WAVEFORMATEX* wave,
                  const plat::sapi::SPVTEXTFRAG* fragments, plat::sapi::ISpTTSEngineSite* site) override;
    HRESULT GetOutputFormat(const plat::com::GUID* targetId, const WAVEFORMATEX* target, plat::com::GUID* formatId,
                            WAVEFORMATEX* wave) override;

    // Loads the token's speaker at the wave format (once per rate and format
    // tag); true when that voice is loaded.
    bool ScegliVoce(const WAVEFORMATEX& wave);
    // The speaker's first 16-bit linear format at 16000 or 8000 Hz.
    std::optional<VoiceFormat> PickLinearFormat();

    template <typename... Args>
    void Log(LogKind kind, std::string_view format, const Args&... args) const {
        log_(kind, format, args...);
    }

    // IEngineState
    ttsHandleType engineInstance() const override { return instance_; }
    bool realTime() const override { return realTimeMode_; }
    LanguageId voiceLanguage() const override { return language(); }
    SapiPhoneTable voicePhoneTable() const override { return phoneTable(); }

private:
    HRESULT createInstance();
    bool testVoice(uint32_t rate, const char* coding) const;
    HRESULT proposeStreamFormat(plat::com::GUID* formatId, WAVEFORMATEX* wave);
    HRESULT reportFound(uint32_t rate, char coding) const;
    void openVoiceLexicon();

    std::mutex lock_;  // the object's own
    BridgeLog log_;
    plat::com::Ptr<plat::sapi::ISpObjectToken> token_;
    plat::com::Ptr<plat::sapi::ISpTTSEngineSite> site_;
    plat::com::Ptr<plat::sapi::ISpContainerLexicon> lexicon_;
    std::string voiceName_;  // the token's VoiceName, as the engine takes it
    LoadedVoice loaded_;
    ttsHandleType voice_ = nullptr;
    bool phoneCodeMode_ = false;
    bool realTimeMode_ = false;
    // The phone and viseme ids the events start from, until a phoneme names others.
    uint16_t currentPhone_ = 7, nextPhone_ = 7, currentViseme_ = 7, nextViseme_ = 7;
    ttsHandleType instance_ = nullptr;
    ttsHandleType session_ = nullptr;
};

// The bridge's event function, registered for every instance; user is the object.
int32_t TTSAPI EngineCallback(uint32_t event, uintptr_t param, intptr_t user);

}  // namespace sapi
