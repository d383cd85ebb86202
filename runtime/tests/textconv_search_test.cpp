/*
 * Exercises one table search through its option bits, the order of its table and its optional case
 * folding. Most checks are rows naming a table, a word, the options and the expected index, with
 * -1 for no match. Sorted tables show that a prefix search finds the longest entry. Small tables
 * and the suffix, absent and linear options show a scan in table order, where the first match
 * wins. Folding needs both its option bit and a grapheme table.
 */
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/textconv.h"

namespace textconv_search_test {
namespace {

struct Case {
    const char* what;
    std::vector<const char*> table;
    const char* word;
    uint32_t options;
    int32_t expected;
};

// The count comes from the vector, so a row cannot disagree with its table. Rows run without a
// grapheme table unless one is given.
int32_t search(const Case& c, const SNVGraphemeRow* chars = nullptr) {
    return SNVTableSearch(c.word, c.table.data(), c.options, static_cast<int32_t>(c.table.size()), chars);
}

TEST(TableSearch, SortedTables) {
    const std::vector<const char*> abbreviations = {"av", "dr", "etc", "sr", "sra", "srta", "ud"};
    // For "srtas" both "sr" at 3 and "srta" at 5 are prefixes, and the longer one is expected. "s"
    // finds nothing, because an entry must be a prefix of the word and not the reverse. The 0xE9
    // row needs bytes compared as unsigned: as a signed char it would sort before "a".
    const Case cases[] = {
        {"exact hit", abbreviations, "sra", SNV_SEARCH_EXACT, 4},
        {"exact miss", abbreviations, "sr.", SNV_SEARCH_EXACT, -1},
        {"exact first and last", abbreviations, "ud", SNV_SEARCH_EXACT, 6},
        {"prefix takes the longest entry", abbreviations, "sra.", SNV_SEARCH_PREFIX, 4},
        {"prefix of a longer word", abbreviations, "srtas", SNV_SEARCH_PREFIX, 5},
        {"no entry is a prefix", abbreviations, "s", SNV_SEARCH_PREFIX, -1},
        {"no option means prefix", abbreviations, "etcetera", 0, 2},
        // The probes land on "aa" and "ab", both before "ac": a search that
        // takes prefix for equality keeps turning right and never sees "a".
        {"prefix the probes step over", {"a", "aa", "ab", "b"}, "ac", SNV_SEARCH_PREFIX, 0},
        {"longest of nested prefixes", {"a", "ab", "abc", "b", "c"}, "abcd", SNV_SEARCH_PREFIX, 2},
        {"bytes above 0x7F sort last", {"a", "b", "c", "\xE9"}, "\xE9t\xE9", SNV_SEARCH_PREFIX, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(search(c), c.expected) << c.what;
}

TEST(TableSearch, InTableOrder) {
    const std::vector<const char*> small = {"mente", "a", "ab"};
    const std::vector<const char*> suffixes = {"ci\xF3n", "dad", "mente", "ndo", "ado"};
    // In the small table "a" at 1 comes before "ab" at 2, so "abc" answers 1 although "ab" is
    // longer. "ciudad" contains "dad" and "ud", which leaves index 2 as the first absent entry. In
    // the last row "b" at 0 is a suffix of "ab", yet the exact entry at 1 is the answer.
    const Case cases[] = {
        {"small table exact, unsorted", small, "ab", SNV_SEARCH_EXACT, 2},
        {"small table prefix: first in order", small, "abc", SNV_SEARCH_PREFIX, 1},
        {"small table without option: prefix", small, "mentecato", 0, 0},
        {"suffix", suffixes, "cantando", SNV_SEARCH_SUFFIX, 3},
        {"suffix miss", suffixes, "casa", SNV_SEARCH_SUFFIX, -1},
        {"absent: first entry not in the word", {"dad", "ud", "ci\xF3n"}, "ciudad", SNV_SEARCH_ABSENT, 2},
        {"absent never holds for an entry inside", {"a", "b"}, "ab", SNV_SEARCH_ABSENT, -1},
        {"linear prefix answers the first match",
         {"a", "ab", "abc", "b"},
         "abc",
         SNV_SEARCH_PREFIX | SNV_SEARCH_LINEAR,
         0},
        {"exact wins over the other options", {"b", "ab", "c", "d"}, "ab", SNV_SEARCH_EXACT | SNV_SEARCH_SUFFIX, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(search(c), c.expected) << c.what;
}

TEST(TableSearch, FoldsACopyOfTheWord) {
    std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS> chars{};
    // Every byte first gets itself as its lower form, then the capitals are overwritten. The order
    // matters, since this loop would undo theirs.
    for (int i = 0; i < SNV_GRAPHEME_ROWS; ++i) chars[i].lower = static_cast<uint8_t>(i);
    for (int c = 'A'; c <= 'Z'; ++c) {
        chars[c].lower = static_cast<uint8_t>(c + 32);
        chars[c].flags = SNV_GRAPHEME_UPPER;
    }
    // A capital whose lower form is not 32 above it.
    chars[0x9F].lower = 0xFF;
    chars[0x9F].flags = SNV_GRAPHEME_UPPER;

    const std::vector<const char*> table = {"dr", "sr", "sra",
                                            "\xFF"
                                            "x"};
    std::string word = "SRA";
    EXPECT_EQ(SNVTableSearch(word.c_str(), table.data(), SNV_SEARCH_EXACT | SNV_SEARCH_FOLD, 4, chars.data()), 2);
    EXPECT_EQ(word, "SRA");

    word = "\x9FX";
    // Adding 32 to 0x9F would give 0xBF and miss the entry. Only the table's own lower form, 0xFF,
    // leads to index 3.
    EXPECT_EQ(SNVTableSearch(word.c_str(), table.data(), SNV_SEARCH_EXACT | SNV_SEARCH_FOLD, 4, chars.data()), 3);
    EXPECT_EQ(word, "\x9FX");

    // A read-only word can be searched too; without a grapheme table nothing folds.
    EXPECT_EQ(SNVTableSearch("SRA", table.data(), SNV_SEARCH_EXACT | SNV_SEARCH_FOLD, 4, nullptr), -1);
    EXPECT_EQ(SNVTableSearch("SRA", table.data(), SNV_SEARCH_EXACT, 4, chars.data()), -1);
}

TEST(TableSearch, RefusesEmptyInput) {
    const std::vector<const char*> table = {"a", "b", "c", "d"};
    EXPECT_EQ(SNVTableSearch(nullptr, table.data(), SNV_SEARCH_EXACT, 4, nullptr), -1);
    EXPECT_EQ(SNVTableSearch("a", nullptr, SNV_SEARCH_EXACT, 4, nullptr), -1);
    EXPECT_EQ(SNVTableSearch("a", table.data(), SNV_SEARCH_EXACT, 0, nullptr), -1);
    // The count is signed, so a negative one has to be refused like 0 and not be taken as a huge
    // unsigned number.
    EXPECT_EQ(SNVTableSearch("a", table.data(), SNV_SEARCH_EXACT, -3, nullptr), -1);
}

}  // namespace
}  // namespace textconv_search_test
