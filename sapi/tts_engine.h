// CTTSEngine: the engine object the speech API makes for each voice in use.
// Every object of the process shares one engine session and owns one
// instance of it; the voice token names the speaker, and the voice is
// loaded for the wave format of each Speak, which turns the speech API's
// text fragments into engine input and reads it in slice mode, so that the
// engine's events (the audio among them) arrive inside Speak's calls and go
// on to the output site as audio and speech-API events.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "bridge_log.h"
#include "bridge_markers.h"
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

// Engine input built from fragments, read by one ttsRead.
struct Chunk {
    std::u16string text;
    bool complete = false;                  // ends here: a sentence end, the size limit, markup
    size_t countAt = std::u16string::npos;  // the blanks of its sentence marker, if it has one
    uint32_t covered = 0;                   // non-blank characters of the application's text after that marker
};

// A chunk ends once it holds more than this many units.
inline constexpr size_t kMaxChunkUnits = 8192;

// A place in the fragment list: a fragment and a position in its text.
struct TextPlace {
    size_t fragment = 0;
    size_t position = 0;
    bool operator==(const TextPlace&) const = default;
};
// What TranslateFragment and MarkWords answer once a fragment is used up.
inline constexpr size_t kFragmentDone = SIZE_MAX;

// The fragment list as Speak reads it: copies whose NULs, which would end
// the engine's text there, are blanks.
std::vector<plat::sapi::SPVTEXTFRAG> readableFragments(const plat::sapi::SPVTEXTFRAG* first);

// Where each sentence of the fragments starts, the first at row 0, and as
// the last row the place after the last fragment: a skip restarts at a row.
using SentenceTable = std::vector<TextPlace>;
inline constexpr size_t kMaxSentenceRows = 1023;  // the final row comes on top
SentenceTable buildSentenceTable(const std::vector<const plat::sapi::SPVTEXTFRAG*>& fragments);

// How MarkWords writes each word: as it stands, or spelled.
enum class WordMode { kSay = 0, kSpell = 4 };
// What a fragment's text is read as: plain text, an SSML document, or
// another document (the prompt or sapi dialect).
enum class TextKind { kPlain, kSsml, kDocument };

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

    // The site the events and audio go to: Speak's, null outside a Speak.
    void setOutputSite(plat::sapi::ISpTTSEngineSite* site);
    // The engine's events, on whatever thread raises them.
    int32_t OnEngineEvent(uint32_t event, uintptr_t param);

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

    // Speak. TranslateFragment appends the fragment from position on to the
    // chunk and answers where it stopped (kFragmentDone once the fragment is
    // used up); the chunk says whether it is complete. MarkWords writes the
    // words of the text with their markers.
    size_t TranslateFragment(const plat::sapi::SPVTEXTFRAG& fragment, size_t position, Chunk& chunk);
    size_t MarkWords(const plat::sapi::SPVTEXTFRAG& fragment, size_t position, Chunk& chunk, WordMode mode,
                     bool& chunkEnd, bool markup);
    enum class ChunkOutcome { kSpoken, kSkipped, kEnded, kFailed };
    HRESULT prepareInstance();
    HRESULT speakFragments(const std::vector<const plat::sapi::SPVTEXTFRAG*>& fragments, const SentenceTable& table,
                           plat::sapi::ISpTTSEngineSite* site);
    ChunkOutcome readChunk(Chunk& chunk, const SentenceTable& table, plat::sapi::ISpTTSEngineSite* site,
                           TextPlace* restart);
    ChunkOutcome failedRead();
    void stopInstance();
    void awaitEndOfSpeech(uint64_t seen);
    void applySiteRate(plat::sapi::ISpTTSEngineSite* site);
    void applySiteVolume(plat::sapi::ISpTTSEngineSite* site);
    TextPlace skipSentences(const SentenceTable& table, plat::sapi::ISpTTSEngineSite* site);
    void writeCategoryStart(const plat::sapi::SPVSTATE& state, Chunk& chunk, std::string* after) const;
    size_t copyTag(const plat::sapi::SPVTEXTFRAG& fragment, size_t at, Chunk& chunk, bool& sentenceStarts);
    void writeWord(std::u16string_view word, TextKind kind, Chunk& chunk);
    // Events. ParseMarkers turns the markers and bookmarks of a block's tag
    // string into events.
    void ParseMarkers(const ttsAudioBlock& block);
    void onAudioBlock(const ttsAudioBlock& block);
    void addPhonemeEvents(const ttsAudioBlock& block);
    void writeAudio(const ttsAudioBlock& block);
    void addEvent(plat::sapi::SPEVENTENUM id, uintptr_t wParam, intptr_t lParam, std::u16string text = {});
    void setSpeed(int32_t speed);
    void setMarkupVolume(int32_t volume);

    // Locked by Speak for its state and by the engine's events, which come
    // inside Speak's engine calls and also from the synthesis thread as it
    // serves a stop. Never held across an engine call from Speak: the
    // engine holds its own lock while it raises events (lock order: the
    // engine's, then this).
    std::recursive_mutex lock_;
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
    // Speak's state, on Speak's thread.
    uint32_t speakFlags_ = 0;
    bool sentenceStart_ = true;  // the next text starts a sentence
    // Shared with the events, under lock_.
    int32_t sentenceCounter_ = 0;  // sentences whose marker was played
    int32_t markupRate_ = 0, siteRate_ = 0;
    int32_t markupVolume_ = 100, siteVolume_ = 100;
    uint64_t audioOffset_ = 0;   // bytes written to the site in this Speak
    bool audioStopped_ = false;  // the site refused a write: the application stopped
    // Ends of speech raised so far, and the count when the refused write
    // stopped the instance: a stop is served by the synthesis thread, which
    // raises an end of speech once it has dropped the text in hand.
    uint64_t endsOfSpeech_ = 0, endsBeforeAudioStop_ = 0;
    std::condition_variable_any endOfSpeech_;
    PhonemeList phonemes_;
    uint32_t durationAccumulator_ = 0;  // ms of blocks since the last phoneme start
    ttsHandleType instance_ = nullptr;
    ttsHandleType session_ = nullptr;
};

// The bridge's event function, registered for every instance; user is the object.
int32_t TTSAPI EngineCallback(uint32_t event, uintptr_t param, intptr_t user);

}  // namespace sapi
