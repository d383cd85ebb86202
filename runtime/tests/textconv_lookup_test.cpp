/*
 * Checks text-conversion helpers that answer from tables: accent mapping, phoneme lookup in both
 * directions, and byte classes. The phoneme tests share one constant table, while the others build
 * their own data, so no test depends on another having run. Besides plain hits, the cases pin down
 * the answer given for a miss, a null pointer or an empty input.
 */
#include <array>
#include <gtest/gtest.h>
#include "snv/textconv.h"

namespace textconv_lookup_test {
namespace {

TEST(Accents, MapVowelsAndLeaveTheRest) {
    struct Case {
        uint8_t plain, grave, acute;
    };
    // Read as Latin-1, both accents of 'Y' and 'y' land on the acute letter, because that set has
    // no grave one. 0xDC shares the results of 'U', and 'J' those of 'I'.
    const Case cases[] = {
        {'A', 0xC0, 0xC1},
        {'E', 0xC8, 0xC9},
        {'I', 0xCC, 0xCD},
        {'J', 0xCC, 0xCD},
        {'O', 0xD2, 0xD3},
        {'U', 0xD9, 0xDA},
        {0xDC, 0xD9, 0xDA},
        {'Y', 0xDD, 0xDD},
        {'a', 0xE0, 0xE1},
        {'e', 0xE8, 0xE9},
        {'i', 0xEC, 0xED},
        {'j', 0xEC, 0xED},
        {0xEF, 0xED, 0xED},
        {'o', 0xF2, 0xF3},
        {'u', 0xF9, 0xFA},
        {0xFC, 0xF9, 0xFA},
        {'y', 0xFD, 0xFD},
        // not vowels of the table: unchanged
        {'b', 'b', 'b'},
        {0xE9, 0xE9, 0xE9},
        {0, 0, 0},
        {0xB6, 0xB6, 0xB6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVGraveAccent(c.plain), c.grave) << int(c.plain);
        EXPECT_EQ(SNVAcuteAccent(c.plain), c.acute) << int(c.plain);
    }
}

// Rows 0 to 3 are reserved (zero features); "x" at row 2 and "z" at row 10
// have zero features; "b" appears twice.
FonPhonemeInfoType row(const char* name, uint8_t code, uint32_t features) {
    FonPhonemeInfoType r{};
    r.name = name;
    r.code = code;
    r.features = features;
    return r;
}

// Each row's code equals its index, so the code a lookup returns tells which row matched: 5 for
// "b" means the first of the two.
const std::array<FonPhonemeInfoType, 11> kRows = {
    row("", 0, 0),      row("?", 1, 0),    row("x", 2, 0),    row("_", 3, 0),
    row("a", 4, 0x21),  row("b", 5, 0x14), row("b", 6, 0x14), row("tS", 7, 0x1004),
    row(nullptr, 8, 0), row("e", 9, 0x11), row("z", 10, 0),
};
const TabellaFonemi kTable{kRows.data(), static_cast<uint32_t>(kRows.size())};

// Code 1 is the answer for not found. Names match whole and by case, so "t" and "tSx" both miss
// "tS". Finding "e" at row 9 means passing the null name at row 8.
TEST(PhonemeCode, FindsTheFirstRowInUse) {
    struct Case {
        const char* name;
        uint8_t code;
    };
    const Case cases[] = {
        {"a", 4}, {"tS", 7}, {"b", 5},   {"e", 9}, {"x", 2},  // reserved row without features still answers
        {"z", 1},                                             // unused phoneme
        {"A", 1}, {"t", 1},  {"tSx", 1}, {"", 1},  {nullptr, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVPhonemeCode(&kTable, c.name), c.code) << (c.name ? c.name : "(null)");
    }
    EXPECT_EQ(SNVPhonemeCode(nullptr, "a"), 1);
    // The rows are real but the count is 0, so "a" must not be found.
    const TabellaFonemi empty{kRows.data(), 0};
    EXPECT_EQ(SNVPhonemeCode(&empty, "a"), 1);
}

TEST(PhonemeName, AnswersEmptyOutsideTheTable) {
    EXPECT_STREQ(SNVPhonemeName(&kTable, 7), "tS");
    EXPECT_STREQ(SNVPhonemeName(&kTable, 0), "");
    EXPECT_STREQ(SNVPhonemeName(&kTable, 8), "");
    // With 11 rows the last index is 10, which makes 11 the first one outside.
    EXPECT_STREQ(SNVPhonemeName(&kTable, 11), "");
    EXPECT_STREQ(SNVPhonemeName(nullptr, 4), "");
}

TEST(HasClassChar, LooksForAccentedVowels) {
    std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS> chars{};
    chars[0xE1].flags = SNV_GRAPHEME_LETTER | SNV_GRAPHEME_VOWEL | SNV_GRAPHEME_ACCENTED;
    chars['a'].flags = SNV_GRAPHEME_LETTER | SNV_GRAPHEME_VOWEL;
    EXPECT_EQ(SNVHasClassChar(nullptr, "cort\xE1", chars.data()), 1);
    EXPECT_EQ(SNVHasClassChar(nullptr, "casa", chars.data()), 0);
    EXPECT_EQ(SNVHasClassChar(nullptr, "", chars.data()), 0);
    EXPECT_EQ(SNVHasClassChar(nullptr, nullptr, chars.data()), 0);
    EXPECT_EQ(SNVHasClassChar(nullptr, "\xE1", nullptr), 0);
}

TEST(IsNumber, DigitsAndAllowedCharacters) {
    struct Case {
        const char* text;
        const char* allowed;
        int digitsOnly;
        int expected;
    };
    // With the flag at 0 the allowed characters count like digits, so ".." passes without a digit.
    // With it at 1, "12.5" fails although "." is allowed.
    const Case cases[] = {
        {"125", nullptr, 1, 1}, {"12.5", ".", 0, 1},  {"12.5", ".", 1, 0}, {"12,5", ".", 0, 0},
        {"", ".", 0, 0},        {nullptr, ".", 0, 0}, {"..", ".", 0, 1},   {"12a", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVIsNumber(c.text, c.allowed, c.digitsOnly), c.expected)
            << (c.text ? c.text : "(null)") << " flag " << c.digitsOnly;
    }
}

}  // namespace
}  // namespace textconv_lookup_test
