#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include "snv/lexical.h"

namespace {

// Entries for keys in the given (sorted) order, each code carrying only the
// key's length.
std::vector<SNVLexEntry> tableOf(const std::vector<const char*>& keys) {
    std::vector<SNVLexEntry> entries;
    for (const char* key : keys) {
        entries.push_back({key, nullptr, SNV_LEX_CODE(0, 0, std::strlen(key)), 0});
    }
    return entries;
}

int16_t lookup(const char* word, const std::vector<SNVLexEntry>& table) {
    return SNVLexLookup(word, table.data(), static_cast<uint16_t>(table.size()));
}

TEST(LexLookup, FindsTheLongestKeyThatBeginsTheWord) {
    const std::vector<SNVLexEntry> table = tableOf({"a", "ab", "abc", "ac"});
    struct Case {
        const char* word;
        int16_t expected;
    };
    const Case cases[] = {
        {"abd", 1},                   // walks back from "abc" to "ab"
        {"acx", 3},                   // the key just before the word is its prefix
        {"axe", 0},                   // walks back over every longer key to "a"
        {"abc", 2},                   // exact
        {"ab", 1},                    // exact, a prefix of a later key
        {"abcde", 2},    {"0ab", 0},  // sorts before every key
        {"b", 3},                     // after every key, nothing in common: the caller checks the first letter
        {"\xE1rbol", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(lookup(c.word, table), c.expected) << c.word;
}

TEST(LexLookup, EmptyTablesAndNullWordsGiveZero) {
    const std::vector<SNVLexEntry> table = tableOf({"a", "b"});
    EXPECT_EQ(SNVLexLookup("b", table.data(), 0), 0);
    EXPECT_EQ(SNVLexLookup("b", nullptr, 2), 0);
    EXPECT_EQ(SNVLexLookup(nullptr, table.data(), 2), 0);
}

// Without one-character keys the backward walk finds no entry to stop at; it
// must answer 0 instead of reading before the array (ASan watches the heap
// block).
TEST(LexLookup, TableWithoutOneLetterKeysStaysInsideTheArray) {
    struct Case {
        std::vector<const char*> keys;
        const char* word;
        int16_t expected;
    };
    const Case cases[] = {
        {{"ab", "ac"}, "ad", 0},
        {{"bc", "bd"}, "be", 0},
        {{"ab", "abc", "ac"}, "abd", 0},
        {{"xa", "xab", "xb"}, "xac", 0},
        {{"ab", "ax", "axy", "b"}, "axz", 1},
    };
    for (const Case& c : cases) {
        const std::vector<SNVLexEntry> table = tableOf(c.keys);
        EXPECT_EQ(lookup(c.word, table), c.expected) << c.word;
    }
}

TEST(LexCode, ListItemsChooseTheValue) {
    constexpr int32_t kDefault = 5;
    constexpr int32_t kItem = 9;
    struct Case {
        const char* list;
        size_t keyLength;
        const char* word;
        int32_t expected;
    };
    const Case cases[] = {
        {"rag3 rra$1 lia ", 3, "abcrag", 3},
        {"rag3 rra$1 lia ", 3, "abcragxx", 3},
        {"rag3 rra$1 lia ", 3, "abcrra", 1},
        {"rag3 rra$1 lia ", 3, "abcrrax", kDefault},  // '$' while the word goes on
        {"rag3 rra$1 lia ", 3, "abclia", kItem},
        {"rag3 rra$1 lia ", 3, "abcliazz", kItem},
        {"rag3 rra$1 lia ", 3, "abcli", kDefault},
        {"rag3 rra$1 lia ", 3, "abcxyz", kDefault},
        {"rag3 rra$1 lia ", 3, "abc", kDefault},
        {"x 7 ", 1, "ax", kItem},
        {"x 7 ", 1, "axa", kItem},
        {"x 7 ", 1, "ay", 7},  // digits alone match every word
        {"x 7 ", 1, "a", 7},
        {"ab12 ", 1, "kab", 12},
        {"ab12 ", 1, "kabz", 12},
        {"ab$ ", 1, "kab", kItem},
        {"ab$ ", 1, "kabc", kDefault},
        {"$4 ", 1, "k", 4},
        {"$4 ", 1, "kx", kDefault},
        {"b a$2 a3 ", 1, "ka", 2},  // the first match decides
        {"b a$2 a3 ", 1, "kaa", 3},
        {"ab$1 ", 1, "kab$1", kDefault},  // a '$' in the word is no word end
        {"\xF1"
         "a3 ",
         1,
         "a\xF1"
         "a",
         3},
    };
    for (const Case& c : cases) {
        const uint16_t code = SNV_LEX_CODE(kDefault, kItem, c.keyLength);
        EXPECT_EQ(SNVLexCode(c.word, c.list, code), c.expected) << "\"" << c.list << "\" " << c.word;
    }
}

TEST(LexCode, EmptyListGivesTheDefaultWithoutReadingTheWord) {
    const uint16_t code = SNV_LEX_CODE(2, 3, 4);
    EXPECT_EQ(SNVLexCode(nullptr, "", code), 2);
    EXPECT_EQ(SNVLexCode(nullptr, nullptr, code), 2);
    EXPECT_EQ(SNVLexCode("x", "", code), 2);  // shorter than the key
}

}  // namespace
