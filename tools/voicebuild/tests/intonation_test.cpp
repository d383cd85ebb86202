// The listening voices speak with the intonation that FON plans: over 20
// sentences (statements, yes/no and wh-questions, exclamations, lists) the
// pitch measured on their samples follows the pitch planned for each voiced
// phoneme, a yes/no question ends at least four semitones higher than the
// same words said as a statement, a question with an interrogative word
// ends lower than a yes/no question, and a statement ends lower than it
// starts. The plan comes from
// FON's output, where each phoneme lies in the samples from CAT's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "testsupport/pitch.h"
#include "testsupport/tempdir.h"
#include "voice_reading.h"

namespace {

struct ListeningVoice {
    const char* name;
    uint32_t rate;
    double lowest, highest;  // where its pitch is looked for, in Hz
};

const ListeningVoice kListeningVoices[] = {
    {"Pablo", 16000, 50, 250},
    {RECORDED_VOICE_NAME, 8000, 110, 450},
};

enum class Kind { kStatement, kQuestion, kWhQuestion, kExclamation, kList };

struct Sentence {
    Kind kind;
    const char* text;  // UTF-8, as the source file is
};

// Each yes/no question follows the same words as a statement.
const Sentence kSentences[] = {
    {Kind::kStatement, "Vienes mañana."},
    {Kind::kQuestion, "¿Vienes mañana?"},
    {Kind::kStatement, "Tienes hambre."},
    {Kind::kQuestion, "¿Tienes hambre?"},
    {Kind::kStatement, "Está abierta la tienda."},
    {Kind::kQuestion, "¿Está abierta la tienda?"},
    {Kind::kStatement, "Te gusta la fruta."},
    {Kind::kQuestion, "¿Te gusta la fruta?"},
    {Kind::kStatement, "El museo abre todos los días."},
    {Kind::kQuestion, "¿El museo abre todos los días?"},
    {Kind::kStatement, "El tren sale a las ocho y media."},
    {Kind::kStatement, "Mi hermano vive en Sevilla."},
    {Kind::kWhQuestion, "¿Dónde está la estación?"},
    {Kind::kWhQuestion, "¿Cuándo empieza la película?"},
    {Kind::kWhQuestion, "¿Qué hora es?"},
    {Kind::kExclamation, "¡Qué día tan bonito!"},
    {Kind::kExclamation, "¡Hoy es un gran día!"},
    {Kind::kExclamation, "¡Cuidado con el perro!"},
    {Kind::kList, "Compré pan, leche, huevos y fruta."},
    {Kind::kList, "Tenemos uno, dos, tres y cuatro."},
};

// A phoneme as FON planned it: its name and its pitch where it starts.
struct Planned {
    std::string name;
    double pitch;
};

// FON's lines: name, duration and pitch, separated by tabs.
std::vector<Planned> readPlan(const std::string& text) {
    std::vector<Planned> plan;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        char name[16] = "";
        unsigned duration = 0, pitch = 0;
        if (std::sscanf(line.c_str(), "%15[^\t]\t%u\t%u", name, &duration, &pitch) == 3)
            plan.push_back({name, double(pitch)});
    }
    return plan;
}

// A unit as CAT handed it to SIG: its phoneme, how long it lasts (its
// duration, or for a unit copied as recorded the length of its recording)
// and whether it is voiced.
struct Unit {
    std::string phoneme;
    double ms = 0;
    bool voiced = false;
};

std::vector<Unit> readUnits(const std::string& text) {
    std::vector<Unit> units;
    std::istringstream lines(text);
    std::string line;
    Unit u;
    double start = 0, end = 0;
    unsigned duration = 0;
    while (std::getline(lines, line)) {
        char value[64] = "";
        if (line.rfind("BEGIN", 0) == 0) u = Unit{};
        else if (std::sscanf(line.c_str(), "FONEMA = %63s", value) == 1) u.phoneme = value;
        else if (std::sscanf(line.c_str(), "CONFINI = %lf %lf", &start, &end) == 2) u.ms = 1000 * (end - start);
        else if (std::sscanf(line.c_str(), "DURATA = %u", &duration) == 1 && duration) u.ms = duration;
        else if (std::sscanf(line.c_str(), "TIPOVOC = %63s", value) == 1) u.voiced = value[0] == '0';
        else if (line.rfind("END", 0) == 0) units.push_back(u);
    }
    return units;
}

// A voiced phoneme of a reading: where it lies in the samples, and the mean
// of the pitch planned where it starts and where the next one starts.
struct VoicedPhoneme {
    size_t from, to;
    double planned;
};

// Consecutive units of one phoneme (its two halves; one when the voice
// lacked the other) make one phoneme, found in the plan by its name; the
// phonemes that the voice lacks have no unit and no samples.
std::vector<VoicedPhoneme> voicedPhonemes(const std::vector<Planned>& plan, const std::vector<Unit>& units,
                                          uint32_t rate) {
    std::vector<VoicedPhoneme> phonemes;
    double at = 0;  // ms
    size_t p = 0;
    for (size_t i = 0; i < units.size();) {
        const size_t halves = i + 1 < units.size() && units[i + 1].phoneme == units[i].phoneme ? 2 : 1;
        double ms = 0;
        bool voiced = true;
        for (size_t k = i; k < i + halves; ++k) {
            ms += units[k].ms;
            voiced = voiced && units[k].voiced;
        }
        while (p < plan.size() && plan[p].name != units[i].phoneme) ++p;
        if (p < plan.size() && voiced && ms > 0) {
            const double next = p + 1 < plan.size() ? plan[p + 1].pitch : plan[p].pitch;
            phonemes.push_back({static_cast<size_t>(at * rate / 1000), static_cast<size_t>((at + ms) * rate / 1000),
                                (plan[p].pitch + next) / 2});
        }
        if (p < plan.size()) ++p;
        at += ms;
        i += halves;
    }
    return phonemes;
}

struct Spoken {
    std::vector<int16_t> samples;
    std::vector<VoicedPhoneme> phonemes;
    std::vector<double> track;  // every 10 ms
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The median pitch of the first or the last frames of voiced speech (10 ms
// each): 30 to see where a sentence goes, 10 for its last syllable.
double edgePitch(const std::vector<double>& track, bool last, size_t count = 30) {
    std::vector<double> voiced;
    for (double p : track)
        if (p > 0) voiced.push_back(p);
    const size_t frames = std::min<size_t>(count, voiced.size());
    return last ? median({voiced.end() - static_cast<long>(frames), voiced.end()})
                : median({voiced.begin(), voiced.begin() + static_cast<long>(frames)});
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

class IntonationTest : public testing::TestWithParam<ListeningVoice> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(VOICEBUILD_VOICE) / (std::string(GetParam().name) + ".vde")))
            GTEST_SKIP() << "the listening voice " << GetParam().name << " was not built";
    }
    Spoken speak(const char* text) const {
        const ListeningVoice& v = GetParam();
        const testsupport::TempDir dir;
        voicetest::ReadingControls controls;
        controls.fonTap = dir.file("phonemes.txt");
        controls.catTap = dir.file("units.txt");
        Spoken s;
        s.samples = voicetest::readAloud(VOICEBUILD_VOICE, v.name, v.rate, text, controls).samples;
        s.phonemes = voicedPhonemes(readPlan(dir.read("phonemes.txt")), readUnits(dir.read("units.txt")), v.rate);
        s.track = testsupport::pitchTrack(s.samples, v.rate, v.lowest, v.highest);
        return s;
    }
    // The pitch over a phoneme but its first and last fifth; 0 when it is
    // shorter than three of its periods.
    double measured(const Spoken& s, const VoicedPhoneme& p) const {
        const size_t margin = (p.to - p.from) / 5;
        const size_t length = std::min(p.to, s.samples.size()) - std::min(p.from + margin, p.to) - margin;
        if (p.to > s.samples.size() || length < 3 * GetParam().rate / p.planned) return 0;
        const testsupport::PitchEstimate e = testsupport::estimatePitch(
            s.samples.data() + p.from + margin, length, GetParam().rate, GetParam().lowest, GetParam().highest);
        return e.strength >= 0.5 ? e.hz : 0;
    }
};

TEST_P(IntonationTest, ThePitchOfTheSpeechFollowsThePlan) {
    std::vector<double> planned, heard;
    const double kFourSemitones = std::pow(2.0, 4.0 / 12);
    double statementEnd = 0, questionEnd = 0;
    for (const Sentence& sentence : kSentences) {
        const Spoken s = speak(sentence.text);
        ASSERT_FALSE(s.phonemes.empty()) << sentence.text;
        for (const VoicedPhoneme& p : s.phonemes) {
            if (const double hz = measured(s, p)) {
                planned.push_back(p.planned);
                heard.push_back(hz);
            }
        }
        const double start = edgePitch(s.track, false), end = edgePitch(s.track, true);
        const double lastSyllable = edgePitch(s.track, true, 10);
        if (sentence.kind == Kind::kStatement) {
            EXPECT_LT(end, start) << sentence.text << ": a statement falls";
            statementEnd = lastSyllable;
        }
        if (sentence.kind == Kind::kQuestion) {
            questionEnd = lastSyllable;
            EXPECT_GE(lastSyllable, kFourSemitones * statementEnd)
                << sentence.text << ": a yes/no question ends four semitones above the statement (" << lastSyllable
                << " against " << statementEnd << " Hz)";
        }
        if (sentence.kind == Kind::kWhQuestion) {
            EXPECT_LT(lastSyllable, questionEnd)
                << sentence.text << ": a question with an interrogative word ends below a yes/no question ("
                << lastSyllable << " against " << questionEnd << " Hz)";
        }
    }
    ASSERT_GT(planned.size(), 150u);
    EXPECT_GE(correlation(planned, heard), 0.8) << planned.size() << " voiced phonemes";
}

INSTANTIATE_TEST_SUITE_P(ListeningVoices, IntonationTest, testing::ValuesIn(kListeningVoices),
                         [](const testing::TestParamInfo<ListeningVoice>& voice) {
                             return std::string(voice.param.name);
                         });

}  // namespace
