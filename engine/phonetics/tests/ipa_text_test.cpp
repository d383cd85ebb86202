/*
 * Runs whole IPA strings through FonIpaTextToPhonemes against the fixture table and compares the
 * phoneme names, which come back joined by hyphens. The cases cover how symbols are grouped into
 * phonemes, how character references are decoded, and the limits on length and on null input.
 * Expected names depend on the fixture's rows, so a change to that table can change results here.
 */
#include "phonetics/ipa_text.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include "phoneme_fixture.h"

namespace {

std::string Names(const std::string& ipa) { return FonIpaTextToPhonemes(ipa.c_str(), &fixture::kTable); }

struct TextCase {
    const char* what;
    std::string ipa;
    const char* names;
};

// The nearest-row case works because the table has only the lowered beta, 0xE8B50000, while the
// input is a plain one. Theta has a row too, but its feature word is 0, so it yields nothing.
TEST(IpaText, MatchesPhonemes) {
    const TextCase cases[] = {
        {"one symbol each", "pa", "p-a"},
        {"blanks are dropped", " p  a ", "p-a"},
        {"the longest run that is a phoneme", "t&#x283;a", "tS-a"},
        {"stress before the syllable moves behind its vowel", "&#x2C8;pa", "p-`a"},
        {"stress moves across a consonant cluster", "&#x2C8;spa", "s-p-`a"},
        {"stress already behind the vowel", "pa&#x2C8;", "p-`a"},
        {"the IPA g is g", "&#x261;a", "g-a"},
        {"no exact row: nearest with the same base", "&#x3B2;a", "BH-a"},
        {"a phoneme not in use is never written", "&#x3B8;a", "a"},
        {"a byte beyond ASCII is no IPA symbol",
         "\xE6"
         "a",
         "a"},
        {"a lone ampersand is skipped", "&a", "a"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(c.ipa), c.names);
    }
}

// The first four spell one number, 643, in four bases: 0x283 = 2 * 256 + 131, and octal 1203 = 512
// + 128 + 3. In the last case x1 and x2 share the code of x, and the first row is taken.
TEST(IpaText, CharacterReferences) {
    const TextCase cases[] = {
        {"hexadecimal", "&#x283;", "S"},
        {"decimal", "&#643;", "S"},
        {"octal", "&#o1203;", "S"},
        {"binary", "&#b1010000011;", "S"},
        {"a digit outside its base drops the reference", "&#x28g;a", "a"},
        {"octal has no 9", "&#o1209;a", "a"},
        {"beyond 16 bits is not U+0283", "&#x10283;a", "a"},
        // Without a ";" the "&" stands for itself and reading goes on at the
        // "#": the x that follows is a phoneme of its own.
        {"no semicolon", "&#x283", "x1"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(c.ipa), c.names);
    }
}

TEST(IpaText, LongestReferenceIs256Characters) {
    // Two characters, 251 zeros and "97;" make 256, and 97 is a. One more zero makes 257, which is
    // no longer read as a reference, and its loose characters match no phoneme.
    std::string longest = "&#" + std::string(251, '0') + "97;";
    ASSERT_EQ(longest.size(), 256u);
    EXPECT_EQ(Names(longest), "a");
    EXPECT_EQ(Names("&#0" + longest.substr(2)), "");
}

TEST(IpaText, ReadsAtMost254Symbols) {
    std::string names = Names(std::string(300, 'p'));
    EXPECT_EQ(std::count(names.begin(), names.end(), 'p'), 254);
    // The text ends in a name, not in a separator left by the symbols that were cut off.
    EXPECT_EQ(names.back(), 'p');
}

TEST(IpaText, NullTextOrTable) {
    EXPECT_EQ(FonIpaTextToPhonemes(nullptr, &fixture::kTable), "");
    EXPECT_EQ(FonIpaTextToPhonemes("pa", nullptr), "");
}

}  // namespace
