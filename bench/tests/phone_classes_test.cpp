// The counting behind the recognition figures: a Spanish phoneme and the
// English phone nearest to it fall into one class, pauses and the
// recognizer's silences into none, a diphthong into two; every class
// has an English phone of its own for a pronunciation; the edits are counted
// by kind.
#include "phone_classes.h"
#include <gtest/gtest.h>

namespace {

using Phones = std::vector<std::string>;

// Several symbols may share one class: "`i" and "j" both meet IY, and "r:" and "r" both meet R.
TEST(PhoneClassesTest, SpanishPhonemesMeetTheirNearestEnglishPhones) {
    const struct {
        const char* spanish;
        const char* english;
    } cases[] = {
        {"`a", "AA"}, {"e", "EY"},  {"`i", "IY"}, {"j", "IY"}, {"o", "OW"}, {"w", "W"},   {"BH", "V"},
        {"b", "B"},   {"DH", "DH"}, {"d", "D"},   {"GH", "G"}, {"x", "HH"}, {"T$", "CH"}, {"Th", "TH"},
        {"Y", "Y"},   {"Gn", "NG"}, {"r:", "R"},  {"r", "R"},  {"s", "Z"},  {"m", "M"},
    };
    for (const auto& c : cases) {
        const Phones english = bench::englishPhoneClasses(c.english);
        // An English phone can give two classes, so the single class is asserted before english[0]
        // is read; a failure here ends the test and leaves the later rows unchecked.
        ASSERT_EQ(english.size(), 1u) << c.english;
        EXPECT_EQ(bench::spanishPhoneClass(c.spanish), english[0]) << c.spanish << " against " << c.english;
    }
    // A mapping that put every sound into one class would pass the table above; these two pairs
    // must stay apart.
    EXPECT_NE(bench::spanishPhoneClass("p"), bench::spanishPhoneClass("b"));
    EXPECT_NE(bench::spanishPhoneClass("s"), bench::spanishPhoneClass("Th"));
}

TEST(PhoneClassesTest, PausesSilencesAndFillersHaveNoClassAndDiphthongsTwo) {
    // Symbols without a class leave no empty entry behind: six go in, and only "m" and "`a" come
    // out, in order.
    EXPECT_EQ(bench::spanishClasses({"#", "@", "^", "m", "`a", "unknown"}), (Phones{"M", "A"}));
    EXPECT_EQ(bench::englishClasses({"SIL", "+NSN+", "M", "AY", "+SPN+"}), (Phones{"M", "A", "I"}));
}

TEST(PhoneClassesTest, EachClassHasAnEnglishPhoneThatStandsForItAlone) {
    for (const char* spanish : {"`a", "e",  "i", "o", "u",  "b", "DH", "g", "p", "t", "k",
                                "f",  "Th", "s", "x", "T$", "J", "Y",  "m", "n", "l", "r"}) {
        const std::string phoneClass = bench::spanishPhoneClass(spanish);
        EXPECT_EQ(bench::englishPhoneClasses(bench::englishPhoneOf(phoneClass)), Phones{phoneClass}) << spanish;
    }
    EXPECT_EQ(bench::englishPhoneOf(""), "");
    EXPECT_EQ(bench::englishPhoneOf("XX"), "");
}

TEST(PhoneClassesTest, EditsCountSubstitutionsDeletionsAndInsertions) {
    // Edits are counted on the best alignment, not place by place: M A L O against A L O S is one
    // deletion (M) and one insertion (S), not four substitutions. In each row, deletions minus
    // insertions equals the reference length minus the hypothesis length.
    const struct {
        Phones reference, hypothesis;
        size_t substitutions, deletions, insertions;
    } cases[] = {
        {{"M", "A", "L"}, {"M", "A", "L"}, 0, 0, 0},
        {{"M", "A", "L"}, {"N", "A", "L"}, 1, 0, 0},
        {{"M", "A", "L"}, {"M", "L"}, 0, 1, 0},
        {{"M", "A", "L"}, {"M", "A", "A", "L"}, 0, 0, 1},
        {{"M", "A", "L", "O"}, {"A", "L", "O", "S"}, 0, 1, 1},
        {{"M", "A"}, {}, 0, 2, 0},
        {{}, {"S", "I"}, 0, 0, 2},
        {{"K", "A", "S", "A"}, {"T", "O", "T"}, 3, 1, 0},
    };
    for (const auto& c : cases) {
        const bench::Edits e = bench::countEdits(c.reference, c.hypothesis);
        // No two rows share a hypothesis, so printing it is enough to identify the failing row.
        EXPECT_EQ(e.substitutions, c.substitutions) << ::testing::PrintToString(c.hypothesis);
        EXPECT_EQ(e.deletions, c.deletions) << ::testing::PrintToString(c.hypothesis);
        EXPECT_EQ(e.insertions, c.insertions) << ::testing::PrintToString(c.hypothesis);
    }
}

}  // namespace
