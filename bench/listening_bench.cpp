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
// unit). Where the bench was built with pocketsphinx, then what that
// speaker-independent recognizer hears in the readings of espeak-ng, Pablo,
// Elena and of 20 of Elena's source recordings (listening_recognition.h).
// The figures are printed, never checked.
//
//   listening_bench [SESSION_FILE [VOICE]]      (VOICE: Pablo, the default, or Elena)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>
#include "capture.h"
#include "core/descriptors/voice_file_name.h"
#include "listening.h"
#include "listening_recognition.h"
#include "mel_distance.h"
#include "stts.h"
#include "voice_reader.h"
#include "voicebuild.h"

namespace {

using bench::kListeningProgram;
using bench::ListeningVoice;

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
        std::fprintf(stderr, "%s: cannot read %s\n", kListeningProgram, (folder / name).c_str());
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

// The durations, distances and joins of the voice's reading.
int measureDistances(const char* source, const ListeningVoice& voice, bench::EspeakSpeaker& speaker) {
    const auto sentences = bench::listeningSentences();
    const size_t count = sentences.size();
    const uint32_t rate = voice.rate;
    bench::VoiceReader reader(kListeningProgram, voice.name, rate);
    if (int status = reader.open(source)) return status;
    if (SNVResult r = ttsSetOutput(reader.instance(), "CAT", voicebuild::captureStageText, "units"))
        return bench::fail(kListeningProgram, "taking the units", reader.instance(), r);
    std::vector<int16_t> database;
    if (!readDatabase(BENCH_LISTENING_VOICE, voice, &database)) return 1;

    std::vector<std::vector<int16_t>> ours(count), other(count);
    Joins joins;
    for (size_t i = 0; i < count; ++i) {
        if (!bench::readWith(reader, sentences[i], &ours[i]) || !speaker.speak(sentences[i], rate, &other[i])) return 1;
        addJoins(database, rate, voicebuild::capturedStageText(), &joins);
    }
    std::vector<std::vector<bench::Cepstrum>> ourCepstra(count), otherCepstra(count);
    for (size_t i = 0; i < count; ++i) {
        ourCepstra[i] = speechCepstra(ours[i], rate);
        otherCepstra[i] = speechCepstra(other[i], rate);
    }

    std::printf(
        "listening_bench: %s against espeak-ng (%s), both at %u Hz, without edge silence: durations in s,\n"
        "mel-cepstral distance (MFCC 1-%zu) in dB after time warping; floor: our sentence against the\n"
        "other's next sentence\n",
        voice.name, bench::EspeakSpeaker::voiceName(), rate, bench::kCepstrumSize);
    std::printf("%-5s %7s %8s %6s %8s %9s  %s\n", "#", "ours", "espeak", "ratio", "MCD", "floor", "text");
    Row sum{};
    for (size_t i = 0; i < count; ++i) {
        const Row r{seconds(bench::withoutEdgeSilence(ours[i]), rate),
                    seconds(bench::withoutEdgeSilence(other[i]), rate),
                    bench::warpedDistance(ourCepstra[i], otherCepstra[i]),
                    bench::warpedDistance(ourCepstra[i], otherCepstra[(i + 1) % count])};
        printRow(std::to_string(i + 1).c_str(), r, sentences[i]);
        sum = {sum.ours + r.ours, sum.other + r.other, sum.distance + r.distance, sum.floor + r.floor};
    }
    const double n = double(count);
    printRow("mean", {sum.ours / n, sum.other / n, sum.distance / n, sum.floor / n}, "");
    std::printf("joins: %zu joins, mean spectral jump %.2f dB; %zu boundaries inside units, mean jump %.2f dB\n",
                joins.joins, joins.joins ? joins.joinSum / joins.joins : 0.0, joins.insides,
                joins.insides ? joins.insideSum / joins.insides : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ListeningVoice* voice = &bench::kListeningVoices[0];
    if (argc > 2) {
        voice = nullptr;
        for (const ListeningVoice& v : bench::kListeningVoices)
            if (std::string(argv[2]) == v.name) voice = &v;
        if (!voice) {
            std::fprintf(stderr, "usage: %s [SESSION_FILE [Pablo|Elena]]\n", kListeningProgram);
            return 2;
        }
    }
    const char* source = argc > 1 ? argv[1] : BENCH_LISTENING_SESSION;
    bench::EspeakSpeaker speaker;
    if (!speaker.ok()) return 1;
    if (int status = measureDistances(source, *voice, speaker)) return status;
#ifdef BENCH_RECOGNIZER_MODEL
    return bench::printRecognition(source, speaker);
#else
    std::printf(
        "recognition: not measured, this bench was built without pocketsphinx "
        "(Debian: libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us)\n");
    return 0;
#endif
}
