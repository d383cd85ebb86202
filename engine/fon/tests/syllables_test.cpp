#include "fon/syllables.h"
#include <gtest/gtest.h>
#include "prosody_fixture.h"

namespace {

using namespace prosodytest;

struct SyllableCase {
    const char* phonemes;
    std::vector<uint32_t> lasts;  // last phoneme of each syllable
};

class Syllables : public testing::TestWithParam<SyllableCase> {};

TEST_P(Syllables, EndWhereTheMachineSays) {
    Phrase phrase({{GetParam().phonemes, kSOS}});
    EXPECT_EQ(phrase.syllableLasts(), GetParam().lasts) << GetParam().phonemes;
}

INSTANTIATE_TEST_SUITE_P(Sequences, Syllables,
                         testing::Values(
                             // vowel, plosive, lateral, vowel: the plosive and the lateral begin the next syllable
                             SyllableCase{"a p l `a #", {0, 3, 4}},
                             // vowel, nasal, plosive, vowel: the nasal closes the first
                             SyllableCase{"a n t `a #", {1, 3, 4}},
                             SyllableCase{"`a s a #", {0, 2, 3}},      // one consonant goes with the next vowel
                             SyllableCase{"`a e #", {0, 1, 2}},        // hiatus
                             SyllableCase{"`a i~ #", {1, 2}},          // diphthong
                             SyllableCase{"p j `a n o #", {2, 4, 5}},  // semi-consonant in the onset
                             SyllableCase{"`a r: o #", {1, 2, 3}},     // a geminate after a vowel closes its syllable
                             SyllableCase{"`a k s t o #", {1, 4, 5}},  // vowel, plosive, other consonant: ak-sto
                             SyllableCase{"# `a #", {0, 1, 2}},        // a pause is a syllable of its own
                             SyllableCase{"t `a", {1}}));              // no end placed: the count closes it

TEST(SyllableWords, EachWordRecordsTheSyllableOfItsLastPhoneme) {
    Phrase phrase({{"l a"}, {"k `a s a #", kSOS}});
    // la | ka | sa | #
    EXPECT_EQ(phrase.sentence().words[0].syllable, 0u);
    EXPECT_EQ(phrase.sentence().words[1].syllable, 3u);
}

TEST(SyllableKind, OpenClosedStressedAndPause) {
    Phrase phrase({{"p `a n t a i~ #", kSOS}});
    FonSentenceType& s = phrase.sentence();
    EXPECT_EQ(FonSyllableKind(s, 0, 2), 3);  // closed stressed
    EXPECT_EQ(FonSyllableKind(s, 0, 1), 2);  // open stressed
    EXPECT_EQ(FonSyllableKind(s, 3, 4), 0);  // open unstressed
    EXPECT_EQ(FonSyllableKind(s, 3, 5), 1);  // a glide at the end closes it
    EXPECT_EQ(FonSyllableKind(s, 6, 6), 4);
}

}  // namespace
