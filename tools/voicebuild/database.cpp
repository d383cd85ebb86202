// Recordings cut into units of demiphones, and the voice's files. Phoneme
// boundaries lie on a grid of 4 samples at 16000 Hz, a quarter of a
// millisecond, so that every position is a whole number of hundredths of a
// millisecond and the engine finds each demiphone on the sample where it
// was cut.
#include <algorithm>
#include <cstdio>
#include "core/descriptors/voice_file_name.h"
#include "snv/textconv.h"
#include "voicebuild.h"
#include "voicefiles.h"

namespace voicebuild {

namespace {

constexpr size_t kGrid = 4;
constexpr uint32_t kHundredthsPerGrid = 25;  // 4 samples at 16000 Hz
// The silence in front of every unit and after it, so that its first word
// starts and its last word ends at a pause of some length.
constexpr size_t kEdgePause = 640;
// How much later than the synthesizer says a pause after a sound starts. The
// sound rings on for a few milliseconds into the pause, and the engine
// stretches a pause period by period with a window that reaches half a
// period (4 ms) before the pause's start: that window must find silence, or
// the ring is repeated through the whole pause as a buzz.
constexpr size_t kPauseLead = 128;  // 8 ms
// The stretch around a half's centre whose pitch is taken: two periods of
// the lowest pitch sought.
constexpr size_t kPitchWindow = 640;
constexpr char kCodings[] = {'l', 'a', 'u'};

size_t onGrid(double sample) { return static_cast<size_t>(sample / kGrid + 0.5) * kGrid; }

uint32_t hundredths(size_t sample) { return static_cast<uint32_t>(sample / kGrid * kHundredthsPerGrid); }

// A phoneme of the unit in the unit's own samples.
struct Segment {
    std::string name;
    bool wordEnd;
    size_t start;
    size_t end;
};

bool isPause(const std::string& name) { return name == "#"; }

// Pauses and voiceless consonants have no pitch, whatever periodicity the
// synthesizer's noise may show.
bool isUnvoiced(const TabellaFonemi& castilian, const std::string& name) {
    const uint8_t code = SNVPhonemeCode(&castilian, name.c_str());
    const FonFeatureMask features = castilian.rows[code].features;
    return code == FON_CODE_PAUSE || code == FON_CODE_FINAL_PAUSE ||
           (FonHasFeature(features, FON_FEAT_CONSONANT) && !FonHasFeature(features, FON_CONS_VOICED));
}

// A phoneme of the recording with its castilian name; a spoken phoneme that
// maps to two rows gives two, each with half its time.
struct NamedPhone {
    std::string name;
    size_t start;  // in the recording's samples
    bool wordEnd;
};

// False, said on stderr, when a phoneme maps to no row.
bool namePhones(const Recording& recording, const TabellaFonemi& castilian, std::vector<NamedPhone>* named) {
    for (size_t i = 0; i < recording.phones.size(); ++i) {
        const SpokenPhone& phone = recording.phones[i];
        const std::vector<std::string> names = castilianNames(castilian, phone);
        if (names.empty()) {
            std::fprintf(stderr, "voicebuild: /%s/ in \"%s\" is no castilian phoneme; the unit is left out\n",
                         phone.ipa.c_str(), recording.text.c_str());
            return false;
        }
        const size_t end = i + 1 < recording.phones.size() ? recording.phones[i + 1].start : recording.samples.size();
        const size_t share = end > phone.start ? (end - phone.start) / names.size() : 0;
        for (size_t k = 0; k < names.size(); ++k)
            named->push_back({names[k], phone.start + k * share, phone.wordEnd && k + 1 == names.size()});
    }
    return true;
}

// The segments of the recording at kVoiceRate between the two edge pauses;
// phonemes that come out empty on the grid are dropped, pauses that follow
// each other joined, and a pause after a sound starts kPauseLead later.
std::vector<Segment> segmentsOf(const std::vector<NamedPhone>& phones, uint32_t rate, size_t signalLength) {
    const double ratio = double(kVoiceRate) / rate;
    const size_t end = kEdgePause + signalLength / kGrid * kGrid;
    std::vector<Segment> segments{{"#", false, 0, kEdgePause}};
    for (size_t i = 0; i < phones.size(); ++i) {
        const size_t start = std::max(segments.back().end, kEdgePause + onGrid(phones[i].start * ratio));
        const size_t next = i + 1 < phones.size() ? kEdgePause + onGrid(phones[i + 1].start * ratio) : end;
        if (std::min(next, end) <= start) continue;
        if (isPause(phones[i].name) && isPause(segments.back().name)) {
            segments.back().end = std::min(next, end);
            continue;
        }
        segments.back().end = start;
        segments.push_back({phones[i].name, phones[i].wordEnd, start, std::min(next, end)});
    }
    const size_t last = segments.back().end;
    if (isPause(segments.back().name)) segments.back().end += kEdgePause;
    else segments.push_back({"#", false, last, last + kEdgePause});
    for (size_t i = 1; i < segments.size(); ++i) {
        if (!isPause(segments[i].name) || isPause(segments[i - 1].name)) continue;
        const size_t lead = std::min(kPauseLead, (segments[i].end - segments[i].start) / 2 / kGrid * kGrid);
        segments[i - 1].end += lead;
        segments[i].start += lead;
    }
    return segments;
}

// The pitch of the window around [from, to) of samples.
uint32_t pitchAround(const std::vector<int16_t>& samples, size_t from, size_t to, PitchRange range = {}) {
    const size_t centre = (from + to) / 2;
    const size_t first = centre > kPitchWindow / 2 ? centre - kPitchWindow / 2 : 0;
    const size_t last = std::min(samples.size(), first + kPitchWindow);
    return estimatePitch(std::span<const int16_t>(samples).subspan(first, last - first), kVoiceRate, range);
}

size_t sampleOf(uint32_t hundredths) { return hundredths / kHundredthsPerGrid * kGrid; }

uint32_t medianPitch(const VoiceDatabase& database) {
    std::vector<uint32_t> pitches;
    for (const VoiceUnit& unit : database.units)
        for (const Demiphone& d : unit.halves)
            if (d.pitch) pitches.push_back(d.pitch);
    if (pitches.empty()) return 0;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

std::string fileName(const char* nameTemplate, char coding) {
    char name[256];
    const char codingText[2] = {coding, 0};
    return SNVFormatVoiceFileName(name, sizeof name, nameTemplate, kVoiceName, kVoiceRate, codingText);
}

}  // namespace

bool addRecording(VoiceDatabase& database, const Recording& recording, const TabellaFonemi& castilian) {
    std::vector<NamedPhone> phones;
    if (!namePhones(recording, castilian, &phones)) return false;
    const std::vector<int16_t> signal = resample(recording.samples, recording.rate, kVoiceRate);
    std::vector<Segment> segments = segmentsOf(phones, recording.rate, signal.size());
    // Every corpus item is a whole sentence: the pause after it is the one
    // that the engine writes after a sentence's last phrase, a phoneme of its
    // own that only such units can give.
    segments.back().name = SNVPhonemeName(&castilian, FON_CODE_FINAL_PAUSE);
    std::vector<int16_t> unitSamples(kEdgePause, 0);
    unitSamples.insert(unitSamples.end(), signal.begin(), signal.begin() + (segments.back().end - 2 * kEdgePause));
    unitSamples.resize(segments.back().end, 0);

    const size_t offset = database.samples.size();
    VoiceUnit unit;
    for (const Segment& s : segments) {
        const bool unvoiced = isUnvoiced(castilian, s.name);
        const size_t middle = std::clamp(onGrid((s.start + s.end) / 2.0), s.start, s.end);
        unit.names.push_back(s.name);
        unit.wordEnds.push_back(s.wordEnd);
        for (auto [from, to] : {std::pair{s.start, middle}, std::pair{middle, s.end}}) {
            unit.halves.push_back(
                {hundredths(offset + from), hundredths(to - from), unvoiced ? 0 : pitchAround(unitSamples, from, to)});
        }
    }
    database.units.push_back(std::move(unit));
    database.samples.insert(database.samples.end(), unitSamples.begin(), unitSamples.end());
    return true;
}

void settlePitch(VoiceDatabase& database) {
    const uint32_t median = medianPitch(database);
    if (!median) return;
    const PitchRange nearMedian{median / 1.5, median * 1.5};
    for (VoiceUnit& unit : database.units) {
        for (Demiphone& d : unit.halves) {
            if (d.pitch && (d.pitch < nearMedian.lowest || d.pitch > nearMedian.highest)) {
                d.pitch = pitchAround(database.samples, sampleOf(d.start), sampleOf(d.start + d.duration), nearMedian);
            }
        }
    }
}

std::string unitIndexText(const VoiceDatabase& database) {
    size_t phonemes = 0;
    for (const VoiceUnit& unit : database.units) phonemes += unit.names.size();
    std::string text =
        "VERSION=6.5\nN " + std::to_string(database.units.size()) + "," + std::to_string(phonemes) + "\n";
    for (const VoiceUnit& unit : database.units) {
        text += "U";
        for (size_t p = 0; p < unit.names.size(); ++p) text += " " + unit.names[p] + (unit.wordEnds[p] ? "-" : "");
        text += "\n";
        for (size_t h = 0; h < unit.halves.size(); ++h) {
            const Demiphone& d = unit.halves[h];
            text += "D " + std::to_string(h / 2) + (h % 2 ? ",D," : ",S,") + std::to_string(d.start) + "," +
                    std::to_string(d.start + d.duration) + "," + std::to_string(d.pitch) + "\n";
        }
    }
    return text;
}

std::string descriptorText(const VoiceDatabase& database) {
    // A database without voiced speech keeps the engine's default baseline.
    uint32_t median = medianPitch(database);
    if (!median) median = 100;
    // The engine's pitch lies within 50 to 500 Hz.
    const uint32_t low = std::max<uint32_t>(50, median * 7 / 10);
    const uint32_t high = std::min<uint32_t>(500, median * 2);
    const std::string baseline = std::to_string(low) + "," + std::to_string(median) + "," + std::to_string(high);
    return std::string("; ") + kVoiceName +
           ", a castilian voice for listening, written by voicebuild from Spanish speech recorded at build time.\n"
           "\"include\" = \"*Spanish.lde\"\n"
           "\"SubLanguage\" = \"castilian\"\n"
           "\"Gender\" = \"male\"\n"
           "\"WinLangid\" = \"3082\"\n"
           "\"Description\" = \"" +
           kVoiceName +
           ", Spanish (Spain) male voice\"\n"
           "\"Baseline\" = \"" +
           baseline +
           "\"\n"
           "\"Speed\" = \"64,128,256\"\n"
           "\"SignalDescriptor[0]\" = \"" +
           kVoiceName + "\"\n" + voicefiles::spanishLexiconLines();
}

bool writeVoice(const std::filesystem::path& folder, const VoiceDatabase& database) {
    const std::string name = kVoiceName;
    if (!voicefiles::writeFile(folder / voicefiles::kSpanishLanguageFile, voicefiles::kSpanishLanguageDescriptor) ||
        !voicefiles::writeSpanishLexicons(folder) ||
        !voicefiles::writeFile(folder / (name + ".vde"), descriptorText(database)) ||
        !voicefiles::writeFile(folder / (name + ".sde"), unitIndexText(database)))
        return false;
    const std::string nameTemplate = name + "%f%c%b.bin";
    for (char coding : kCodings) {
        if (!voicefiles::writeFile(folder / fileName(nameTemplate.c_str(), coding),
                                   voicefiles::encodeSamples(database.samples, coding)))
            return false;
    }
    return true;
}

}  // namespace voicebuild
