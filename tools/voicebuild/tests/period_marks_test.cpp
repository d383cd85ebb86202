// Period marks on pulse trains whose periods the test knows: each pulse rings
// like a vowel's formants, so that a period has several rising crossings and
// only the one at the pulse's onset is its start.
#include "period_marks.h"
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include "dialects.h"
#include "recorded.h"
#include "tables.h"

namespace {

struct Train {
    std::vector<int16_t> samples;
    std::vector<size_t> onsets;  // where each pulse starts
};

// Silence, pulses from pitch `from` gliding to `to` over `seconds`, silence.
Train pulseTrain(uint32_t rate, double from, double to, double seconds) {
    const size_t lead = rate / 20;
    Train train{std::vector<int16_t>(lead + static_cast<size_t>(rate * seconds) + lead), {}};
    const double end = lead + rate * seconds;
    for (double at = lead; at < end;) {
        const auto onset = static_cast<size_t>(std::lround(at));
        train.onsets.push_back(onset);
        const double pitch = from + (to - from) * (at - lead) / (rate * seconds);
        const auto period = static_cast<size_t>(std::lround(rate / pitch));
        for (size_t k = 0; k < period && onset + k < train.samples.size(); ++k) {
            const double t = double(k) / rate;
            const double ring = std::exp(-t * 400) * std::sin(2 * std::numbers::pi * 700 * t) +
                                0.6 * std::exp(-t * 900) * std::sin(2 * std::numbers::pi * 1900 * t);
            train.samples[onset + k] = static_cast<int16_t>(9000 * ring);
        }
        at += rate / pitch;
    }
    return train;
}

struct MarksCase {
    const char* name;
    uint32_t rate;
    double from, to;  // pitch in Hz
};

class PeriodMarksTest : public testing::TestWithParam<MarksCase> {};

// Every pulse but those at the stretch's very edges gets one mark, at its
// onset, and no mark falls between pulses.
TEST_P(PeriodMarksTest, OneMarkAPeriodAtThePulsesOnset) {
    const MarksCase& c = GetParam();
    const Train train = pulseTrain(c.rate, c.from, c.to, 0.4);
    const std::vector<size_t> marks = voicebuild::periodMarks(train.samples, c.rate, {120, 450});
    ASSERT_GE(marks.size(), train.onsets.size() * 8 / 10);
    size_t onset = 0;
    for (size_t mark : marks) {
        if (mark > train.onsets.back() + 2) break;  // the last pulse's ring, with no pulse after it
        while (onset + 1 < train.onsets.size() && train.onsets[onset + 1] <= mark + 2) ++onset;
        EXPECT_LE(mark - std::min(mark, train.onsets[onset]), 2u) << "mark at " << mark;
        EXPECT_LE(train.onsets[onset] - std::min(train.onsets[onset], mark), 2u) << "mark at " << mark;
    }
    for (size_t m = 1; m < marks.size(); ++m) EXPECT_GT(marks[m], marks[m - 1] + c.rate / 450) << "a mark twice";
}

INSTANTIATE_TEST_SUITE_P(Pitches, PeriodMarksTest,
                         testing::Values(MarksCase{"Low8k", 8000, 140, 140}, MarksCase{"High8k", 8000, 300, 300},
                                         MarksCase{"Falling8k", 8000, 260, 170},
                                         MarksCase{"Rising16k", 16000, 180, 280}),
                         [](const testing::TestParamInfo<MarksCase>& param) { return std::string(param.param.name); });

// A voiced stretch's cuts move to the pulse onsets near them, on the
// quarter-millisecond grid; a pause's edges and a voice without period
// cuts keep theirs, and the halves take the pitch of their marked periods.
TEST(PeriodMarksEdgeTest, CutsInsideAVoicedStretchLandOnPulseOnsets) {
    const Train train = pulseTrain(8000, 200, 200, 0.4);  // onsets 400, 440, ...
    const std::vector<voicebuild::NamedPhone> phones = {
        {"#", 0, false}, {"l", 500, false}, {"a", 1770, true}, {"#", 3700, false}};
    const TabellaFonemi& mexican = *SpanishDialectPhonemes(SPANISH_MEXICAN);
    for (bool cuts : {true, false}) {
        SCOPED_TRACE(cuts);
        voicebuild::VoiceDatabase database;
        database.profile = voicebuild::kElena;
        database.profile.cutsAtPeriods = cuts;
        voicebuild::addNamedRecording(database, train.samples, phones, 1.0, mexican);
        const std::vector<voicebuild::Demiphone>& halves = database.units.at(0).halves;
        ASSERT_EQ(halves.size(), 8u);
        const size_t edge = 320;  // the unit's own pause in front, 40 ms
        auto sampleOf = [&](size_t h) { return size_t(halves[h].start) / 25 * 2 - edge; };
        EXPECT_EQ(sampleOf(2), 500u) << "the cut after a pause stays";
        for (size_t h : {3, 4, 5}) {
            const size_t onset = 400 + (sampleOf(h) - 400 + 20) / 40 * 40;
            if (cuts) EXPECT_LE(std::max(onset, sampleOf(h)) - std::min(onset, sampleOf(h)), 1u) << h;
            else EXPECT_GE(std::max(onset, sampleOf(h)) - std::min(onset, sampleOf(h)), 8u) << h;
        }
        EXPECT_EQ(sampleOf(6), 3700u + 64) << "the pause starts where it did, 8 ms late";
        for (size_t h = 2; h < 6; ++h) EXPECT_NEAR(halves[h].pitch, 200, 6) << h;
    }
}

TEST(PeriodMarksEdgeTest, NoMarksInSilenceOrNoise) {
    EXPECT_TRUE(voicebuild::periodMarks(std::vector<int16_t>(4000), 8000, {120, 450}).empty());
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> sample(-4000, 4000);
    std::vector<int16_t> noise(4000);
    for (int16_t& s : noise) s = static_cast<int16_t>(sample(generator));
    EXPECT_TRUE(voicebuild::periodMarks(noise, 8000, {120, 450}).empty());
    EXPECT_TRUE(voicebuild::periodMarks({}, 8000, {120, 450}).empty());
}

TEST(PeriodMarksEdgeTest, NearestMarkOnlyWithinReach) {
    const std::vector<size_t> marks = {100, 140, 180};
    struct {
        size_t sample, reach, expected;
    } cases[] = {{118, 20, 100}, {122, 20, 140}, {175, 10, 180}, {60, 20, 60}, {230, 20, 230}, {160, 5, 160}};
    for (const auto& c : cases) EXPECT_EQ(voicebuild::nearestMark(marks, c.sample, c.reach), c.expected) << c.sample;
    EXPECT_EQ(voicebuild::nearestMark({}, 50, 20), 50u);
}

}  // namespace
