// listening_bench: how a listening voice (Pablo, or Elena made from human
// speech) reads next to Debian's espeak-ng synthesizer, from whose speech
// Pablo was made. For 20 Spanish sentences it reads each with the voice
// through the engine (at the voice's rate, linear, the blocks of the data
// events) and has the espeak-ng library speak the same text (Spanish,
// converted to the voice's rate), and prints per sentence both durations,
// their ratio, the mel-cepstral distance of the two after dynamic time
// warping, and as a floor the same distance between our reading and the
// other's reading of the next sentence; then the means. Durations and
// distances are of the speech without its edge silence: the library hands
// over no silence after the last sound, while the engine ends with the pause
// that follows a sentence. Then the joins: from the units that CAT chose, the
// mel-cepstral distance in the voice's samples across each place where two
// demiphones that do not follow each other in the database were joined,
// against the same across the boundaries of demiphones that do (inside a
// unit). The figures are printed, never checked.
//
//   listening_bench [SESSION_FILE [VOICE]]      (VOICE: Pablo, the default, or Elena)
#include <cstdio>
#include <espeak-ng/speak_lib.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>
#include "capture.h"
#include "core/descriptors/voice_file_name.h"
#include "mel_distance.h"
#include "stts.h"
#include "voice_reader.h"
#include "voicebuild.h"

namespace {

constexpr const char* kProgram = "listening_bench";
constexpr const char* kSpanishVoice = "es";

// The voices measured, at the rate of their sample files.
struct ListeningVoice {
    const char* name;
    uint32_t rate;
};
constexpr ListeningVoice kVoices[] = {{"Pablo", 16000}, {"Elena", 8000}};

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

// Our reading of a text with the voice of the reader, no audio destination.
bool readWith(const bench::VoiceReader& reader, const char* text, std::vector<int16_t>* samples) {
    samples->clear();
    ttsHandleType instance = reader.instance();
    if (SNVResult r = ttsRegisterCallback(instance, reinterpret_cast<void*>(&voicebuild::appendSamples),
                                          reinterpret_cast<intptr_t>(samples), TTS_CALLBACK_FUNCTION)) {
        return !bench::fail(kProgram, "registering the callback", instance, r);
    }
    voicebuild::capturedStageText().clear();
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

    // The text spoken at rate.
    bool speak(const char* text, uint32_t rate, std::vector<int16_t>* samples) {
        std::vector<int16_t> spoken;
        spokenSamples = &spoken;
        const std::string t = text;
        const bool done =
            espeak_Synth(t.c_str(), t.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) == EE_OK &&
            espeak_Synchronize() == EE_OK;
        spokenSamples = nullptr;
        if (!done) std::fprintf(stderr, "listening_bench: espeak-ng could not speak \"%s\"\n", text);
        *samples = voicebuild::resample(spoken, rate_, rate);
        return done;
    }

private:
    bool open_ = false;
    uint32_t rate_ = 0;
};

// ---- the joins ------------------------------------------------------------

// The database stretches (start and end in s) of the demiphones CAT chose,
// in order.
std::vector<std::pair<double, double>> chosenStretches(const std::string& units) {
    std::vector<std::pair<double, double>> stretches;
    for (size_t at = units.find("CONFINI = "); at != std::string::npos; at = units.find("CONFINI = ", at + 1)) {
        double start = 0, end = 0;
        if (std::sscanf(units.c_str() + at, "CONFINI = %lf %lf", &start, &end) == 2) stretches.emplace_back(start, end);
    }
    return stretches;
}

// The mean spectral jump across joins and across boundaries inside units,
// in dB, and how many of each.
struct Joins {
    double joinSum = 0, insideSum = 0;
    size_t joins = 0, insides = 0;
};

// Adds the jumps of one reading: the cepstrum of the frame that ends at a
// demiphone's end against that of the frame that starts at the next one's
// start, in the voice's samples.
void addJoins(const std::vector<int16_t>& database, uint32_t rate, const std::string& units, Joins* joins) {
    const auto stretches = chosenStretches(units);
    const size_t frame = rate / 40;  // 25 ms, as the cepstra's frames
    for (size_t k = 1; k < stretches.size(); ++k) {
        const auto end = static_cast<size_t>(stretches[k - 1].second * rate + 0.5);
        const auto start = static_cast<size_t>(stretches[k].first * rate + 0.5);
        if (end < frame || start + frame > database.size()) continue;
        const std::span<const int16_t> all(database);
        const auto before = bench::melCepstra(all.subspan(end - frame, frame), rate);
        const auto after = bench::melCepstra(all.subspan(start, frame), rate);
        if (before.empty() || after.empty()) continue;
        const double jump = bench::melCepstralDistance(before[0], after[0]);
        if (end == start) joins->insideSum += jump, ++joins->insides;
        else joins->joinSum += jump, ++joins->joins;
    }
}

// The voice's linear sample file, found beside the session's voice files.
bool readDatabase(const std::filesystem::path& folder, const ListeningVoice& voice, std::vector<int16_t>* samples) {
    char name[256];
    const std::string nameTemplate = std::string(voice.name) + "%f%c%b.bin";
    SNVFormatVoiceFileName(name, sizeof name, nameTemplate.c_str(), voice.name, voice.rate, "l");
    std::ifstream in(folder / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: cannot read %s\n", kProgram, (folder / name).c_str());
        return false;
    }
    samples->resize(bytes.size() / 2);
    for (size_t n = 0; n < samples->size(); ++n)
        (*samples)[n] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * n]) | bytes[2 * n + 1] << 8);
    return true;
}

// ---- the table ------------------------------------------------------------

double seconds(std::span<const int16_t> samples, uint32_t rate) { return double(samples.size()) / rate; }

std::vector<bench::Cepstrum> speechCepstra(const std::vector<int16_t>& samples, uint32_t rate) {
    return bench::melCepstra(bench::withoutEdgeSilence(samples), rate);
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
    const ListeningVoice* voice = &kVoices[0];
    if (argc > 2) {
        voice = nullptr;
        for (const ListeningVoice& v : kVoices)
            if (std::string(argv[2]) == v.name) voice = &v;
        if (!voice) {
            std::fprintf(stderr, "usage: %s [SESSION_FILE [Pablo|Elena]]\n", kProgram);
            return 2;
        }
    }
    const char* source = argc > 1 ? argv[1] : BENCH_LISTENING_SESSION;
    const uint32_t rate = voice->rate;
    bench::VoiceReader reader(kProgram, voice->name, rate);
    if (int status = reader.open(source)) return status;
    if (SNVResult r = ttsSetOutput(reader.instance(), "CAT", voicebuild::captureStageText, "units"))
        return bench::fail(kProgram, "taking the units", reader.instance(), r);
    std::vector<int16_t> database;
    if (!readDatabase(BENCH_LISTENING_VOICE, *voice, &database)) return 1;
    Speaker speaker;
    if (!speaker.ok()) return 1;

    std::vector<std::vector<int16_t>> ours(kCount), other(kCount);
    Joins joins;
    for (size_t i = 0; i < kCount; ++i) {
        if (!readWith(reader, kSentences[i], &ours[i]) || !speaker.speak(kSentences[i], rate, &other[i])) return 1;
        addJoins(database, rate, voicebuild::capturedStageText(), &joins);
    }
    std::vector<std::vector<bench::Cepstrum>> ourCepstra(kCount), otherCepstra(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        ourCepstra[i] = speechCepstra(ours[i], rate);
        otherCepstra[i] = speechCepstra(other[i], rate);
    }

    std::printf(
        "listening_bench: %s against espeak-ng (%s), both at %u Hz, without edge silence: durations in s,\n"
        "mel-cepstral distance (MFCC 1-%zu) in dB after time warping; floor: our sentence against the\n"
        "other's next sentence\n",
        voice->name, kSpanishVoice, rate, bench::kCepstrumSize);
    std::printf("%-5s %7s %8s %6s %8s %9s  %s\n", "#", "ours", "espeak", "ratio", "MCD", "floor", "text");
    Row sum{};
    for (size_t i = 0; i < kCount; ++i) {
        const Row r{seconds(bench::withoutEdgeSilence(ours[i]), rate),
                    seconds(bench::withoutEdgeSilence(other[i]), rate),
                    bench::warpedDistance(ourCepstra[i], otherCepstra[i]),
                    bench::warpedDistance(ourCepstra[i], otherCepstra[(i + 1) % kCount])};
        printRow(std::to_string(i + 1).c_str(), r, kSentences[i]);
        sum = {sum.ours + r.ours, sum.other + r.other, sum.distance + r.distance, sum.floor + r.floor};
    }
    printRow("mean", {sum.ours / kCount, sum.other / kCount, sum.distance / kCount, sum.floor / kCount}, "");
    std::printf("joins: %zu joins, mean spectral jump %.2f dB; %zu boundaries inside units, mean jump %.2f dB\n",
                joins.joins, joins.joins ? joins.joinSum / joins.joins : 0.0, joins.insides,
                joins.insides ? joins.insideSum / joins.insides : 0.0);
    return 0;
}
