/*
 * Turns a text into 16-bit samples along two paths that end at the rate the caller works in.
 * readWith has the engine append its blocks to the caller's vector, while EspeakSpeaker::speak
 * gathers the library's blocks locally and resamples them. The library and the pointer its
 * callback writes through are shared by the whole process, so calls of speak must not overlap, and
 * ok() has to hold before the first one.
 */
#include "listening.h"
#include <cstdio>
#include <espeak-ng/speak_lib.h>
#include <iterator>
#include <string>
#include "capture.h"
#include "voicebuild.h"

namespace bench {

namespace {

constexpr const char* kSpanishVoice = "es";

// Some literals are split because a hex escape takes in every hex digit after it: unsplit, the "a"
// after \xB1 in "mañana" would become part of the escape.
const char* const kSentences[] = {
    "El tren sale a las ocho y media.",
    "\xC2\xBF"
    "D\xC3\xB3nde est\xC3\xA1 la estaci\xC3\xB3n de autobuses?",
    "Mi hermano compr\xC3\xB3 tres libros y dos cuadernos.",
    "Hoy es lunes, ma\xC3\xB1"
    "ana es martes.",
    "La casa tiene cuatro ventanas. El jard\xC3\xADn es peque\xC3\xB1o.",
    "\xC2\xBFQuieres caf\xC3\xA9 o prefieres t\xC3\xA9?",
    "En el a\xC3\xB1o 1998 viv\xC3\xAD"
    "amos en Sevilla.",
    "El precio es de 25 euros con 50 c\xC3\xA9ntimos.",
    "Buenos d\xC3\xAD"
    "as. \xC2\xBF"
    "C\xC3\xB3mo est\xC3\xA1 usted?",
    "Llegamos a Madrid a las 10 de la noche.",
    "Los ni\xC3\xB1os juegan en el parque, cerca del r\xC3\xADo.",
    "Necesito comprar pan, leche, huevos y fruta.",
    "\xC2\xBF"
    "Cu\xC3\xA1ntos a\xC3\xB1os tiene tu abuela?",
    "La reuni\xC3\xB3n empieza a las nueve. No llegues tarde.",
    "El museo abre todos los d\xC3\xAD"
    "as excepto el lunes.",
    "Tenemos 3 perros y 2 gatos en casa.",
    "Por favor, cierra la puerta cuando salgas.",
    "\xC2\xBFHas visto mis llaves? No las encuentro.",
    "El invierno en el norte es fr\xC3\xADo y lluvioso.",
    "Gracias por tu ayuda, eres muy amable.",
};

// The library calls back without a user value for blocks without events,
// so the samples of the text being spoken are found here; it is used
// synchronously, from one thread.
std::vector<int16_t>* spokenSamples = nullptr;

// The library also calls with null samples to signal the end of synthesis; returning 0 lets it go
// on.
int takeSpeech(short* samples, int count, espeak_EVENT*) {
    if (spokenSamples && samples && count > 0) spokenSamples->insert(spokenSamples->end(), samples, samples + count);
    return 0;
}

}  // namespace

std::span<const char* const> listeningSentences() { return kSentences; }

bool readWith(const VoiceReader& reader, const char* text, std::vector<int16_t>* samples) {
    samples->clear();
    ttsHandleType instance = reader.instance();
    // Registered on every call, since the user value is the vector to fill and may change between
    // calls.
    if (SNVResult r = ttsRegisterCallback(instance, reinterpret_cast<void*>(&voicebuild::appendSamples),
                                          reinterpret_cast<intptr_t>(samples), TTS_CALLBACK_FUNCTION)) {
        return !fail(kListeningProgram, "registering the callback", instance, r);
    }
    // Emptied first, so that a caller who fetches the stage text afterwards gets this reading's
    // alone.
    voicebuild::capturedStageText().clear();
    if (SNVResult r =
            ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING)) {
        return !fail(kListeningProgram, "reading", instance, r);
    }
    return true;
}

EspeakSpeaker::EspeakSpeaker() {
    // Without DONT_EXIT the library ends the process when its data is missing.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        std::fprintf(stderr, "%s: the espeak-ng library cannot be started\n", kListeningProgram);
        return;
    }
    open_ = true;
    rate_ = static_cast<uint32_t>(rate);
    espeak_SetSynthCallback(takeSpeech);
    if (espeak_SetVoiceByName(kSpanishVoice) != EE_OK) {
        std::fprintf(stderr, "%s: the espeak-ng library has no voice \"%s\"\n", kListeningProgram, kSpanishVoice);
        // A zero rate makes ok() false, while open_ stays true so that the destructor still
        // terminates the started library.
        rate_ = 0;
    }
}

EspeakSpeaker::~EspeakSpeaker() {
    if (open_) espeak_Terminate();
}

const char* EspeakSpeaker::voiceName() { return kSpanishVoice; }

bool EspeakSpeaker::speak(const char* text, uint32_t rate, std::vector<int16_t>* samples) {
    std::vector<int16_t> spoken;
    spokenSamples = &spoken;
    const std::string t = text;
    // The size counts the terminating zero. Synchronize returns once the text is spoken, so the
    // samples are complete before the pointer to the local vector is cleared.
    const bool done =
        espeak_Synth(t.c_str(), t.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == EE_OK &&
        espeak_Synchronize() == EE_OK;
    spokenSamples = nullptr;
    if (!done) std::fprintf(stderr, "%s: espeak-ng could not speak \"%s\"\n", kListeningProgram, text);
    *samples = voicebuild::resample(spoken, rate_, rate);
    return done;
}

}  // namespace bench
