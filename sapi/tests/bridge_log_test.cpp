// The log's own expansion of its formats, and the voice formats the engine lists.
#include "bridge_log.h"
#include <gtest/gtest.h>
#include "voice_formats.h"

namespace sapi {
namespace {

struct Expansion {
    const char* format;
    std::vector<LogArg> args;
    const char* expected;
};

// The rows also fix what happens when format and arguments disagree. A missing argument or one of
// the wrong type gives 0 for a number or nothing for a text, an unknown conversion leaves its
// letter, and a lone % at the end vanishes. %d keeps the low 32 bits, so 0x100000005 prints 5,
// while %l prints all 64.
TEST(BridgeLogTest, ExpandsItsConversionsFromTypedArguments) {
    const Expansion cases[] = {
        {"code 0x%08X - %s\n",
         {int64_t{-2147467261}, std::string("Invalid pointer.")},
         "code 0x80004003 - Invalid pointer.\n"},
        {"%d and %u", {int64_t{-5}, uint64_t{7}}, "-5 and 7"},
        {"interest=%l", {uint64_t{0x1234567890ULL}}, "interest=78187493520"},
        {"%l", {int64_t{-9000000000LL}}, "-9000000000"},
        {"%d keeps 32 bits", {int64_t{0x100000005LL}}, "5 keeps 32 bits"},
        {"%c%c", {int64_t{'o'}, int64_t{'k'}}, "ok"},
        {"%x %o %i", {uint64_t{255}, uint64_t{8}, int64_t{3}}, "ff 10 3"},
        {"%05d|%-4s|", {int64_t{42}, std::string("ab")}, "00042|ab  |"},
        {"100%% sure %q", {}, "100% sure q"},
        {"missing %d and %s.", {int64_t{1}}, "missing 1 and ."},
        {"text as number %d", {std::string("x")}, "text as number 0"},
        {"number as text %s", {int64_t{3}}, "number as text "},
        {"trailing %", {}, "trailing "},
    };
    for (const Expansion& c : cases) EXPECT_EQ(expandLogFormat(c.format, c.args), c.expected) << c.format;
}

TEST(BridgeLogTest, AWidthOrPrecisionAboveTheLimitIsCutTo255) {
    // Each filler leaves room for its value: 254 zeros and one digit, or 253 blanks and "ab", make
    // 255 characters.
    const std::string zeros254(254, '0'), blanks253(253, ' ');
    const Expansion cases[] = {
        {"%.999999999l", {int64_t{7}}, ""},
        {"%0300d", {int64_t{7}}, ""},
        {"%999999999999999999999s", {std::string("ab")}, ""},
        {"%255.255X", {uint64_t{0xF}}, ""},
        {"%-50h05050h01h0s", {std::string("ab")}, ""},
    };
    // Stands in for the empty expected fields above, which are not read; the order must follow the
    // cases.
    const std::string expected[] = {zeros254 + "7", zeros254 + "7", blanks253 + "ab", zeros254 + "F", "ab" + blanks253};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(expandLogFormat(cases[i].format, cases[i].args), expected[i]) << cases[i].format;
}

// Both "l" and "be16" count as linear, while "a" and "u" are passed over, as is a 22050 entry.
// Entries end at a semicolon or a comma, and an entry lacking its rate or its coding is skipped.
// The coding is everything after the first dot, so "16000.l.x" gives "l.x".
TEST(BridgeLogTest, TheFirstLinearFormatAt16000Or8000) {
    const std::pair<const char*, std::optional<VoiceFormat>> cases[] = {
        {"16000.l;8000.l", VoiceFormat{16000, "l"}},
        {"16000.a,16000.u;8000.l", VoiceFormat{8000, "l"}},
        {"22050.l;16000.be16", VoiceFormat{16000, "be16"}},
        {"16000.a;8000.u", std::nullopt},
        {"16000;8000.;.l;,;", std::nullopt},
        {"", std::nullopt},
        {"16000.l.x", VoiceFormat{16000, "l.x"}},
    };
    for (const auto& [entries, expected] : cases) EXPECT_EQ(firstLinearFormat(entries), expected) << entries;
}

}  // namespace
}  // namespace sapi
