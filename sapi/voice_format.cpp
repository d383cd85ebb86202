// The engine voice for a wave format, and the output format CTTSEngine
// offers for an application's target format. The engine speaks 16-bit
// linear, A-law and mu-law samples, each at the rates a voice was recorded
// at; every other format is left to the speech API's stream conversion.
#include <cstring>
#include "tts_engine.h"

namespace sapi {

using namespace plat::com;
using namespace plat::sapi;

namespace {

constexpr size_t kQuerySize = 1024;

// The engine's coding letter of a format tag; null for a tag it has none for.
const char* codingOf(uint16_t formatTag) {
    switch (formatTag) {
        case WAVE_FORMAT_PCM: return TTS_AUDIO_LINEAR;
        case WAVE_FORMAT_ALAW: return TTS_AUDIO_ALAW;
        case WAVE_FORMAT_MULAW: return TTS_AUDIO_MULAW;
        default: return nullptr;
    }
}

// A format the engine writes as it is: mono, 16-bit linear or 8-bit A-law
// or mu-law.
bool isDirectFormat(const WAVEFORMATEX& w) {
    if (w.nChannels != 1) return false;
    return w.wFormatTag == WAVE_FORMAT_PCM ? w.wBitsPerSample == 16 : w.wBitsPerSample == 8;
}

struct StreamChoice {
    SPSTREAMFORMAT format;
    uint32_t rate;
    char coding;
};

// The stream formats in the order they are proposed.
constexpr StreamChoice kStreamFormats[] = {
    {SPSF_16kHz16BitMono, 16000, 'l'},
    {SPSF_8kHz16BitMono, 8000, 'l'},
    {SPSF_CCITT_ALaw_8kHzMono, 8000, 'a'},
    {SPSF_CCITT_uLaw_8kHzMono, 8000, 'u'},
};

// The stream format the engine converts a target of that coding and rate from.
StreamChoice streamFormatFor(char coding, uint32_t rate) {
    if (coding == 'a') return kStreamFormats[2];
    if (coding == 'u') return kStreamFormats[3];
    return rate == 16000 ? kStreamFormats[0] : kStreamFormats[1];
}

}  // namespace

bool CTTSEngine::testVoice(uint32_t rate, const char* coding) const {
    return engineApi().testVoice(session_, voiceName_.c_str(), rate, coding) != 0;
}

std::optional<VoiceFormat> CTTSEngine::PickLinearFormat() {
    char answer[kQuerySize] = {};
    const std::string condition = "Speaker = " + voiceName_;
    if (engineApi().query(session_, "FrequencyAndCoding", condition.c_str(), answer, sizeof answer, 0) <= 0)
        return std::nullopt;
    return firstLinearFormat(std::string_view(answer, strnlen(answer, sizeof answer)));
}

bool CTTSEngine::ScegliVoce(const WAVEFORMATEX& wave) {
    if (!instance_) return false;
    if (loaded_.rate == wave.nSamplesPerSec && loaded_.formatTag == wave.wFormatTag) {
        Log(kLogTrace, "SonaviraTTS SAPI5 - ScegliVoce Voice already loaded\n");
        return true;
    }
    const char* coding = codingOf(wave.wFormatTag);
    VoiceFormat format{wave.nSamplesPerSec, coding ? coding : ""};
    if (!coding || !testVoice(format.rate, coding)) {
        // A linear voice recorded in another coding of the same rate serves
        // too; one of another rate would not fill the stream at its rate.
        std::optional<VoiceFormat> linear = wave.wFormatTag == WAVE_FORMAT_PCM ? PickLinearFormat() : std::nullopt;
        if (!linear || linear->rate != wave.nSamplesPerSec) {
            Log(kLogError, "SonaviraTTS SAPI5 - ScegliVoce: voice %s has no samples at %u Hz for format tag %u\n",
                voiceName_, uint32_t{wave.nSamplesPerSec}, uint32_t{wave.wFormatTag});  // copies: the record is packed
            return false;
        }
        format = *linear;
    }
    ttsHandleType voice = nullptr;
    if (engineApi().newVoice(&voice, instance_, voiceName_.c_str(), format.rate, format.coding.c_str())) {
        Log(kLogError, "SonaviraTTS SAPI5 - ttsSetVoice Error - %s\n", engineApi().getError(instance_));
        return false;
    }
    voice_ = voice;
    if (engineApi().setAudio(instance_, realTimeMode_ ? "SonAudioStub" : nullptr, nullptr, coding, 0)) {
        Log(kLogError, "SonaviraTTS SAPI5 - ttsSetAudio Error - %s\n", engineApi().getError(instance_));
        return false;
    }
    Log(kLogTrace, "SonaviraTTS SAPI5 - ScegliVoce Voice correctly loaded\n");
    loaded_ = {wave.nSamplesPerSec, wave.wFormatTag};
    char language[TTS_TEXT_SIZE] = {}, subLanguage[TTS_TEXT_SIZE] = {};
    setLanguage(static_cast<LanguageId>(engineApi().getLanguage(instance_, language, subLanguage)));
    openVoiceLexicon();
    return true;
}

// The lexicon "[SonSapi5]" names for the voice's language, added to the
// voice; a lexicon that fails to open leaves the voice as it is.
void CTTSEngine::openVoiceLexicon() {
    const std::string key = "Lex." + std::to_string(language());
    std::string file;
    if (!readBridgeSetting(key.c_str(), &file) || file.empty()) return;
    ttsHandleType lexicon = nullptr;
    if (engineApi().newLexicon(&lexicon, voice_, file.c_str()))
        Log(kLogError, "SonaviraTTS SAPI5 - ttsNewLexicon Error - %s\n", engineApi().getError(voice_));
}

HRESULT CTTSEngine::GetOutputFormat(const GUID* targetId, const WAVEFORMATEX* target, GUID* formatId,
                                    WAVEFORMATEX* wave) {
    Log(kLogTrace, "SonaviraTTS SAPI5 - GetOutputFormat\n");
    if (targetId && *targetId != SPDFID_WaveFormatEx && *targetId != GUID_NULL)
        return *targetId == SPDFID_Text ? S_OK : E_FAIL;
    if (!formatId || !wave) return E_POINTER;
    if (!instance_) {
        Log(kLogError, "SonaviraTTS SAPI5 - GetOutputFormat: no voice token set\n");
        return SPERR_UNINITIALIZED;
    }
    const char* coding = target ? codingOf(target->wFormatTag) : nullptr;
    if (coding && testVoice(target->nSamplesPerSec, coding)) {
        if (isDirectFormat(*target)) {
            *formatId = SPDFID_WaveFormatEx;
            *wave = *target;
            wave->cbSize = 0;
            Log(kLogTrace, "SonaviraTTS SAPI5 - GetOutPutFormat: direct sample output\n");
            return reportFound(target->nSamplesPerSec, *coding);
        }
        const StreamChoice stream = streamFormatFor(*coding, target->nSamplesPerSec);
        const char streamCoding[2] = {stream.coding, 0};
        if (testVoice(stream.rate, streamCoding)) {
            Log(kLogTrace, "SonaviraTTS SAPI5 - GetOutPutFormat Stream conversion needed!\n");
            if (HRESULT hr = convertStreamFormat(stream.format, formatId, wave); FAILED(hr)) return hr;
            return reportFound(stream.rate, stream.coding);
        }
    }
    return proposeStreamFormat(formatId, wave);
}

HRESULT CTTSEngine::reportFound(uint32_t rate, char coding) const {
    Log(kLogTrace,
        "SonaviraTTS SAPI5 - Voice %s, %d Hz, coding %c\nCORRECT BRANCH - VOICE FOUND WITH REQUESTED PARAMETERS\n",
        voiceName_, rate, coding);
    return S_OK;
}

// The first stream format the voice has, else one of its other linear
// codings at 16000 or 8000 Hz.
HRESULT CTTSEngine::proposeStreamFormat(GUID* formatId, WAVEFORMATEX* wave) {
    for (const StreamChoice& s : kStreamFormats) {
        const char coding[2] = {s.coding, 0};
        if (!testVoice(s.rate, coding)) continue;
        Log(kLogTrace, "SonaviraTTS SAPI5 - GetOutPutFormat Voice %s, %d Hz, coding %c\n", voiceName_, s.rate,
            s.coding);
        return convertStreamFormat(s.format, formatId, wave);
    }
    if (std::optional<VoiceFormat> linear = PickLinearFormat()) {
        Log(kLogTrace, "SonaviraTTS SAPI5 - GetOutPutFormat Voice %s, %d Hz, coding %s\n", voiceName_, linear->rate,
            linear->coding);
        return convertStreamFormat(streamFormatFor('l', linear->rate).format, formatId, wave);
    }
    Log(kLogError, "SonaviraTTS SAPI5 - GetOutPutFormat ERROR! No SonaviraTTS voices installed for this language\n");
    return E_FAIL;
}

}  // namespace sapi
