/*
 * Checks how pitch is laid over a phrase: a rule procedure picks a tone template, the template's
 * anchors set the pitch of a few phonemes, and interpolation fills the phonemes between them by
 * duration. Tags in the text can scale the raises, hold a fixed pitch or draw a contour of their
 * own. The tests drive either the whole path through FonComputePitch or one step on a Phrase from
 * the fixture. Durations must be set before pitch is interpolated, and the monotone pitch and the
 * phrase's percentage persist from one tag to the next.
 */
#include "fon/pitch.h"
#include <gtest/gtest.h>
#include "fon/tone_templates.h"
#include "prosody_fixture.h"
#include "snv/textconv.h"

namespace {

using namespace prosodytest;

// Equal durations make expected values easy to find by hand: a phoneme halfway between two anchors
// gets the mean of their pitches.
constexpr uint16_t kStep = 100;  // ms of every phoneme

// Durations as a language's FonemaLargo2Stretto would preset them.
void presetDurations(Phrase& phrase, uint16_t ms = kStep) {
    for (uint32_t j = 0; j < phrase.count(); ++j) phrase[j].duration = ms;
}

// The expected pitch for a template raise, taken from the 100 that an unraised phoneme has in
// these tests. Negative values lower it.
uint16_t raised(int tenths) { return SNVScaleBySemitones(100, tenths); }

// ---- template choice -----------------------------------------------------------

struct Choice {
    const char* what;
    bool question;
    uint8_t phraseKind, sentenceKind;
    // The position where the template is to start, then the next two stressed vowels, or kNone
    // where there is none. They are handed to the procedure as they stand and need not agree with
    // the phrase built in the test.
    uint32_t i, e, e2;
    uint8_t accent;
    int16_t stresses;
    // An index into the statement or the question table, depending on question.
    int expected;  // -1: no template
};

class DefaultChoice : public testing::TestWithParam<Choice> {};

TEST_P(DefaultChoice, PicksTheTemplateOfItsRules) {
    const Choice& c = GetParam();
    // Stressed vowels at 1, 3, 4 and 10 for the rules that look past e2.
    Phrase phrase({{"t `a t `a `a t t t t t `a #", kSOS}});
    // Starts at a valid template that no row expects. A procedure that leaves the pointer alone
    // then fails, also in the rows where it must clear it to null.
    const FonToneTemplate* chosen = &FonDefaultDicTemplates[1];
    auto procedure = c.question ? FonDefaultConfigTonoInt : FonDefaultConfigTonoDic;
    procedure(&phrase.sentence(), &chosen, c.phraseKind, c.sentenceKind, c.i, c.e, c.e2, c.accent, c.stresses, 0,
              &kTable);
    const FonToneTemplate* table = c.question ? FonDefaultIntTemplates : FonDefaultDicTemplates;
    if (c.expected < 0) {
        EXPECT_EQ(chosen, nullptr) << c.what;
    } else {
        EXPECT_EQ(chosen, &table[c.expected]) << c.what << " chose " << (chosen ? chosen - table : -1);
    }
}

constexpr uint32_t kNone = 0xFFFFFFFF;

// Neighbouring rows differ in one input to pin a threshold. In a statement that has begun, a last
// stress 2 phonemes on gets a template and one 3 on gets none; in a question 1 on does and 2 on
// does not. At the start of a question a stress at 5 counts as late, at 4 as early. Further into a
// statement, 4 stresses give template 29 and 5 give 35. An accent of 4 or 7 selects its own
// template.
INSTANTIATE_TEST_SUITE_P(Rules, DefaultChoice,
                         testing::Values(Choice{"no stress left", false, 3, 0, 0, kNone, kNone, 0, 0, 0},
                                         Choice{"one stress, final, start", false, 3, 0, 0, 2, kNone, 0, 1, 26},
                                         Choice{"one stress, not final, start", false, 0, 0, 0, 2, kNone, 0, 1, 23},
                                         Choice{"one stress, far", false, 3, 0, 4, 7, kNone, 0, 1, -1},
                                         Choice{"one stress, near, final", false, 3, 0, 4, 6, kNone, 0, 1, 38},
                                         Choice{"one stress, near", false, 1, 0, 4, 6, kNone, 0, 1, 30},
                                         Choice{"two stresses, final", false, 3, 0, 0, 2, 5, 0, 2, 33},
                                         Choice{"two stresses, DDE", false, 3, 4, 0, 2, 5, 0, 2, 28},
                                         Choice{"falling accent", false, 3, 0, 0, 2, 5, 7, 3, 35},
                                         Choice{"emphasis", false, 3, 0, 0, 2, 5, 4, 1, 42},
                                         Choice{"later, final, three", false, 3, 0, 2, 3, 5, 0, 3, 35},
                                         Choice{"later, even", false, 0, 0, 2, 3, 5, 0, 4, 29},
                                         Choice{"later, odd", false, 0, 0, 2, 3, 5, 0, 5, 35},
                                         Choice{"yes/no, final, one stress", true, 3, 7, 0, 2, kNone, 0, 1, 2},
                                         Choice{"wh, final, one stress", true, 3, 10, 0, 2, kNone, 0, 1, 3},
                                         Choice{"yes/no, not final, one stress", true, 0, 7, 0, 2, kNone, 0, 1, 4},
                                         Choice{"start, late stress", true, 3, 10, 0, 5, 7, 0, 4, 9},
                                         Choice{"start, late stress, not final", true, 0, 7, 0, 5, 7, 0, 4, 10},
                                         Choice{"start, early stress", true, 3, 7, 0, 4, 7, 0, 3, 6},
                                         Choice{"later, far", true, 3, 7, 5, 7, 9, 0, 2, -1},
                                         Choice{"later, last stress, final", true, 3, 7, 5, 6, kNone, 0, 1, 12},
                                         Choice{"later, last stress, not final", true, 0, 7, 5, 6, kNone, 0, 1, 14},
                                         Choice{"adjacent, third 6 on", true, 3, 7, 3, 3, 4, 0, 3, 22},
                                         Choice{"adjacent, third 6 on, wh", true, 3, 10, 3, 3, 4, 0, 3, 23},
                                         Choice{"adjacent, third 5 on", true, 3, 7, 1, 1, 2, 0, 3, 20},
                                         Choice{"apart 6", true, 3, 7, 1, 1, 7, 0, 2, 18},
                                         Choice{"apart 5", true, 3, 10, 1, 1, 6, 0, 2, 17}));

// ---- placing and interpolating -------------------------------------------------------

TEST(ToneTemplates, StatementAnchorsFromTheStart) {
    // The anchors fall on phonemes 0, 1, 2 and the pause at 4. Phoneme 3 has none and is
    // interpolated, halfway because the durations are equal.
    Phrase phrase({{"p `a t a #", kSOS}});  // final statement, one stressed vowel: template 26
    presetDurations(phrase);
    FonComputePitch(phrase.channel());
    EXPECT_EQ(phrase[0].pitch, 100);
    EXPECT_EQ(phrase[1].pitch, raised(40));
    EXPECT_EQ(phrase[2].pitch, raised(-45));
    EXPECT_EQ(phrase[4].pitch, raised(-40));
    EXPECT_EQ(phrase[3].pitch, phrase[2].pitch + (raised(-40) - raised(-45)) / 2);
    EXPECT_EQ(phrase[5].pitch, 100);  // the end record
}

// The percentage applies to the template's raise before it becomes a frequency, not to the
// finished pitch. Halving -45 gives -22, as the division drops the fraction toward zero.
TEST(ToneTemplates, PitchDeltaHalvesEveryRaise) {
    Phrase phrase({{"p `a t a #", kSOS}});
    presetDurations(phrase);
    phrase.tag(0, "\\PitchDelta=%50");
    FonComputePitch(phrase.channel());
    EXPECT_EQ(phrase[1].pitch, raised(20));
    EXPECT_EQ(phrase[2].pitch, raised(-22));
    EXPECT_EQ(phrase[4].pitch, raised(-20));
}

// The same phonemes as the statement, so the change of sentence kind alone turns the fall at the
// end into a rise.
TEST(ToneTemplates, YesNoQuestionRisesAtTheEnd) {
    SentenceShape shape;
    shape.kind = kYesNo;
    Phrase phrase({{"p `a t a #", kSOS}}, shape);
    presetDurations(phrase);
    FonComputePitch(phrase.channel());
    EXPECT_EQ(phrase[0].pitch, raised(4));
    EXPECT_EQ(phrase[1].pitch, raised(10));  // three before the last
    EXPECT_EQ(phrase[4].pitch, raised(124));
}

TEST(ToneTemplates, AnchorsClampToThePhrase) {
    Phrase phrase({{"p `a t a #", kSOS}});
    presetDurations(phrase);
    fon::ProsodyChannel& ch = phrase.channel();
    int32_t last = FON_NO_STRESS;
    // Each anchor gives a kind, an offset from the phoneme that the kind names and, in the last
    // field, the raise. The first two would land before the phrase and are held at phoneme 0;
    // raised(10) survives there, so the second does not overwrite the first. The third is held at
    // the last phoneme, 4.
    const FonToneTemplate t = fon::toneTemplate({{1, -5, 0, 10}, {7, -3, 0, 20}, {5, 9, 0, 30}});
    EXPECT_EQ(FonPlaceToneTemplate(ch, t, last, 0), 4);
    EXPECT_EQ(phrase[0].pitch, raised(10));  // -5 from 0, and kind 7 below it, both at 0
    EXPECT_EQ(phrase[4].pitch, raised(30));  // 9 past the end
    EXPECT_EQ(last, 4);

    // A skipped anchor returns the starting position unchanged, so the caller can see that no
    // ground was gained.
    int32_t none = 4;
    EXPECT_EQ(FonPlaceToneTemplate(ch, fon::toneTemplate({{12, 0, 0, 10}}), none, 2), 2);  // skipped
}

// Each kind is tried alone from a given start. Kinds 9, 10 and 11 find the first, second and third
// stressed vowel from there, at 3, 5 and 9 when starting at 0. From 6 just one is left, and kind
// 11 falls back to the last phoneme, 10. Kind 15 names nothing and is skipped.
TEST(ToneTemplates, AnchorKindsNameTheirPhonemes) {
    // 0 1 2 3 4 5 6 7 8 9 10
    // t a t `a p `o t e k `a #
    Phrase phrase({{"t a t `a p `o t e k `a #", kSOS}});
    presetDurations(phrase);
    fon::ProsodyChannel& ch = phrase.channel();
    struct Case {
        uint32_t kind;
        int8_t offset;
        uint32_t position;
        int32_t phoneme;  // -1: skipped
    };
    const Case cases[] = {
        {0, 2, 0, 2},  {0, 0, 1, -1},  {1, 0, 1, 1},  {2, 0, 2, -1},  {2, 0, 0, 0},   {3, 0, 3, -1},
        {3, 0, 1, 1},  {5, 0, 4, 10},  {6, 0, 4, 9},  {6, 0, 10, 10}, {7, 0, 6, 9},   {8, 0, 0, 1},
        {8, 0, 2, -1}, {9, 0, 0, 3},   {9, 2, 0, -1}, {10, 0, 0, 5},  {11, 0, 0, 9},  {11, 0, 6, 10},
        {12, 0, 0, 1}, {12, 0, 2, -1}, {13, 0, 0, 1}, {14, 0, 4, 7},  {15, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // Clears the pitches up to and including the end record, so that a value left by an
        // earlier case cannot pass for this one's.
        for (uint32_t j = 0; j <= phrase.count(); ++j) phrase[j].pitch = 0;
        int32_t last = FON_NO_STRESS;
        const FonToneTemplate t = fon::toneTemplate({{c.kind, c.offset, 0, 50}});
        int32_t placed = FonPlaceToneTemplate(ch, t, last, c.position);
        // For a skipped anchor both outputs matter: the position is returned as it came in and the
        // last stress remains unset.
        if (c.phoneme < 0) {
            EXPECT_EQ(placed, static_cast<int32_t>(c.position)) << "kind " << c.kind << " at " << c.position;
            EXPECT_EQ(last, FON_NO_STRESS) << "kind " << c.kind;
        } else {
            EXPECT_EQ(placed, c.phoneme) << "kind " << c.kind << " at " << c.position;
            EXPECT_EQ(phrase[c.phoneme].pitch, raised(50)) << "kind " << c.kind;
        }
    }
}

// Phoneme 1 lies 400 of 800 ms along, so it gets 100 + 400 * 400 / 800 = 300. The product needs
// more than 16 bits. A stretch without any duration takes the start pitch instead of dividing by
// zero, and an end beyond the phrase must not write to the end record at 7.
TEST(Interpolation, FollowsTheDurationsWithoutOverflow) {
    Phrase phrase({{"t a t a t a #", kSOS}});
    presetDurations(phrase, 400);  // 100 x 800 ms overflows 16 bits
    phrase[0].pitch = 100;
    FonInterpolatePitch(phrase.sentence(), 0, 2, 100, 500);  // 400 Hz apart
    EXPECT_EQ(phrase[1].pitch, 300);
    phrase[2].pitch = 500;
    phrase[2].duration = 0;
    phrase[3].duration = 0;
    FonInterpolatePitch(phrase.sentence(), 2, 4, 500, 100);  // no time passes: all at the start
    EXPECT_EQ(phrase[3].pitch, 500);
    FonInterpolatePitch(phrase.sentence(), 0, 60, 100, 500);  // never past the phrase
    EXPECT_EQ(phrase[7].pitch, 0);
}

// The tag at 0 holds phonemes 0 to 3 at 120; the bare tag at 4 sets the held pitch back to 0,
// which means off, and the templates take over.
TEST(Monotonic, HoldsUntilSwitchedOff) {
    Phrase phrase({{"p `a t a p `o t e #", kSOS}});
    presetDurations(phrase);
    phrase.tag(0, "\\m120");
    phrase.tag(4, "\\m");
    FonComputePitch(phrase.channel());
    for (uint32_t j = 0; j < 4; ++j) EXPECT_EQ(phrase[j].pitch, 120) << j;
    EXPECT_NE(phrase[5].pitch, 120);  // templates again
    EXPECT_EQ(phrase.channel().monotonic, 0u);

    fon::ProsodyChannel& ch = phrase.channel();
    // The order counts, as each step starts from the pitch the previous one left. Raising has no
    // effect while the monotone is off, so the first stays 0. From 200 a step up gives about 212,
    // and a step down returns to 200; the tolerance of 1 absorbs rounding.
    for (auto [tag, hz] : {std::pair{"\\m+", 0u}, std::pair{"\\m200", 200u}, std::pair{"\\m+", 212u},
                           std::pair{"\\m-", 200u}, std::pair{"\\m", 0u}}) {
        phrase.tag(2, tag);
        FonPitchTags(ch, 2);
        EXPECT_NEAR(ch.monotonic, hz, 1) << tag;
    }
}

TEST(PitchDelta, EveryFormOfTheValue) {
    Phrase phrase({{"p `a t a #", kSOS}});
    fon::ProsodyChannel& ch = phrase.channel();
    // a is the height of a 40 raise above the baseline in Hz, the yardstick by which values in Hz
    // are turned into a percentage.
    const int32_t b = 100, a = raised(40) - b;
    auto s = [](int tenths) { return static_cast<int32_t>(raised(tenths)); };
    const int32_t m = static_cast<int32_t>(SNVScaleToRange(&ch.baselineRange, &ch.pitchScale, 25));
    struct Case {
        const char* value;
        int32_t from, percent;
    };
    // Percentages act on the current value directly: 50 of 80 is 40. The other forms are halved
    // first, so 10 Hz moves the percentage by 5 * 100 / a, and 50 is looked up as 25. Results stop
    // at 0, an empty value restores 100, and text that cannot be read leaves the 70 alone.
    const Case cases[] = {
        {"", 40, 100},
        {"+%20", 100, 120},
        {"-%150", 100, 0},
        {"=%50", 80, 40},
        {"+Hz10", 100, (a + 5) * 100 / a},
        {"-Hz10", 100, (a - 5) * 100 / a},
        {"-Hz1000", 100, 0},
        {"=Hz20", 100, 10 * 100 / a},
        {"+20", 100, (a + s(10) - b) * 100 / a},
        {"-20", 100, (a + b - s(10)) * 100 / a},
        {"-2000", 100, 0},
        {"=50", 100, m * 100 / a},
        {"x5", 70, 70},
        {"+%x", 70, 70},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since most forms work from the percentage already there.
        phrase.sentence().phrases[0].pitchPercent = static_cast<uint16_t>(c.from);
        phrase.tag(1, std::string("\\PitchDelta") + c.value);
        FonPitchTags(ch, 1);
        EXPECT_EQ(phrase.sentence().phrases[0].pitchPercent, c.percent) << c.value;
    }
}

// The contour covers phonemes 1 to 5, up to but not including the one with the end tag, whose
// index is returned. Targets are a place in percent and a pitch. Phoneme 3 is 200 of 400 ms along,
// hence the 50 percent; the difference is negative and computed as int, so the unsigned pitches do
// not wrap.
TEST(PitchContour, RunsFromTheFirstTargetToTheLast) {
    Phrase phrase({{"t a t a t a t a #", kSOS}});
    presetDurations(phrase);
    for (uint32_t j = 0; j < phrase.count(); ++j) phrase[j].pitch = 150;
    phrase.tag(1, "\\PitchContour=0;+10,100;-10");
    phrase.tag(6, "\\EndPitchContour");
    EXPECT_EQ(FonPitchContour(phrase.channel(), 1), 6u);
    const uint16_t up = SNVScaleBySemitones(150, 10), down = SNVScaleBySemitones(150, -10);
    EXPECT_EQ(phrase[1].pitch, up);
    EXPECT_EQ(phrase[5].pitch, down);
    EXPECT_EQ(phrase[3].pitch, up + (down - up) * 50 / 100);
    EXPECT_EQ(phrase[6].pitch, 150);
    EXPECT_EQ(phrase[0].pitch, 150);

    Phrase open({{"t a t a #", kSOS}});
    open[1].pitch = 150;
    open.tag(1, "\\PitchContour=0;+10");
    EXPECT_EQ(FonPitchContour(open.channel(), 1), 1u);  // no end: nothing happens
    EXPECT_EQ(open[1].pitch, 150);
}

// A single target at 0 holds to the end, so phonemes 1 and 2 get the same pitch. Relative forms
// start from the 200 of the first phoneme: phoneme 2 still carries the previous case's result, and
// it does not count. A fall of 300 Hz stops at 50, and an unreadable target gives 0.
TEST(PitchContour, TargetForms) {
    Phrase phrase({{"t a t a #", kSOS}});
    presetDurations(phrase);
    struct Case {
        const char* target;
        uint16_t hz;
    };
    const Case cases[] = {{"+%10", 220},
                          {"-%10", 180},
                          {"+Hz30", 230},
                          {"-Hz30", 170},
                          {"-Hz300", 50},
                          {"+12", SNVScaleBySemitones(200, 12)},
                          {"-12", SNVScaleBySemitones(200, -12)},
                          {"Hz140", 140},
                          {"=50", 100},
                          {"what", 0}};
    for (const Case& c : cases) {
        phrase[1].pitch = 200;
        phrase.tag(1, std::string("\\PitchContour=0;") + c.target);
        phrase.tag(3, "\\EndPitchContour");
        FonPitchContour(phrase.channel(), 1);
        EXPECT_EQ(phrase[1].pitch, c.hz) << c.target;
        EXPECT_EQ(phrase[2].pitch, c.hz) << c.target;
    }
}

// With no phonemes, index 0 is the end record itself, which still receives the base pitch of 100.
TEST(ComputePitch, EmptyPhraseOnlyEndsTheList) {
    Phrase phrase({});
    FonComputePitch(phrase.channel());
    EXPECT_EQ(phrase[0].pitch, 100);
}

}  // namespace
