/*
 * Runs the duration pass over small phrases and checks what it leaves in the phoneme records and
 * the channel. Pauses come from the boundary, the phrase's length, the articulation mode or a tag;
 * other phonemes take the tree's value, which may then be lengthened, unless a duration was
 * preset. Expected values are either fixed numbers or the result of a direct tree look-up on the
 * same phrase, so the lengthening can be tested apart from the tree's data.
 */
#include "fon/durations.h"
#include <algorithm>
#include <gtest/gtest.h>
#include "fon/duration_tree.h"
#include "prosody_fixture.h"

namespace {

using namespace prosodytest;

// Few enough syllables to count as a short phrase, which selects the other pause column than
// kSixSyllables does: 56 against 52 ms for kSOS. The pause # is phoneme 4.
constexpr const char* kTwoSyllables = "p `a t a #";
constexpr const char* kSixSyllables = "p a t a p a t a p a t `a #";

uint16_t pauseAfter(const std::vector<WordShape>& words, SentenceShape shape = {}) {
    Phrase phrase(words, shape);
    FonComputeDurations(phrase.channel());
    // The last phoneme is the pause; the end record comes after it and is not counted.
    return phrase[phrase.count() - 1].duration;
}

struct PauseCase {
    const char* name;
    const char* phonemes;
    uint8_t boundary;
    std::string wordTags;
    uint16_t ms;
};

class Pauses : public testing::TestWithParam<PauseCase> {};

TEST_P(Pauses, LastAsTheBoundaryAndTagsSay) {
    const PauseCase& c = GetParam();
    EXPECT_EQ(pauseAfter({{c.phonemes, c.boundary, 0, c.wordTags}}), c.ms);
}

// The untagged SOS, CNT, DDE and default values are those of rows 9, 17, 15 and 16 of the rate
// table. A \p tag replaces the boundary's pause, 400 instead of 336 for kDDE, and is also found
// behind another tag.
INSTANTIATE_TEST_SUITE_P(
    ByClass, Pauses,
    testing::Values(
        PauseCase{"SosShort", kTwoSyllables, kSOS, "", 56}, PauseCase{"SosNormal", kSixSyllables, kSOS, "", 52},
        PauseCase{"Pau", kTwoSyllables, kPAU, "", 10}, PauseCase{"Ne0", kTwoSyllables, kNE0, "", 10},
        PauseCase{"Neb", kTwoSyllables, kNEB, "", 100}, PauseCase{"CntShort", kTwoSyllables, kCNT, "", 125},
        PauseCase{"CntNormal", kSixSyllables, kCNT, "", 120}, PauseCase{"DdeShort", kTwoSyllables, kDDE, "", 336},
        PauseCase{"Dde", kSixSyllables, kDDE, "", 300}, PauseCase{"Default", kSixSyllables, kDIC, "", 500},
        PauseCase{"Abo", kTwoSyllables, kABO, "", 10},  // no row of its own
        PauseCase{"Fin", kTwoSyllables, kFIN, "", 0}, PauseCase{"TaggedP", kTwoSyllables, kDDE, "\\p400", 400},
        PauseCase{"TaggedPWithOthers", kTwoSyllables, kSOS, "\\v=50\\p400", 400}),
    [](const auto& tested) { return tested.param.name; });

TEST(NeutralPause, GrowsWithTheCharactersBeyondTheFirstPhrase) {
    struct Case {
        uint32_t phrases, characters, first;
        uint16_t ms;
    };
    // With one phrase all characters count. With two, those of the first are taken off: 50 - 20 =
    // 30 gives 260 ms, the same as a single phrase of 30, and 60 - 10 = 50 gives 300.
    for (Case c : {Case{1, 14, 14, 200}, Case{1, 30, 30, 260}, Case{1, 50, 50, 300}, Case{2, 50, 20, 260},
                   Case{2, 60, 10, 300}}) {
        SentenceShape shape;
        shape.phrases = c.phrases;
        // The phrase under test is the sentence's last, counted from 0.
        shape.phrase = c.phrases - 1;
        shape.characters = c.characters;
        shape.firstPhraseCharacters = c.first;
        EXPECT_EQ(pauseAfter({{kTwoSyllables, kNEU}}, shape), c.ms) << c.characters;
    }
}

TEST(ArticulationMode, WordByWordPausesAndRestoredAfterward) {
    // The same short phrase without the tag pauses 125 ms at kCNT and 336 at kDDE.
    for (auto [boundary, ms] : {std::pair{kCNT, 250}, std::pair{kDDE, 900}, std::pair{kDIC, 1500}}) {
        Phrase phrase({{kTwoSyllables, boundary}});
        phrase.tag(0, "\\Pw");
        FonComputeDurations(phrase.channel());
        EXPECT_EQ(phrase[4].duration, ms);
        EXPECT_EQ(phrase.channel().articulation, fon::kArticulationNormal);
    }
    // The other way round: the channel starts word by word and a tag on phoneme 2 returns to
    // normal before the pause at 4 is reached, hence 125 and not 250. The channel's own mode must
    // be back after the pass, or a tag would leak into the next phrase.
    Phrase back({{kTwoSyllables, kCNT}});
    back.channel().articulation = fon::kArticulationWordByWord;
    back.tag(2, "\\in");
    FonComputeDurations(back.channel());
    EXPECT_EQ(back[4].duration, 125);
    EXPECT_EQ(back.channel().articulation, fon::kArticulationWordByWord);
}

TEST(Presets, OnlyTheTwoMarkersCountAsNone) {
    Phrase plain({{kTwoSyllables, kSOS}});
    FonComputeDurations(plain.channel());
    Phrase preset({{kTwoSyllables, kSOS}});
    // 1000 and 2000 are the markers for no preset and are computed as usual; 500 is a real preset
    // and stays.
    preset[1].duration = 1000;
    preset[2].duration = 2000;
    preset[3].duration = 500;
    preset[4].duration = 1000;
    preset[5].duration = 77;  // the end record
    preset.tag(4, "\\p250");  // a pause tagged on the phoneme itself
    FonComputeDurations(preset.channel());
    EXPECT_EQ(preset[1].duration, plain[1].duration);
    EXPECT_EQ(preset[2].duration, plain[2].duration);
    EXPECT_EQ(preset[3].duration, 500);
    EXPECT_EQ(preset[4].duration, 250);
    EXPECT_EQ(preset[5].duration, 0);
    // Keeps the comparisons with the plain phrase from passing on zeros.
    for (uint32_t j = 0; j < 4; ++j) EXPECT_GT(plain[j].duration, 0u) << j;
}

// The tree's own value for phoneme j, before any lengthening.
uint16_t treeValue(Phrase& phrase, uint32_t j, uint32_t word) {
    fon::DurationVector v;
    FonDurationFeatures(v, phrase.channel(), j, fon::syllableOf(phrase.sentence(), j), word);
    return FonDurationTreeLookup(v);
}

TEST(Lengthening, WordStartsAndTheTrillBeforeAPause) {
    // b and $ begin the prosodic word; f ends it.
    Phrase phrase({{"b `a", kCMP}, {"$ `o f", kSOS}, {"f a #", kSOS}});
    // Phonemes are numbered through the phrase: the f that ends the second word is 4, the f that
    // starts the third is 5.
    uint16_t b = treeValue(phrase, 0, 0), sh = treeValue(phrase, 2, 1), f = treeValue(phrase, 4, 1);
    uint16_t f2 = treeValue(phrase, 5, 2), a = treeValue(phrase, 1, 0);
    FonComputeDurations(phrase.channel());
    // Lengthening is by a third in whole numbers, rounded down: 100 would become 133.
    EXPECT_EQ(phrase[0].duration, b * 4 / 3);
    EXPECT_EQ(phrase[1].duration, a);
    EXPECT_EQ(phrase[2].duration, sh * 4 / 3);
    EXPECT_EQ(phrase[4].duration, f * 4 / 3);
    EXPECT_EQ(phrase[5].duration, f2 * 4 / 3);

    // The trill's floor, whatever the built-in tree gives it.
    Phrase trill({{"t `a r t #", kSOS}});
    fon::DurationVector v;
    FonDurationFeatures(v, trill.channel(), 2, fon::syllableOf(trill.sentence(), 2), 0);
    // Called with chosen durations, so the floor of 80 is tested on both sides: 50 is raised, 90
    // is kept.
    EXPECT_EQ(fon::applyLengthening(trill.sentence(), v, 2, 0, 50), 80);
    EXPECT_EQ(fon::applyLengthening(trill.sentence(), v, 2, 0, 90), 90);
    const uint16_t tree = treeValue(trill, 2, 0);
    FonComputeDurations(trill.channel());
    EXPECT_EQ(trill[2].duration, std::max<uint16_t>(tree, 80));
    EXPECT_EQ(fon::lengthened(3), 4);
    // 60000 * 4 / 3 is 80000, more than 16 bits hold.
    EXPECT_EQ(fon::lengthened(60000), 65535);  // saturates
}

TEST(SpeedTags, ChangeTheSpeedButNotTheDurations) {
    Phrase plain({{kSixSyllables, kSOS}});
    FonComputeDurations(plain.channel());
    Phrase faster({{kSixSyllables, kSOS}});
    faster.tag(0, "\\v=100");
    FonComputeDurations(faster.channel());
    EXPECT_EQ(faster.channel().speed, 500u);  // the top of the scale meets the range's maximum
    for (uint32_t j = 0; j < plain.count(); ++j) EXPECT_EQ(faster[j].duration, plain[j].duration) << j;

    fon::ProsodyChannel& ch = faster.channel();
    // The order matters, as each tag works on the speed the one before left: \speed returns from
    // 500 to 128, \v+ adds 10, \v- takes it off again, and the last two are malformed and change
    // nothing.
    for (auto [tag, speed] : {std::pair{"\\speed", 128u}, std::pair{"\\v+", 138u}, std::pair{"\\v-", 128u},
                              std::pair{"\\v50", 128u}, std::pair{"\\vx", 128u}}) {
        faster.tag(1, tag);
        FonApplyPhonemeTags(ch, 1);
        EXPECT_EQ(ch.speed, speed) << tag;
    }
    // Another step of 10 would pass the range's maximum, so the speed stays there.
    ch.speed = 500;
    faster.tag(1, "\\v+");
    FonApplyPhonemeTags(ch, 1);
    EXPECT_EQ(ch.speed, 500u);
}

// With no phonemes, record 0 is itself the end record and must be set to 0.
TEST(Durations, EmptyPhraseEndsTheList) {
    Phrase phrase({});
    phrase[0].duration = 9;
    FonComputeDurations(phrase.channel());
    EXPECT_EQ(phrase[0].duration, 0);
}

}  // namespace
