// Query conditions: parsing and matching.
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include "core/descriptors/descriptor_query.h"

namespace {

// Keeps the order and spelling of the pairs, so one string comparison checks keys, values and
// sequence together.
std::string pairsText(const SNVCondition& c) {
    std::string text;
    for (const SNVConditionPair& p : c) text += "[" + p.key + "=" + p.value + "]";
    return text;
}

struct ParseCase {
    const char* condition;
    int32_t count;
    const char* pairs;
};

// The combined FrequencyAndCoding pair is expected after the ordinary ones, even where Frequency
// and Coding come first in the text. The coding is expected in lower case: "A" becomes "?.a".
const ParseCase kParses[] = {
    {nullptr, 0, ""},
    {"", 0, ""},
    {"*", 0, ""},
    {"*Speaker=Alpha", 0, ""},
    {" Speaker = Alpha ;\tGender=female\r\n", 2, "[Speaker=Alpha][Gender=female]"},
    {"Frequency=16000", 1, "[FrequencyAndCoding=16000.?]"},
    {"Coding=A", 1, "[FrequencyAndCoding=?.a]"},
    {"frequency=8000, CODING=l, Language=es", 2, "[Language=es][FrequencyAndCoding=8000.l]"},
    // an item without a value is left out, the rest of the condition stays
    {"Gender, Language=Italian", 1, "[Language=Italian]"},
    {"Gender=;Language=Italian", 1, "[Language=Italian]"},
    {"=Italian", 0, ""},
    {",,;", 0, ""},
};

TEST(QueryCondition, Parses) {
    for (const ParseCase& c : kParses) {
        SNVCondition pairs;
        EXPECT_EQ(snv::GetCondition(&pairs, c.condition), c.count) << (c.condition ? c.condition : "null");
        EXPECT_EQ(pairsText(pairs), c.pairs) << (c.condition ? c.condition : "null");
    }
}

TEST(QueryCondition, AtMostOneHundredPairs) {
    std::string condition;
    // Key0 to Key99 are distinct and fill the limit exactly, so the first call must still succeed.
    for (int i = 0; i < 100; ++i) condition += "Key" + std::to_string(i) + "=v;";
    SNVCondition pairs;
    EXPECT_EQ(snv::GetCondition(&pairs, condition.c_str()), 100);
    // Frequency adds its combined pair as number 101, which shows that the limit covers this pair
    // too and not just the ordinary ones.
    EXPECT_EQ(snv::GetCondition(&pairs, (condition + "Frequency=8000").c_str()), SNV_CONDITION_TOO_MANY);
    // The same vector held 100 pairs after the first call, so finding it empty proves that a
    // refused condition leaves no earlier or partial pairs behind.
    EXPECT_TRUE(pairs.empty());
}

struct MatchCase {
    const char* condition;
    bool matches;
};

// A record shaped like a loaded voice descriptor.
SNVParamPair kRecord[] = {
    {const_cast<char*>("Speaker"), const_cast<char*>("Beta")},
    {const_cast<char*>("Language"), const_cast<char*>("Spanish")},
    {const_cast<char*>("SubLanguage"), const_cast<char*>("es, castellano")},
    {const_cast<char*>("Gender"), const_cast<char*>("male")},
    {const_cast<char*>("FrequencyAndCoding"), const_cast<char*>("16000.l,8000.U;22050.alaw")},
};

// Rate and coding must come from one token of the record: "Frequency=8000;Coding=l" asks for
// 8000.l and fails, although 8000.U and 16000.l each hold one half. Tokens count whole, so 800
// does not match 8000.
const MatchCase kMatches[] = {
    {"", true},
    {"speaker=BETA", true},
    {"Gender=female", false},
    {"Age=30", false},  // a key the record lacks
    {"Language=spanish", true},
    {"Language=es", true},
    {"Language=Castellano", true},
    {"SubLanguage=es", true},
    {"Language=Catalan", false},
    {"Frequency=8000", true},
    {"Frequency=800", false},
    {"Frequency=11025", false},
    {"Coding=u", true},
    {"Coding=a", false},  // no coding is "a", although "alaw" holds one
    {"Coding=alaw", true},
    {"Frequency=8000;Coding=l", false},
    {"Frequency=8000;Coding=u", true},
    {"Frequency=16000;Coding=l", true},
    {"FrequencyAndCoding=22050.ALAW", true},
    {"Gender=male;Frequency=22050;Language=es", true},
};

TEST(QueryCondition, Matches) {
    for (const MatchCase& c : kMatches) {
        SNVCondition pairs;
        // Negative answers are error codes, while 0 is valid for the empty condition, which
        // matches everything. ASSERT stops the test here because matching after a failed parse
        // would say nothing.
        ASSERT_GE(snv::GetCondition(&pairs, c.condition), 0) << c.condition;
        // Every case shares kRecord, whose strings are literals behind a const_cast, so matching
        // must only read them.
        EXPECT_EQ(SNVMatchCondition(kRecord, std::size(kRecord), pairs), c.matches) << c.condition;
    }
}

}  // namespace
