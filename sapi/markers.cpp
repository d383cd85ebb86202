// The engine's events as the speech API's: every audio block's tag string
// gives the word, sentence and bookmark events of the markers Speak wrote,
// a phoneme starting in it the phoneme and viseme events, and its samples
// go to the output site. Each event carries the byte offset of its block.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "tts_engine.h"

namespace sapi {

using namespace plat::com;
using namespace plat::sapi;

namespace {

// The features a phoneme event's lParam carries beside the phone.
constexpr intptr_t kPhoneFeatures = 0x10000;

// The message of a refused write.
const char* writeFailure(HRESULT hr) {
    switch (hr) {
        case E_POINTER: return "SonaviraTTS SAPI5 - Write E_POINTER\n";
        case SPERR_UNINITIALIZED: return "SonaviraTTS SAPI5 - Write SPERR_UNINITIALIZED\n";
        case E_INVALIDARG: return "SonaviraTTS SAPI5 - Write E_INVALIDARG\n";
        default: return "SonaviraTTS SAPI5 - Unknown error\n";
    }
}

// Two numbers "a,b" after a marker's name; false unless both are there.
bool readPair(const char* text, long* first, long* second) {
    char* end = nullptr;
    *first = std::strtol(text, &end, 10);
    if (end == text || *end != ',') return false;
    const char* rest = end + 1;
    *second = std::strtol(rest, &end, 10);
    return end != rest;
}

}  // namespace

int32_t TTSAPI EngineCallback(uint32_t event, uintptr_t param, intptr_t user) {
    auto* engine = reinterpret_cast<CTTSEngine*>(user);
    return engine ? engine->OnEngineEvent(event, param) : 0;
}

int32_t CTTSEngine::OnEngineEvent(uint32_t event, uintptr_t param) {
    std::lock_guard guard(lock_);
    switch (event) {
        case TTSEVT_DATA:
            if (param) onAudioBlock(*reinterpret_cast<const ttsAudioBlock*>(param));
            break;
        case TTSEVT_AUDIOSTART: durationAccumulator_ = 0; break;
        case TTSEVT_ENDOFSPEECH:
            durationAccumulator_ = 0;
            ++endsOfSpeech_;
            endOfSpeech_.notify_all();
            break;
        case TTSEVT_PHONEMES: {
            // The phrase about to be spoken: the codes of its phonemes.
            int32_t index = 0;
            phonemes_.collect([param, &index](IpaCode* code) {
                uint32_t duration = 0;
                return ttsPhoneticUtils(TTS_PHONETIC_NEXT_CODE, reinterpret_cast<const void*>(param), code, &duration,
                                        &index) == 1;
            });
            break;
        }
        default: break;
    }
    return 0;
}

void CTTSEngine::onAudioBlock(const ttsAudioBlock& block) {
    ParseMarkers(block);
    if (block.phonemeStart) addPhonemeEvents(block);
    else durationAccumulator_ += block.duration;
    writeAudio(block);
}

void CTTSEngine::ParseMarkers(const ttsAudioBlock& block) {
    std::lock_guard guard(lock_);
    // The block is the engine's: its tags are read from a copy.
    char tags[sizeof block.tags + 1] = {};
    std::memcpy(tags, block.tags, strnlen(block.tags, sizeof block.tags));
    size_t position = 0;
    while (char* token = NextMarkerToken(tags, "\\", &position)) {
        // Markup writes every tag with a brace: the markers a document
        // carries and SSML's marks come back so.
        const std::string_view t = tagWithoutBrace(token);
        const char* text = t.data();
        if (t.starts_with("#V")) setMarkupVolume(static_cast<int32_t>(std::atol(text + 2)));
        if (t.starts_with("#v")) {
            markupRate_ = static_cast<int32_t>(std::atol(text + 2));
            setSpeed(markupRate_ + siteRate_ + 10);
        }
        long first = 0, second = 0;
        if (t.starts_with("#wd") && readPair(text + 3, &first, &second)) {
            Log(kLogTrace, "SonaviraTTS SAPI5 - Word Boundary offset = %d\n", first);
            addEvent(SPEI_WORD_BOUNDARY, static_cast<uintptr_t>(second), first);
        }
        if (t.starts_with("#sn")) {
            ++sentenceCounter_;
            Log(kLogTrace, "SonaviraTTS SAPI5 - Sentence Boundary m_nfrase = %d\n", sentenceCounter_);
            if (readPair(text + 3, &first, &second))
                addEvent(SPEI_SENTENCE_BOUNDARY, static_cast<uintptr_t>(second), first);
        }
        if (t.starts_with("k")) {
            // The blank that ends the tag is no part of the name.
            // The tag string is engine text, 8-bit.
            std::string_view name = t.substr(1);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            std::u16string wide;
            appendText(wide, name);
            addEvent(SPEI_TTS_BOOKMARK, static_cast<uintptr_t>(std::atol(std::string(name).c_str())), 0, wide);
        }
    }
}

void CTTSEngine::setMarkupVolume(int32_t volume) {
    markupVolume_ = volume;
    const int32_t value = volume * siteVolume_ / 100;
    engineApi().setVolume(instance_, value);
    Log(kLogTrace, "SonaviraTTS SAPI5 - ttsSetVolume %d\n", value);
}

// The phoneme that starts in the block ends the one before: its duration is
// that of the blocks since the last start and this one.
void CTTSEngine::addPhonemeEvents(const ttsAudioBlock& block) {
    const uint32_t duration = block.duration + std::exchange(durationAccumulator_, 0);
    PhoneViseme current{0, 0}, next{0, 0};
    if (std::optional<PhoneViseme> pv = PhonemeToPhoneViseme(language(), block.ipa)) current = *pv;
    phonemes_.advance();
    if (std::optional<PhoneViseme> pv = PhonemeToPhoneViseme(language(), phonemes_.next())) next = *pv;
    if (phoneCodeMode_) {
        current.phone = static_cast<uint16_t>(block.ipa >> 16);
        next.phone = static_cast<uint16_t>(block.ipa & 0xFFFF);
    }
    currentPhone_ = current.phone;
    nextPhone_ = next.phone;
    currentViseme_ = current.viseme;
    nextViseme_ = next.viseme;
    const uintptr_t durationBits = uintptr_t{std::min<uint32_t>(duration, 0xFFFF)} << 16;
    addEvent(SPEI_PHONEME, durationBits | nextPhone_, currentPhone_ | kPhoneFeatures);
    addEvent(SPEI_VISEME, durationBits | nextViseme_, currentViseme_ | kPhoneFeatures);
}

// Once the application has stopped the output, the rest of the pass is
// written nowhere (and the instance is not stopped again).
void CTTSEngine::writeAudio(const ttsAudioBlock& block) {
    if (!site_ || audioStopped_) return;
    uint32_t written = 0;
    const HRESULT hr = site_->Write(block.samples, block.bytes, &written);
    if (SUCCEEDED(hr)) {
        audioOffset_ += block.bytes;
        return;
    }
    Log(kLogError, writeFailure(hr));
    if (hr == SPERR_AUDIO_STOPPED) {
        audioStopped_ = true;
        endsBeforeAudioStop_ = endsOfSpeech_;
        engineApi().stop(instance_);
    }
}

void CTTSEngine::addEvent(SPEVENTENUM id, uintptr_t wParam, intptr_t lParam, std::u16string text) {
    if (!site_) return;
    SPEVENT event;
    event.eEventId = id;
    event.elParamType = id == SPEI_TTS_BOOKMARK ? SPET_LPARAM_IS_STRING : SPET_LPARAM_IS_UNDEFINED;
    event.ullAudioStreamOffset = audioOffset_;
    event.wParam = wParam;
    event.lParam = lParam;
    event.text = std::move(text);
    site_->AddEvents(&event, 1);
}

}  // namespace sapi
