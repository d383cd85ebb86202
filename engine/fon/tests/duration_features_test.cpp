/*
 * Pins the bytes of the duration feature vector to values worked out by hand. Most checks build a
 * Phrase from the fixture, have vectorOf fill a vector for one phoneme, and compare single bytes
 * or the four-byte group of a neighbouring phoneme. Phonemes are numbered from 0 across the words:
 * in "la casa" they run from l at 0 to the pause at 6, and the words are 0 and 1.
 */
#include "fon/duration_features.h"
#include <gtest/gtest.h>
#include "prosody_fixture.h"

namespace {

using namespace prosodytest;
using fon::DurationVector;
using Bytes = std::array<uint8_t, 4>;

// The word mark has the same bytes as the vowel e below, and the pause phoneme has the same bytes
// as nothing, so a match does not tell those apart.
constexpr Bytes kNothing = {0, 0, 0, 0}, kWordMark = {7, 7, 3, 1}, kPauseMark = {4, 1, 1, 1};

Bytes position(const DurationVector& v, int first) { return {v[first], v[first + 1], v[first + 2], v[first + 3]}; }

// The syllable is looked up from the phoneme, but the word is taken as given: the caller must pass
// the one that holds j.
DurationVector vectorOf(Phrase& phrase, uint32_t j, uint32_t word) {
    DurationVector v;
    FonDurationFeatures(v, phrase.channel(), j, fon::syllableOf(phrase.sentence(), j), word);
    return v;
}

// "la casa": one prosodic word l a k `a s a, then the pause.
std::vector<WordShape> laCasa() { return {{"l a", kGCL, 3}, {"k `a s a #", kSOS}}; }

TEST(FeaturePositions, PhonemeBytesByFeatureWord) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    for (Case c : {Case{"l", {1, 3, 1, 1}}, Case{"`a", {7, 6, 4, 1}}, Case{"k", {4, 5, 1, 2}}, Case{"j", {9, 7, 5, 1}},
                   Case{"w", {9, 8, 5, 1}}, Case{"i~", {8, 7, 5, 1}}, Case{"r:", {2, 3, 2, 1}}, Case{"$", {5, 4, 1, 2}},
                   Case{"T$", {6, 4, 1, 2}}, Case{"f", {5, 2, 1, 2}}, Case{"m", {3, 1, 1, 1}}, Case{"e", {7, 7, 3, 1}},
                   Case{"o", {7, 8, 3, 1}}, Case{"#", {0, 0, 0, 0}}}) {
        EXPECT_EQ(fon::positionBytes(&kTable, codeOf(c.name)), c.bytes) << c.name;
    }
    EXPECT_EQ(fon::positionBytes(&kTable, 200), kWordMark);
}

TEST(FeaturePositions, MarksAndNothingAtTheProsodicWordsEdges) {
    Phrase phrase(laCasa());
    DurationVector first = vectorOf(phrase, 0, 0);
    EXPECT_EQ(position(first, fon::kBeforePrevious), kNothing);  // first phoneme of the first phrase
    EXPECT_EQ(position(first, fon::kPrevious), kNothing);
    EXPECT_EQ(position(first, fon::kNext), fon::positionBytes(&kTable, codeOf("a")));
    EXPECT_EQ(position(first, fon::kAfterNext), fon::positionBytes(&kTable, codeOf("k")));
    DurationVector second = vectorOf(phrase, 1, 0);
    EXPECT_EQ(position(second, fon::kBeforePrevious), kNothing);
    EXPECT_EQ(position(second, fon::kPrevious), fon::positionBytes(&kTable, codeOf("l")));
    // Two places after phoneme 4 stands the pause, whose own bytes are all zero.
    DurationVector beforeEnd = vectorOf(phrase, 4, 1);
    EXPECT_EQ(position(beforeEnd, fon::kAfterNext), kNothing);
    DurationVector last = vectorOf(phrase, 5, 1);
    EXPECT_EQ(position(last, fon::kNext), kNothing);
    EXPECT_EQ(position(last, fon::kAfterNext), kNothing);  // the sentence's end

    // In the second of three phrases the edges no longer read as nothing: the word mark stands
    // before the first phoneme and the pause mark beyond the closing pause.
    SentenceShape middle;
    middle.phrase = 1;
    middle.phrases = 3;
    Phrase inner(laCasa(), middle);
    EXPECT_EQ(position(vectorOf(inner, 0, 0), fon::kBeforePrevious), kWordMark);
    EXPECT_EQ(position(vectorOf(inner, 5, 1), fon::kAfterNext), kPauseMark);

    inner[2].code = 200;  // a code beyond the table
    EXPECT_EQ(position(vectorOf(inner, 2, 1), fon::kCurrent), kWordMark);
}

TEST(FeaturePlaces, SyllableWordAndStressBytes) {
    Phrase phrase(laCasa());
    // The syllable spans phonemes 2 and 3 and is open and stressed, hence kind 2. Its last phoneme
    // gets place 2, while l, the first of its syllable, gets 0 below.
    DurationVector a = vectorOf(phrase, 3, 1);  // `a of "ka"
    EXPECT_EQ(a[fon::kSyllableKind], 2);
    EXPECT_EQ(a[fon::kPlaceInSyllable], 2);
    EXPECT_EQ(a[fon::kSyllableLength], 2);
    EXPECT_EQ(a[fon::kUnstressedWord], 0);
    EXPECT_EQ(a[fon::kSyllableInWord], 0);
    EXPECT_EQ(a[fon::kWordSyllables], 3);
    EXPECT_EQ(a[fon::kStressesBeforeWord], 3);  // its word ends the prosodic word
    EXPECT_EQ(a[fon::kWordStresses], 1);
    DurationVector l = vectorOf(phrase, 0, 0);
    EXPECT_EQ(l[fon::kUnstressedWord], 1);
    EXPECT_EQ(l[fon::kPlaceInSyllable], 0);
    EXPECT_EQ(l[fon::kStressesBeforeWord], 0);
    EXPECT_EQ(l[fon::kSyllableInWord], 2);  // a one-syllable word: its syllable is the last

    // The three words form one prosodic word with three stresses. Only two stresses precede the
    // last word, yet it gets 3 for ending the prosodic word; the middle word shows the plain
    // count, 1.
    Phrase two({{"t `a"}, {"l `a"}, {"k `a s a #", kSOS}});
    EXPECT_EQ(vectorOf(two, 4, 2)[fon::kStressesBeforeWord], 3);
    EXPECT_EQ(vectorOf(two, 0, 0)[fon::kStressesBeforeWord], 0);
    EXPECT_EQ(vectorOf(two, 2, 1)[fon::kStressesBeforeWord], 1);
    EXPECT_EQ(vectorOf(two, 2, 1)[fon::kWordStresses], 3);
}

TEST(FeatureSentence, KindsPhrasesAndPlainArticulation) {
    struct Case {
        int32_t kind;
        uint32_t phrase, phrases, sentenceWords, articulation;
        std::array<uint8_t, 5> bytes;  // 26, 27, 30, 31, 32
    };
    // The fourth and fifth cases differ only in articulation: 3 clears bytes 26, 27 and 30 and
    // leaves the other two. Byte 31 is 0 for the first of several phrases, 1 for one in between
    // and 2 for the last or only one.
    const Case cases[] = {
        {kStatement, 0, 1, 0, 0, {2, 2, 4, 2, 1}}, {kWhQuestion, 1, 3, 0, 0, {0, 0, 0, 1, 3}},
        {kYesNo, 0, 2, 0, 0, {2, 2, 1, 0, 2}},     {kYesNo, 1, 2, 0, 0, {1, 1, 1, 2, 2}},
        {kYesNo, 1, 2, 0, 3, {0, 0, 0, 2, 2}},     {kWhQuestion, 0, 1, 1, 0, {0, 0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SentenceShape shape;
        shape.kind = c.kind;
        shape.phrase = c.phrase;
        shape.phrases = c.phrases;
        shape.sentenceWords = c.sentenceWords;
        Phrase phrase(laCasa(), shape);
        // Articulation is set on the channel, not through the shape, so it has to follow the
        // construction and precede vectorOf.
        phrase.channel().articulation = c.articulation;
        DurationVector v = vectorOf(phrase, 2, 1);
        std::array<uint8_t, 5> got = {v[26], v[27], v[30], v[31], v[32]};
        EXPECT_EQ(got, c.bytes) << c.kind << " phrase " << c.phrase;
    }
}

}  // namespace
