#include "recorder.h"
#include <cstdio>
#include <espeak-ng/speak_lib.h>

namespace voicebuild {

namespace {

constexpr const char* kSpanishVoice = "es";
// Flat speech: the middle pitch and no range, so that the units carry little
// intonation of their own; the default rate.
constexpr int kPitch = 50;
constexpr int kPitchRange = 0;
// Half the synthesizer's default amplitude, whose loudest vowels come near
// full scale: the engine's joins and rebuilt periods add up overlapping
// samples, and they need the headroom.
constexpr int kVolume = 50;
// Phonemes named in IPA by espeak_TextToPhonemes.
constexpr int kIpaPhonemes = 0x02;

// The item being spoken. The library calls back without a user value when a
// block of samples comes with no event, so the callback finds it here; the
// library is used synchronously, from one thread.
Recording* recordingInProgress = nullptr;

int takeSpeech(short* samples, int count, espeak_EVENT* events) {
    Recording* recording = recordingInProgress;
    if (!recording) return 1;
    if (samples && count > 0) recording->samples.insert(recording->samples.end(), samples, samples + count);
    for (; events && events->type != espeakEVENT_LIST_TERMINATED; ++events) {
        if (events->type == espeakEVENT_PHONEME)
            recording->phones.push_back({events->id.string, static_cast<size_t>(events->sample)});
    }
    return 0;
}

std::string transcriptionOf(const std::string& text) {
    std::string transcription;
    const void* rest = text.c_str();
    while (rest) {
        const char* clause = espeak_TextToPhonemes(&rest, espeakCHARS_UTF8, kIpaPhonemes);
        if (!clause) break;
        if (!transcription.empty()) transcription += ' ';
        transcription += clause;
    }
    return transcription;
}

}  // namespace

Recorder::~Recorder() {
    if (open_) espeak_Terminate();
}

bool Recorder::open() {
    // Without DONT_EXIT the library ends the process when its data is missing.
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                          espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_PHONEME_IPA | espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        std::fprintf(stderr, "voicebuild: the espeak-ng library cannot be started (its data may be missing)\n");
        return false;
    }
    open_ = true;
    rate_ = static_cast<uint32_t>(rate);
    espeak_SetSynthCallback(takeSpeech);
    if (espeak_SetVoiceByName(kSpanishVoice) != EE_OK || espeak_SetParameter(espeakPITCH, kPitch, 0) != EE_OK ||
        espeak_SetParameter(espeakRANGE, kPitchRange, 0) != EE_OK ||
        espeak_SetParameter(espeakVOLUME, kVolume, 0) != EE_OK) {
        std::fprintf(stderr, "voicebuild: the espeak-ng library has no Spanish voice \"%s\"\n", kSpanishVoice);
        return false;
    }
    return true;
}

bool Recorder::record(const std::string& text, Recording* out) {
    *out = Recording{text, rate_, {}, {}};
    recordingInProgress = out;
    const bool spoken =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == EE_OK &&
        espeak_Synchronize() == EE_OK;
    recordingInProgress = nullptr;
    if (!spoken || out->samples.empty()) {
        std::fprintf(stderr, "voicebuild: espeak-ng could not speak \"%s\"\n", text.c_str());
        return false;
    }
    // Speaking and transcribing both move the synthesizer on; the
    // transcription comes second so that it cannot change what was spoken.
    if (!applyTranscription(out->phones, transcriptionOf(text))) {
        std::fprintf(stderr, "voicebuild: the phonemes spoken and transcribed for \"%s\" differ; left out\n",
                     text.c_str());
        return false;
    }
    return true;
}

}  // namespace voicebuild
