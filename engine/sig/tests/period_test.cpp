// Pitch marks, period plans and sample ranges of the waveform step.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "sig/period_plan.h"
#include "sig/pitch_marks.h"
#include "sig/sample_fetch.h"
#include "signal_support.h"

namespace {

// At this rate a millisecond is 16 samples and a period at 100 Hz is 160, the spacing used in most
// of the cases below.
constexpr uint32_t kRate = 16000;

// The marks are sample offsets, not pointers, so the samples may be a temporary that is gone after
// the call.
SigPitchMarks marksOf(const std::vector<int16_t>& s, bool voiced, uint32_t meanPitch) {
    SigPitchMarks m;
    sig::findPitchMarks(s.data(), static_cast<uint32_t>(s.size()), kRate, voiced, meanPitch, m);
    return m;
}

TEST(SigPitchMarks, AHundredHertzToneIsMarkedEveryPeriod) {
    const std::vector<int16_t> s = sigtest::tone(100, kRate, 4800);
    // The marks must come out the same whether the mean pitch is given or left at 0. The 4800
    // samples hold 30 periods, of which at least 25 have to be marked.
    for (uint32_t mean : {0u, 100u}) {
        const SigPitchMarks m = marksOf(s, true, mean);
        ASSERT_GE(m.count, 25u) << mean;
        // Starting at 2 leaves out the gap between the first two marks, so only the regular
        // spacing after it is checked.
        for (uint32_t n = 2; n < m.count; ++n) EXPECT_NEAR(m.at[n] - m.at[n - 1], 160, 2) << mean << " mark " << n;
    }
    EXPECT_EQ(sig::estimatePeriod(s.data(), static_cast<uint32_t>(s.size())), 160u);
}

TEST(SigPitchMarks, SilenceBeforeTheVoiceDividesByNothing) {
    std::vector<int16_t> s(800, 0);
    const std::vector<int16_t> voice = sigtest::tone(100, kRate, 3200);
    s.insert(s.end(), voice.begin(), voice.end());
    // The 800 silent samples are followed by 20 periods of tone. Only the last gap is checked,
    // where the marks must have settled on the tone whatever was done in the silence.
    const SigPitchMarks m = marksOf(s, true, 100);
    ASSERT_GE(m.count, 20u);
    EXPECT_NEAR(m.at[m.count - 1] - m.at[m.count - 2], 160, 2);
    // With neither a mean pitch nor a signal to measure, marking still has to come to an end: 1600
    // samples hold 10 whole periods of 150.
    const SigPitchMarks silent = marksOf(std::vector<int16_t>(1600, 0), true, 0);
    EXPECT_EQ(silent.count, 10u) << "a period of 150 without crossings";
}

// 8 ms are 128 samples, so 560 samples take marks at 0, 128, 256, 384 and 512. Three seconds would
// need 375 marks, and there the count must stop at SIG_MAX_PITCH_MARKS, the limit of what the
// record holds.
TEST(SigPitchMarks, UnvoicedUnitsAreMarkedEvery8Ms) {
    const SigPitchMarks m = marksOf(std::vector<int16_t>(560, 1), false, 0);
    ASSERT_EQ(m.count, 5u);
    for (uint32_t n = 0; n < m.count; ++n) EXPECT_EQ(m.at[n], 128 * n);
    std::vector<int16_t> many(kRate * 3, 1);
    EXPECT_EQ(marksOf(many, false, 0).count, SIG_MAX_PITCH_MARKS);
}

// Marks spacing apart from the unit's start, the unit ending tail samples
// after the last.
SigPitchMarks evenMarks(uint32_t count, uint32_t spacing, uint32_t tail = 0) {
    SigPitchMarks m;
    // The record's own count serves as the loop counter, so it is right when the loop ends.
    for (m.count = 0; m.count < count; ++m.count) m.at[m.count] = m.count * spacing;
    // At least one mark is needed here, because the unit's end is measured from the last one.
    m.end = m.at[count - 1] + tail;
    return m;
}

// Duration and pitch depend on the algorithm: for CAT_SEQUENS they are milliseconds and hertz, for
// CAT_SCALING percentages of the recording. Fields not set here stay zero, among them meanPitch,
// so a unit has no recorded pitch unless withRecordedPitch adds it.
CatUnitType unitOf(uint8_t algorithm, char voicing, uint32_t duration, uint32_t startPitch, uint32_t endPitch) {
    CatUnitType u{};
    u.kind = 1;
    u.algorithm = algorithm;
    u.voicing = voicing;
    u.duration = duration;
    u.startPitch = startPitch;
    u.endPitch = endPitch;
    return u;
}

// Works on its own copy of the unit, so it can be wrapped round unitOf inside a table of cases.
CatUnitType withRecordedPitch(CatUnitType u, uint32_t pitch) {
    u.meanPitch = pitch;
    return u;
}

// Ten marks 160 apart enclose 9 source periods, or 1440 samples. An octave up, each output period
// is 80 samples, so SCALING needs 1440 / 80 = 18. What follows the last mark is treated
// differently: SCALING counts a piece of 100 samples as a source of its own, while SEQUENS takes
// it only if it makes a whole period of the recorded pitch. A plan that is off has no periods at
// all.
TEST(SigPeriodPlan, PeriodsForEachAlgorithm) {
    struct Case {
        const char* what;
        CatUnitType unit;
        SigPitchMarks marks;
        bool on;
        uint32_t periods;
        uint32_t sources;
    } const cases[] = {
        {"SEQUENS 100 ms at 100 Hz", unitOf(CAT_SEQUENS, '0', 100, 100, 100), evenMarks(10, 160), true, 10, 9},
        // 15 periods by the pitches at its ends, but as its pitch rises its
        // periods shorten: two more fill its 100 ms.
        {"SEQUENS rising 100 to 300 Hz", unitOf(CAT_SEQUENS, '0', 100, 100, 300), evenMarks(10, 160), true, 17, 9},
        {"SEQUENS without pitch: 100-sample periods", unitOf(CAT_SEQUENS, '0', 100, 0, 0), evenMarks(10, 160), true, 16,
         9},
        // 35 ms unvoiced, 5 marks 128 apart: about 35 ms of 128-sample periods, not one.
        {"SEQUENS unvoiced", unitOf(CAT_SEQUENS, 'u', 35, 100, 100), evenMarks(5, 128), true, 4, 4},
        {"SEQUENS keeps a whole period after the last mark",
         withRecordedPitch(unitOf(CAT_SEQUENS, '0', 100, 100, 100), 100), evenMarks(9, 160, 160), true, 10, 9},
        {"SEQUENS leaves a piece of a period after the last mark",
         withRecordedPitch(unitOf(CAT_SEQUENS, '0', 100, 100, 100), 100), evenMarks(9, 160, 100), true, 10, 8},
        {"SEQUENS one period long", withRecordedPitch(unitOf(CAT_SEQUENS, '0', 50, 100, 100), 100),
         evenMarks(1, 0, 160), true, 5, 1},
        {"SCALING voiced at 100 %", unitOf(CAT_SCALING, '0', 100, 100, 100), evenMarks(10, 160), true, 9, 9},
        {"SCALING at pitch 0 counts as 100 %", unitOf(CAT_SCALING, '0', 100, 0, 0), evenMarks(10, 160), true, 9, 9},
        {"SCALING an octave up", unitOf(CAT_SCALING, '0', 100, 200, 200), evenMarks(10, 160), true, 18, 9},
        {"SCALING half as long", unitOf(CAT_SCALING, '0', 50, 100, 100), evenMarks(11, 160), true, 5, 10},
        {"SCALING with a piece after the last mark", unitOf(CAT_SCALING, '0', 100, 100, 100), evenMarks(10, 160, 100),
         true, 10, 10},
        {"SCALING with two periods after the last mark", unitOf(CAT_SCALING, '0', 100, 100, 100),
         evenMarks(10, 160, 290), true, 11, 11},
        {"SCALING unvoiced half as long", unitOf(CAT_SCALING, 'u', 50, 100, 100), evenMarks(9, 128), true, 4, 8},
        {"SCALING unvoiced an octave up", unitOf(CAT_SCALING, 'u', 100, 200, 200), evenMarks(9, 128), true, 8, 8},
        {"SCALING at least one", unitOf(CAT_SCALING, 'u', 1, 100, 100), evenMarks(3, 128), true, 1, 2},
        {"SCALING with one mark is one period", unitOf(CAT_SCALING, '0', 100, 100, 100), evenMarks(1, 0, 90), true, 1,
         1},
        {"COPIA", unitOf(CAT_COPIA, '0', 100, 100, 100), evenMarks(10, 160), false, 0, 0},
        {"SEQUENS with one mark and no pitch", unitOf(CAT_SEQUENS, '0', 100, 100, 100), evenMarks(1, 0, 160), false, 0,
         0},
    };
    // The description goes with each check, since the three expectations fail separately and the
    // numbers alone don't tell which case they belong to.
    for (const Case& c : cases) {
        const SigPeriodPlan plan = sig::planPeriods(c.unit, c.marks, kRate);
        EXPECT_EQ(plan.on, c.on) << c.what;
        EXPECT_EQ(plan.periods, c.periods) << c.what;
        EXPECT_EQ(plan.sourcePeriods, c.sources) << c.what;
    }
}

// The output lengths of a plan's periods, and the source samples they take.
struct Rebuilt {
    // The output lengths of all periods added up, without synthesizing anything.
    uint32_t samples = 0;
    std::vector<uint32_t> sources;  // per source period, how often it is taken
};

// Walks through the plan period by period, as synthesis would. The carried count is in samples:
// above zero the units before made too many, below zero too few.
Rebuilt rebuild(const CatUnitType& unit, const SigPitchMarks& marks, int64_t carried = 0) {
    const SigPeriodPlan plan = sig::planPeriods(unit, marks, kRate, carried);
    Rebuilt r;
    r.sources.assign(plan.sourcePeriods, 0);
    uint32_t end = 0;
    for (uint32_t j = 0; j < plan.periods; ++j) {
        const sig::PeriodChoice p = sig::choosePeriod(unit, marks, plan, j, kRate);
        r.samples += p.outputLength;
        // at() throws if a period names a source outside the plan, so a wrong index fails the test
        // instead of writing past the vector.
        ++r.sources.at(p.source);
        end = std::max(end, p.sourceStart + p.sourceLength);
    }
    // Only SCALING has to use the recording to its end; SEQUENS may leave a piece of a period
    // after the last mark.
    if (unit.algorithm == CAT_SCALING) {
        EXPECT_EQ(end, marks.end) << "the last source period ends where the unit ends";
    }
    return r;
}

// Marks 150 to 180 samples apart, as a voice's are, from a unit's start cut
// in the middle of a period (its first piece 70 samples long).
SigPitchMarks unevenMarks(uint32_t tail) {
    // The ten spacings add up to 1558, so there are 11 marks, the first at 0 and the last at 1558,
    // and the unit ends tail samples later.
    const uint32_t spacing[] = {70, 172, 158, 181, 150, 166, 177, 155, 169, 160};
    SigPitchMarks m;
    m.count = 1;
    for (uint32_t s : spacing) {
        m.at[m.count] = m.at[m.count - 1] + s;
        ++m.count;
    }
    m.end = m.at[m.count - 1] + tail;
    return m;
}

TEST(SigPeriodPlan, ScalingRebuildsTheWholeUnitToItsDurationAtAnyPitch) {
    // The tails cover a unit that ends on its last mark, a short piece, nearly a whole period and
    // nearly two.
    for (uint32_t tail : {0u, 40u, 150u, 290u}) {
        const SigPitchMarks marks = unevenMarks(tail);
        const double length = marks.end;
        struct Case {
            uint32_t duration, pitch;
        } const cases[] = {{100, 100}, {150, 100}, {100, 150}, {100, 70}, {70, 130}, {200, 50}};
        for (const Case& c : cases) {
            const std::string what =
                std::to_string(c.duration) + " % at " + std::to_string(c.pitch) + " %, tail " + std::to_string(tail);
            const Rebuilt r = rebuild(unitOf(CAT_SCALING, '0', c.duration, c.pitch, c.pitch), marks);
            // Only whole periods can be repeated or left out, so the length may miss its goal by
            // about half of one. Half of the longest period is 90 samples, and a lower pitch
            // stretches it: at 50 % the margin is 180.
            const double halfPeriod = 90.0 * 100 / std::min(c.pitch, 100u);  // of the output
            EXPECT_NEAR(r.samples, length * c.duration / 100, halfPeriod) << what;
            if (c.duration == 100 && c.pitch == 100) {
                // Without any change the margin doesn't apply, and the length has to match to the
                // sample.
                EXPECT_EQ(r.samples, marks.end) << what << ": exactly as recorded";
            }
            // Repeating or skipping periods must not cost the unit its edges, since those are
            // where it meets its neighbours.
            EXPECT_GE(r.sources.front(), 1u) << what << ": the first piece is kept";
            EXPECT_GE(r.sources.back(), 1u) << what << ": the last piece is kept";
        }
        // Unvoiced sound has no pitch to raise, so 180 % must not shorten its periods, nor its
        // total.
        const Rebuilt unvoiced = rebuild(unitOf(CAT_SCALING, 'u', 100, 180, 180), marks);
        EXPECT_EQ(unvoiced.samples, marks.end) << "an unvoiced unit keeps its length at any pitch";
    }
}

TEST(SigPeriodPlan, ARebuiltUnitMakesUpWhatTheUnitsBeforeItMissed) {
    // 11 marks 160 apart span 1600 samples. That is 100 % of the recording for SCALING and 100 ms
    // for SEQUENS, so one unit with duration 100 fits both.
    const SigPitchMarks marks = evenMarks(11, 160);
    for (uint8_t algorithm : {CAT_SCALING, CAT_SEQUENS}) {
        const CatUnitType unit = unitOf(algorithm, '0', 100, 100, 100);
        EXPECT_EQ(rebuild(unit, marks).samples, 1600u) << int{algorithm};
        EXPECT_EQ(rebuild(unit, marks, 160).samples, 1440u) << "the units before made a period too much";
        EXPECT_EQ(rebuild(unit, marks, -320).samples, 1920u) << "they made two periods too few";
        // However large the carried error, one unit corrects at most two periods of it: 1600 - 320
        // leaves 1280 samples. This keeps a unit from vanishing to make up for the ones before.
        EXPECT_EQ(rebuild(unit, marks, 100000).samples, 1600u - 2 * 160) << "never more than two periods";
    }
}

TEST(SigPeriodPlan, AnUnvoicedSequensUnitKeepsItsDuration) {
    const CatUnitType unit = unitOf(CAT_SEQUENS, 'u', 35, 100, 100);
    const SigPitchMarks marks = evenMarks(5, 128);
    const SigPeriodPlan plan = sig::planPeriods(unit, marks, kRate);
    uint32_t samples = 0;
    for (uint32_t j = 0; j < plan.periods; ++j) samples += sig::choosePeriod(unit, marks, plan, j, kRate).outputLength;
    // 35 ms are 560 samples, which is no multiple of 128, so the sum may be off by up to one
    // period.
    EXPECT_NEAR(samples, 35 * 16, 128);
}

TEST(SigPeriodPlan, EachPeriodsSourceAndLength) {
    // Stands for the last period of the plan, whose number is known only once the plan has been
    // made.
    constexpr uint32_t kLast = UINT32_MAX;
    struct Case {
        CatUnitType unit;
        uint32_t j;
        uint32_t source, sourceLength, outputLength;
    } const cases[] = {
        {unitOf(CAT_SEQUENS, '0', 100, 100, 200), 0, 0, 160, 160},
        {unitOf(CAT_SEQUENS, '0', 100, 100, 200), kLast, 8, 160, 80},
        {unitOf(CAT_SEQUENS, '0', 100, 10, 10), 0, 0, 160, 400},  // at most 25 ms
        {unitOf(CAT_SCALING, '0', 100, 200, 200), 17, 8, 160, 80},
        {unitOf(CAT_SCALING, '0', 100, 50, 50), 0, 0, 160, 320},
        {unitOf(CAT_SEQUENS, 'u', 100, 300, 300), 3, 3, 160, 160},
    };
    // All cases share the same marks, so the expected lengths follow from the pitch alone. SEQUENS
    // ending at 200 Hz gives 16000 / 200 = 80 samples; at 10 Hz it would be 1600, but 400 is the
    // limit. SCALING at 50 % turns 160 into 320, and the unvoiced unit stays at 160 in spite of
    // its 300 Hz.
    const SigPitchMarks marks = evenMarks(10, 160);
    for (const Case& c : cases) {
        const SigPeriodPlan plan = sig::planPeriods(c.unit, marks, kRate);
        const sig::PeriodChoice p =
            sig::choosePeriod(c.unit, marks, plan, c.j == kLast ? plan.periods - 1 : c.j, kRate);
        EXPECT_EQ(p.source, c.source) << c.j;
        EXPECT_EQ(p.sourceLength, c.sourceLength) << c.j;
        EXPECT_EQ(p.outputLength, c.outputLength) << c.j;
    }
}

// Start and end count hundredths of a millisecond: 10000 is 100 ms, or 1600 samples at 16000 Hz.
// The result is cut down to a whole sample, so 12345 at 22050 Hz is 2722.07 and gives 2722. An end
// of 0, of 0xFFFFFFFF or before the start means the end of the samples.
TEST(SigSampleRange, EndsAndClamping) {
    struct Case {
        const char* what;
        uint32_t start, end, rate, length;
        uint32_t first, last;
    } const cases[] = {
        {"to the end", 10000, 0xFFFFFFFFu, 16000, 8000, 1600, 8000},
        {"an insert's end before its start plays to the end", 50000, 49999, 16000, 16000, 8000, 16000},
        {"end 0 is the whole length", 0, 0, 16000, 500, 0, 500},
        {"clamped to the length", 20000, 90000, 8000, 1000, 1000, 1000},
        {"a range", 1000, 3000, 16000, 8000, 160, 480},
        // 100 s at 11025 Hz: rate / 1000 would lose 2500 samples.
        {"11025 Hz without drift", 10000000, 0xFFFFFFFFu, 11025, 2000000, 1102500, 2000000},
        {"22050 Hz", 12345, 0xFFFFFFFFu, 22050, 100000, 2722, 100000},
    };
    for (const Case& c : cases) {
        // 10000000 times 11025 doesn't fit in 32 bits, so the case at 11025 Hz also catches a
        // conversion that multiplies in too narrow a type.
        const sig::SampleRange r = sig::sampleRange(c.start, c.end, c.rate, c.length);
        EXPECT_EQ(r.start, c.first) << c.what;
        EXPECT_EQ(r.end, c.last) << c.what;
    }
}

}  // namespace
