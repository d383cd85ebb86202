// listening_bench: how the listening voice Pablo reads next to the
// synthesizer whose speech it was made from. For 20 Spanish sentences it
// reads each with Pablo through the engine (16000 Hz linear, the blocks of
// the data events) and has Debian's espeak-ng library speak the same text
// (Spanish, converted to 16000 Hz), and prints per sentence both durations,
// their ratio, the mel-cepstral distance of the two after dynamic time
// warping, and as a floor the same distance between our reading and the
// other's reading of the next sentence; then the means. Durations and
// distances are of the speech without its edge silence: the library hands
// over no silence after the last sound, while the engine ends with the pause
// that follows a sentence. The figures are printed, never checked.
//
//   listening_bench [SESSION_FILE]
#include <cstdio>
#include <espeak-ng/speak_lib.h>
#include <span>
#include <string>
#include <vector>
#include "mel_distance.h"
#include "stts.h"
#include "voice_reader.h"
#include "voicebuild.h"

namespace {

constexpr const char* kProgram = "listening_bench";
constexpr const char* kVoice = "Pablo";
constexpr const char* kSpanishVoice = "es";

// UTF-8: numbers, questions, commas, and texts of two sentences.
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
constexpr size_t kCount = std::size(kSentences);

// ---- our reading ----------------------------------------------------------

int32_t TTSAPI takeBlock(uint32_t event, uintptr_t param, intptr_t user) {
    if (event != TTSEVT_DATA || !param) return 0;
    const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
    const auto* first = reinterpret_cast<const int16_t*>(block->samples);
    auto* samples = reinterpret_cast<std::vector<int16_t>*>(user);
    samples->insert(samples->end(), first, first + block->bytes / sizeof(int16_t));
    return 0;
}

// Our reading of a text with the voice of the reader, no audio destination.
bool readWith(const bench::VoiceReader& reader, const char* text, std::vector<int16_t>* samples) {
    samples->clear();
    ttsHandleType instance = reader.instance();
    if (SNVResult r = ttsRegisterCallback(instance, reinterpret_cast<void*>(&takeBlock),
                                          reinterpret_cast<intptr_t>(samples), TTS_CALLBACK_FUNCTION)) {
        return !bench::fail(kProgram, "registering the callback", instance, r);
    }
    if (SNVResult r =
            ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING)) {
        return !bench::fail(kProgram, "reading", instance, r);
    }
    return true;
}

// ---- the other synthesizer ------------------------------------------------

// The library calls back without a user value for blocks without events,
// so the samples of the text being spoken are found here; it is used
// synchronously, from one thread.
std::vector<int16_t>* spokenSamples = nullptr;

int takeSpeech(short* samples, int count, espeak_EVENT*) {
    if (spokenSamples && samples && count > 0) spokenSamples->insert(spokenSamples->end(), samples, samples + count);
    return 0;
}

class Speaker {
public:
    Speaker() {
        // Without DONT_EXIT the library ends the process when its data is missing.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) {
            std::fprintf(stderr, "listening_bench: the espeak-ng library cannot be started\n");
            return;
        }
        open_ = true;
        rate_ = static_cast<uint32_t>(rate);
        espeak_SetSynthCallback(takeSpeech);
        if (espeak_SetVoiceByName(kSpanishVoice) != EE_OK) {
            std::fprintf(stderr, "listening_bench: the espeak-ng library has no voice \"%s\"\n", kSpanishVoice);
            rate_ = 0;
        }
    }
    ~Speaker() {
        if (open_) espeak_Terminate();
    }
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    bool ok() const { return rate_ > 0; }

    // The text spoken at kMelRate.
    bool speak(const char* text, std::vector<int16_t>* samples) {
        std::vector<int16_t> spoken;
        spokenSamples = &spoken;
        const std::string t = text;
        const bool done =
            espeak_Synth(t.c_str(), t.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == EE_OK &&
            espeak_Synchronize() == EE_OK;
        spokenSamples = nullptr;
        if (!done) std::fprintf(stderr, "listening_bench: espeak-ng could not speak \"%s\"\n", text);
        *samples = voicebuild::resample(spoken, rate_, bench::kMelRate);
        return done;
    }

private:
    bool open_ = false;
    uint32_t rate_ = 0;
};

// ---- the table ------------------------------------------------------------

double seconds(std::span<const int16_t> samples) { return double(samples.size()) / bench::kMelRate; }

std::vector<bench::Cepstrum> speechCepstra(const std::vector<int16_t>& samples) {
    return bench::melCepstra(bench::withoutEdgeSilence(samples));
}

struct Row {
    double ours, other, distance, floor;
};

void printRow(const char* label, const Row& r, const char* text) {
    std::printf("%-5s %7.2f %8.2f %6.2f %8.2f %9.2f  %s\n", label, r.ours, r.other, r.ours / r.other, r.distance,
                r.floor, text);
}

}  // namespace

int main(int argc, char** argv) {
    const char* source = argc > 1 ? argv[1] : BENCH_LISTENING_SESSION;
    bench::VoiceReader reader(kProgram, kVoice);
    if (int status = reader.open(source)) return status;
    Speaker speaker;
    if (!speaker.ok()) return 1;

    std::vector<std::vector<int16_t>> ours(kCount), other(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        if (!readWith(reader, kSentences[i], &ours[i]) || !speaker.speak(kSentences[i], &other[i])) return 1;
    }
    std::vector<std::vector<bench::Cepstrum>> ourCepstra(kCount), otherCepstra(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        ourCepstra[i] = speechCepstra(ours[i]);
        otherCepstra[i] = speechCepstra(other[i]);
    }

    std::printf(
        "listening_bench: %s against espeak-ng (%s), both at %u Hz, without edge silence: durations in s,\n"
        "mel-cepstral distance (MFCC 1-%zu) in dB after time warping; floor: our sentence against the\n"
        "other's next sentence\n",
        kVoice, kSpanishVoice, bench::kMelRate, bench::kCepstrumSize);
    std::printf("%-5s %7s %8s %6s %8s %9s  %s\n", "#", "ours", "espeak", "ratio", "MCD", "floor", "text");
    Row sum{};
    for (size_t i = 0; i < kCount; ++i) {
        const Row r{seconds(bench::withoutEdgeSilence(ours[i])), seconds(bench::withoutEdgeSilence(other[i])),
                    bench::warpedDistance(ourCepstra[i], otherCepstra[i]),
                    bench::warpedDistance(ourCepstra[i], otherCepstra[(i + 1) % kCount])};
        printRow(std::to_string(i + 1).c_str(), r, kSentences[i]);
        sum = {sum.ours + r.ours, sum.other + r.other, sum.distance + r.distance, sum.floor + r.floor};
    }
    printRow("mean", {sum.ours / kCount, sum.other / kCount, sum.distance / kCount, sum.floor / kCount}, "");
    return 0;
}
