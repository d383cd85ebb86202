// Recordings cut into units of demiphones, and the voice's files. Phoneme
// boundaries lie on a grid of a quarter of a millisecond (4 samples at
// 16000 Hz, 2 at 8000 Hz), so that every position is a whole number of
// hundredths of a millisecond and the engine finds each demiphone on the
// sample where it was cut.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "core/descriptors/voice_file_name.h"
#include "period_marks.h"
#include "snv/textconv.h"
#include "voicebuild.h"
#include "voicefiles.h"

namespace voicebuild {

namespace {

constexpr uint32_t kHundredthsPerGrid = 25;  // a quarter of a millisecond
// The silence in front of every unit and after it, so that its first word
// starts and its last word ends at a pause of some length: 40 ms.
constexpr uint32_t kEdgePausesPerSecond = 25;
// How much later than the synthesizer says a pause after a sound starts. The
// sound rings on for a few milliseconds into the pause, and the engine
// stretches a pause period by period with a window that reaches half a
// period (4 ms) before the pause's start: that window must find silence, or
// the ring is repeated through the whole pause as a buzz.
constexpr uint32_t kPauseLeadsPerSecond = 125;  // 8 ms
// The stretch around a half's centre whose pitch is taken: two periods of
// the lowest pitch sought, 40 ms.
constexpr uint32_t kPitchWindowsPerSecond = 25;
constexpr char kCodings[] = {'l', 'a', 'u'};
// The fewest marked periods inside a half that give it their pitch.
constexpr size_t kLeastMarkedPeriods = 2;

// The sizes above in samples of a database's rate.
struct Grid {
    size_t step;  // samples of a quarter millisecond
    size_t edgePause;
    size_t pauseLead;
    size_t pitchWindow;
    explicit Grid(uint32_t rate)
        : step(rate / 4000),
          edgePause(rate / kEdgePausesPerSecond),
          pauseLead(rate / kPauseLeadsPerSecond),
          pitchWindow(rate / kPitchWindowsPerSecond) {}

    size_t onGrid(double sample) const { return static_cast<size_t>(sample / step + 0.5) * step; }
    uint32_t hundredths(size_t sample) const { return static_cast<uint32_t>(sample / step * kHundredthsPerGrid); }
    size_t sampleOf(uint32_t hundredths) const { return hundredths / kHundredthsPerGrid * step; }
};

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

// The segments of the recording at the database's rate between the two edge
// pauses; phonemes that come out empty on the grid are dropped, pauses that
// follow each other joined, and a pause after a sound starts a pause lead
// later.
std::vector<Segment> segmentsOf(const std::vector<NamedPhone>& phones, const Grid& grid, double ratio,
                                size_t signalLength) {
    const size_t edge = grid.edgePause;
    const size_t end = edge + signalLength / grid.step * grid.step;
    std::vector<Segment> segments{{"#", false, 0, edge}};
    for (size_t i = 0; i < phones.size(); ++i) {
        const size_t start = std::max(segments.back().end, edge + grid.onGrid(phones[i].start * ratio));
        const size_t next = i + 1 < phones.size() ? edge + grid.onGrid(phones[i + 1].start * ratio) : end;
        if (std::min(next, end) <= start) continue;
        if (isPause(phones[i].name) && isPause(segments.back().name)) {
            segments.back().end = std::min(next, end);
            continue;
        }
        segments.back().end = start;
        segments.push_back({phones[i].name, phones[i].wordEnd, start, std::min(next, end)});
    }
    const size_t last = segments.back().end;
    if (isPause(segments.back().name)) segments.back().end += edge;
    else segments.push_back({"#", false, last, last + edge});
    for (size_t i = 1; i < segments.size(); ++i) {
        if (!isPause(segments[i].name) || isPause(segments[i - 1].name)) continue;
        const size_t lead = std::min(grid.pauseLead, (segments[i].end - segments[i].start) / 2 / grid.step * grid.step);
        segments[i - 1].end += lead;
        segments[i].start += lead;
    }
    return segments;
}

// A cut moved onto the period mark near it, on the grid at or before the
// mark, where it stays between its neighbours; else where it was.
size_t cutAt(const std::vector<size_t>& marks, size_t cut, size_t before, size_t after, const Grid& grid,
             size_t reach) {
    const size_t mark = nearestMark(marks, cut, reach);
    const size_t moved = mark / grid.step * grid.step;
    return moved > before && moved < after ? moved : cut;
}

// The cuts inside and between sounds moved to where periods start; a pause's
// edges stay, for its start waits until the sound before it has died away.
std::vector<size_t> cutAtPeriods(std::vector<Segment>& segments, std::vector<size_t>& middles,
                                 const std::vector<int16_t>& samples, const Grid& grid, const VoiceProfile& profile) {
    std::vector<size_t> marks = periodMarks(samples, profile.rate, profile.pitch);
    const auto reach = static_cast<size_t>(profile.rate / profile.pitch.lowest / 2);
    for (size_t i = 0; i < segments.size(); ++i) {
        if (isPause(segments[i].name)) continue;
        if (i > 0 && !isPause(segments[i - 1].name)) {
            const size_t start = cutAt(marks, segments[i].start, middles[i - 1], middles[i], grid, reach);
            segments[i - 1].end = segments[i].start = start;
        }
        middles[i] = cutAt(marks, middles[i], segments[i].start, segments[i].end, grid, reach);
    }
    return marks;
}

// The pitch of the periods marked within [from, to), 0 with fewer than
// kLeastMarkedPeriods of them.
uint32_t pitchOfMarks(const std::vector<size_t>& marks, size_t from, size_t to, uint32_t rate) {
    const auto first = std::lower_bound(marks.begin(), marks.end(), from);
    const auto end = std::lower_bound(first, marks.end(), to);
    const auto periods = static_cast<size_t>(end - first) - (end > first ? 1 : 0);
    if (periods < kLeastMarkedPeriods) return 0;
    return static_cast<uint32_t>(std::lround(double(rate) * double(periods) / double(*(end - 1) - *first)));
}

// The pitch of the window around [from, to) of samples.
uint32_t pitchAround(const std::vector<int16_t>& samples, const Grid& grid, uint32_t rate, size_t from, size_t to,
                     PitchRange range) {
    const size_t centre = (from + to) / 2;
    const size_t first = centre > grid.pitchWindow / 2 ? centre - grid.pitchWindow / 2 : 0;
    const size_t last = std::min(samples.size(), first + grid.pitchWindow);
    return estimatePitch(std::span<const int16_t>(samples).subspan(first, last - first), rate, range);
}

uint32_t medianPitch(const VoiceDatabase& database) {
    std::vector<uint32_t> pitches;
    for (const VoiceUnit& unit : database.units)
        for (const Demiphone& d : unit.halves)
            if (d.pitch) pitches.push_back(d.pitch);
    if (pitches.empty()) return 0;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

std::string fileName(const VoiceProfile& profile, const char* nameTemplate, char coding) {
    char name[256];
    const char codingText[2] = {coding, 0};
    return SNVFormatVoiceFileName(name, sizeof name, nameTemplate, profile.name, profile.rate, codingText);
}

}  // namespace

bool addRecording(VoiceDatabase& database, const Recording& recording, const TabellaFonemi& castilian) {
    std::vector<NamedPhone> phones;
    if (!namePhones(recording, castilian, &phones)) return false;
    const double ratio = double(database.profile.rate) / recording.rate;
    addNamedRecording(database, resample(recording.samples, recording.rate, database.profile.rate), phones, ratio,
                      castilian);
    return true;
}

void addNamedRecording(VoiceDatabase& database, std::span<const int16_t> signal, const std::vector<NamedPhone>& phones,
                       double ratio, const TabellaFonemi& table) {
    const Grid grid(database.profile.rate);
    std::vector<Segment> segments = segmentsOf(phones, grid, ratio, signal.size());
    std::vector<int16_t> unitSamples(grid.edgePause, 0);
    unitSamples.insert(unitSamples.end(), signal.begin(), signal.begin() + (segments.back().end - 2 * grid.edgePause));
    unitSamples.resize(segments.back().end, 0);

    std::vector<size_t> middles;
    for (const Segment& s : segments)
        middles.push_back(std::clamp(grid.onGrid((s.start + s.end) / 2.0), s.start, s.end));
    std::vector<size_t> marks;
    if (database.profile.cutsAtPeriods) marks = cutAtPeriods(segments, middles, unitSamples, grid, database.profile);
    // Every corpus item is a whole sentence: the pause after it is the one
    // that the engine writes after a sentence's last phrase, a phoneme of its
    // own that only such units can give. (Named so only now, it keeps its
    // start where the sound before it has died away, as every pause does.)
    segments.back().name = SNVPhonemeName(&table, FON_CODE_FINAL_PAUSE);

    const size_t offset = database.samples.size();
    VoiceUnit unit;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        const bool unvoiced = isUnvoiced(table, s.name);
        const size_t middle = middles[i];
        unit.names.push_back(s.name);
        unit.wordEnds.push_back(s.wordEnd);
        for (auto [from, to] : {std::pair{s.start, middle}, std::pair{middle, s.end}}) {
            uint32_t pitch = unvoiced ? 0 : pitchOfMarks(marks, from, to, database.profile.rate);
            if (!unvoiced && !pitch)
                pitch = pitchAround(unitSamples, grid, database.profile.rate, from, to, database.profile.pitch);
            unit.halves.push_back({grid.hundredths(offset + from), grid.hundredths(to - from), pitch});
        }
    }
    database.units.push_back(std::move(unit));
    database.samples.insert(database.samples.end(), unitSamples.begin(), unitSamples.end());
}

void settlePitch(VoiceDatabase& database) {
    const uint32_t median = medianPitch(database);
    if (!median) return;
    const Grid grid(database.profile.rate);
    const PitchRange nearMedian{median / 1.5, median * 1.5};
    for (VoiceUnit& unit : database.units) {
        for (Demiphone& d : unit.halves) {
            if (d.pitch && (d.pitch < nearMedian.lowest || d.pitch > nearMedian.highest)) {
                d.pitch = pitchAround(database.samples, grid, database.profile.rate, grid.sampleOf(d.start),
                                      grid.sampleOf(d.start + d.duration), nearMedian);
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
    const VoiceProfile& profile = database.profile;
    // A database without voiced speech keeps the engine's default baseline.
    uint32_t median = medianPitch(database);
    if (!median) median = 100;
    // The engine's pitch lies within 50 to 500 Hz.
    const uint32_t low = std::max<uint32_t>(50, median * 7 / 10);
    const uint32_t high = std::min<uint32_t>(500, median * 2);
    const std::string baseline = std::to_string(low) + "," + std::to_string(median) + "," + std::to_string(high);
    const std::string name = profile.name;
    return "; " + name + ", a " + profile.subLanguage + " voice for listening, written by voicebuild from " +
           profile.source +
           ".\n"
           "\"include\" = \"*Spanish.lde\"\n"
           "\"SubLanguage\" = \"" +
           profile.subLanguage +
           "\"\n"
           "\"Gender\" = \"" +
           profile.gender +
           "\"\n"
           "\"WinLangid\" = \"" +
           profile.winLangid +
           "\"\n"
           "\"Description\" = \"" +
           name + ", " + profile.description +
           "\"\n"
           "\"Baseline\" = \"" +
           baseline +
           "\"\n"
           "\"Speed\" = \"64,128,256\"\n" +
           (profile.algorithm ? "\"Algorithm\" = \"" + std::string(profile.algorithm) + "\"\n" : std::string()) +
           "\"SignalDescriptor[0]\" = \"" + name + "\"\n" + voicefiles::spanishLexiconLines();
}

bool writeVoice(const std::filesystem::path& folder, const VoiceDatabase& database) {
    const std::string name = database.profile.name;
    if (!voicefiles::writeFile(folder / voicefiles::kSpanishLanguageFile, voicefiles::kSpanishLanguageDescriptor) ||
        !voicefiles::writeSpanishLexicons(folder) ||
        !voicefiles::writeFile(folder / (name + ".vde"), descriptorText(database)) ||
        !voicefiles::writeFile(folder / (name + ".sde"), unitIndexText(database)))
        return false;
    const std::string nameTemplate = name + "%f%c%b.bin";
    for (char coding : kCodings) {
        if (!voicefiles::writeFile(folder / fileName(database.profile, nameTemplate.c_str(), coding),
                                   voicefiles::encodeSamples(database.samples, coding)))
            return false;
    }
    return true;
}

}  // namespace voicebuild
