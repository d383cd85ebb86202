// The speech-API layer that a text-to-speech engine module serves: the
// interfaces between the speech API and an engine object (the engine, its
// voice token, the output site of a Speak, the container lexicon), the
// records they pass (text fragments with their state, events,
// pronunciations), the 18-byte wave format, the data-format and stream-format
// identifiers, and the generic token routines every engine object uses.
//
// Texts are wide (UTF-16) as the speech API passes them. Like every COM-style
// interface here, no exception crosses a method: each answers a result.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "plat/com.h"
#include "plat/export.h"

namespace plat::sapi {

using com::GUID;
using com::HRESULT;
using com::Ptr;

// ---- fixed values --------------------------------------------------------

// The values of the speech API this layer uses: the actions of a fragment,
// the events an engine raises and the results of an output site. Actions
// 0-4, events 4-8 and 0x8004500F are fixed by the speech API; the other
// values are this layer's own.
#define PLAT_SAPI_RESULTS(X)                                                              \
    X(SPERR_UNINITIALIZED, 0x80045001u, "The object has not been initialized.")           \
    X(SPERR_ALREADY_INITIALIZED, 0x80045002u, "The object has already been initialized.") \
    X(SPERR_UNSUPPORTED_FORMAT, 0x80045003u, "The audio format is not supported.")        \
    X(SPERR_NOT_FOUND, 0x8004503Au, "The requested data item was not found.")             \
    X(SPERR_AUDIO_STOPPED, 0x8004500Fu, "The audio output has been stopped.")

#define PLAT_SAPI_RESULT_CONSTANT(name, value, text) inline constexpr HRESULT name = static_cast<HRESULT>(value);
PLAT_SAPI_RESULTS(PLAT_SAPI_RESULT_CONSTANT)
#undef PLAT_SAPI_RESULT_CONSTANT

// The message text of a speech-API result, else that of the COM core.
PLAT_API std::string resultMessage(HRESULT hr);

enum SPVACTIONS : uint32_t {
    SPVA_Speak = 0,
    SPVA_Silence = 1,
    SPVA_Pronounce = 2,
    SPVA_Bookmark = 3,
    SPVA_SpellOut = 4
};

enum SPEVENTENUM : uint16_t {
    SPEI_TTS_BOOKMARK = 4,
    SPEI_WORD_BOUNDARY = 5,
    SPEI_PHONEME = 6,
    SPEI_SENTENCE_BOUNDARY = 7,
    SPEI_VISEME = 8,
};

// What an event's lParam holds.
enum SPEVENTLPARAMTYPE : uint16_t { SPET_LPARAM_IS_UNDEFINED = 0, SPET_LPARAM_IS_STRING = 4 };

// The actions an output site asks for between two writes (bits).
enum SPVESACTIONS : uint32_t { SPVES_CONTINUE = 0, SPVES_ABORT = 1, SPVES_SKIP = 2, SPVES_RATE = 4, SPVES_VOLUME = 8 };

// Flags of a Speak call.
enum SPEAKFLAGS : uint32_t { SPF_DEFAULT = 0, SPF_NLP_SPEAK_PUNC = 0x40 };

// Parts of speech of a fragment's state and of a pronunciation.
enum SPPARTOFSPEECH : uint32_t {
    SPPS_NotOverriden = 0xFFFFFFFFu,
    SPPS_Unknown = 0,
    SPPS_Noun = 0x1000,
    SPPS_Verb = 0x2000,
    SPPS_Modifier = 0x3000,
    SPPS_Function = 0x4000
};

// The lexicons a pronunciation look-up asks (bits).
enum SPLEXICONTYPE : uint32_t { eLEXTYPE_USER = 1, eLEXTYPE_APP = 2 };

// ---- formats -------------------------------------------------------------

// The wave format as the speech API passes it: 18 bytes, little-endian.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
    friend bool operator==(const WAVEFORMATEX&, const WAVEFORMATEX&) = default;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
inline constexpr uint16_t WAVE_FORMAT_ALAW = 6;
inline constexpr uint16_t WAVE_FORMAT_MULAW = 7;

// The data formats of a Speak call and of GetOutputFormat.
inline constexpr GUID SPDFID_WaveFormatEx = com::guid("{C31ADBAE-527F-4FF5-A230-F62BB61FF70C}");
inline constexpr GUID SPDFID_Text = com::guid("{7CEEF9F9-3D13-11D2-9EE7-00C04F797396}");
using com::GUID_NULL;

// The stream formats an engine proposes when the application's wave format
// is not one of its own.
enum SPSTREAMFORMAT : int32_t {
    SPSF_8kHz16BitMono = 6,
    SPSF_16kHz16BitMono = 18,
    SPSF_CCITT_ALaw_8kHzMono = 41,
    SPSF_CCITT_uLaw_8kHzMono = 49,
};

// The format id (SPDFID_WaveFormatEx) and wave format of a stream format;
// E_INVALIDARG for a value that is none of the four.
PLAT_API HRESULT convertStreamFormat(SPSTREAMFORMAT format, GUID* formatId, WAVEFORMATEX* wave);

// ---- records -------------------------------------------------------------

// The speech state of a fragment, as the application's markup set it.
struct SPVSTATE {
    SPVACTIONS eAction = SPVA_Speak;
    uint16_t LangID = 0;
    int32_t EmphAdj = 0;
    int32_t RateAdj = 0;
    uint32_t Volume = 100;
    int32_t PitchAdj = 0;
    uint32_t SilenceMSecs = 0;
    std::u16string PhoneIds;  // SPPHONEID values, zero-free
    SPPARTOFSPEECH ePartOfSpeech = SPPS_Unknown;
    std::u16string Category;  // the context category, e.g. u"date_mdy"
};

// One fragment of the application's text; pNext is the next one or null.
struct SPVTEXTFRAG {
    const SPVTEXTFRAG* pNext = nullptr;
    SPVSTATE State;
    std::u16string text;
    uint32_t ulTextSrcOffset = 0;  // the fragment's place in the application's text
};

// An event an engine adds to its output site.
struct SPEVENT {
    SPEVENTENUM eEventId = SPEI_WORD_BOUNDARY;
    SPEVENTLPARAMTYPE elParamType = SPET_LPARAM_IS_UNDEFINED;
    uint32_t ulStreamNum = 0;
    uint64_t ullAudioStreamOffset = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::u16string text;  // lParam's string when elParamType is SPET_LPARAM_IS_STRING
};

// One pronunciation of a word in a lexicon.
struct SPWORDPRONUNCIATION {
    SPLEXICONTYPE eLexiconType = eLEXTYPE_USER;
    uint16_t LangID = 0;
    SPPARTOFSPEECH ePartOfSpeech = SPPS_Unknown;
    std::u16string PhoneIds;
};

// ---- interfaces ----------------------------------------------------------

// A voice token: the registry key that names a voice, read by value name.
class ISpObjectToken : public com::IUnknown {
public:
    static constexpr GUID kIid = com::guid("{14056589-E16C-11D2-BB90-00C04F8EE6C0}");
    using Base = com::IUnknown;
    // The string value of that name (u"" the default value); SPERR_NOT_FOUND
    // when the token has none.
    virtual HRESULT GetStringValue(const std::u16string& name, std::u16string* value) = 0;
};

class ISpObjectWithToken : public com::IUnknown {
public:
    static constexpr GUID kIid = com::guid("{5B559F40-E952-11D2-BB91-00C04F8EE6C0}");
    using Base = com::IUnknown;
    virtual HRESULT SetObjectToken(ISpObjectToken* token) = 0;
    // One more reference in *token; S_FALSE with null when none is set.
    virtual HRESULT GetObjectToken(ISpObjectToken** token) = 0;
};

// Where a Speak call writes its samples and events, and from where it learns
// the application's actions.
class ISpTTSEngineSite : public com::IUnknown {
public:
    static constexpr GUID kIid = com::guid("{9880499B-CCE9-11D2-B503-00C04F797396}");
    using Base = com::IUnknown;
    // The events the application wants (a bit per SPEVENTENUM value).
    virtual HRESULT GetEventInterest(uint64_t* interest) = 0;
    virtual HRESULT AddEvents(const SPEVENT* events, uint32_t count) = 0;
    // SPVESACTIONS bits that are pending.
    virtual uint32_t GetActions() = 0;
    // SPERR_AUDIO_STOPPED once the application has stopped the output.
    virtual HRESULT Write(const void* data, uint32_t bytes, uint32_t* written) = 0;
    virtual HRESULT GetRate(int32_t* rate) = 0;
    virtual HRESULT GetVolume(uint16_t* volume) = 0;
    // The number of sentences to skip (negative: back).
    virtual HRESULT GetSkipInfo(int32_t* count) = 0;
    virtual HRESULT CompleteSkip(int32_t skipped) = 0;
};

class ISpTTSEngine : public com::IUnknown {
public:
    static constexpr GUID kIid = com::guid("{A74D7C8E-4CC5-4F2F-A6EB-804DEE18500E}");
    using Base = com::IUnknown;
    virtual HRESULT Speak(uint32_t flags, const GUID& formatId, const WAVEFORMATEX* wave, const SPVTEXTFRAG* fragments,
                          ISpTTSEngineSite* site) = 0;
    // The format the engine will speak in for the target: S_OK and the
    // format, or a failure.
    virtual HRESULT GetOutputFormat(const GUID* targetId, const WAVEFORMATEX* target, GUID* formatId,
                                    WAVEFORMATEX* wave) = 0;
};

// The user's and the application's lexicons, as one.
class ISpContainerLexicon : public com::IUnknown {
public:
    static constexpr GUID kIid = com::guid("{8565572F-C094-41CC-B56E-10BD9C3FF044}");
    using Base = com::IUnknown;
    // The word's pronunciations in the language from the lexicons of types;
    // SPERR_NOT_FOUND when there are none.
    virtual HRESULT GetPronunciations(const std::u16string& word, uint16_t language, uint32_t types,
                                      std::vector<SPWORDPRONUNCIATION>* pronunciations) = 0;
};

// The class of the container lexicon that an engine creates.
inline constexpr GUID CLSID_SpLexicon = com::guid("{0655E396-25D0-11D3-9C26-00C04F8EF87C}");

// ---- texts -----------------------------------------------------------------

// UTF-8 to UTF-16 and back; a malformed sequence becomes U+FFFD.
PLAT_API std::u16string widen(std::string_view utf8);
PLAT_API std::string narrow(std::u16string_view utf16);

// ---- generic token routines ------------------------------------------------

// Keeps token in *held: E_POINTER for a null token, E_UNEXPECTED (changing
// nothing) when a token is held already.
PLAT_API HRESULT genericSetObjectToken(ISpObjectToken* token, Ptr<ISpObjectToken>* held);
// Hands one more reference to the held token; S_FALSE with null when none.
PLAT_API HRESULT genericGetObjectToken(const Ptr<ISpObjectToken>& held, ISpObjectToken** out);

}  // namespace plat::sapi
