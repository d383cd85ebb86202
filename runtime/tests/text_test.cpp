// Text routines, CRC-16, wide text and the security descriptor stand-in.
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/portable.h"

namespace text_test {
namespace {

TEST(StrCmpNoCase, FoldsOnlyAsciiLettersAndComparesUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"ABC", "abc", 0},         {"abc", "abcd", -1},           {"abcd", "abc", 1}, {"", "", 0},
        {"a", "B", 'a' - 'b'},     {"\xC9", "\xE9", 0xC9 - 0xE9},  // accented letters are not folded
        {"\xFF", "a", 0xFF - 'a'},                                 // bytes compare as unsigned values
        {"[", "{", '[' - '{'},                                     // only A-Z fold, not the bytes around them
    };
    // Two differing bytes give their difference after folding, so "a" against "B" is 97 - 98 = -1.
    // When one text is a prefix of the other, the result is plain -1 or 1, not the value of the
    // extra byte.
    for (const auto& c : cases) EXPECT_EQ(SNVStrCmpNoCase(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// The text is taken by value because the tokenizer writes terminators into it. Each token points
// into that copy, so it is stored as a string of its own before the copy goes away.
std::vector<std::string> tokens(std::string text, const char* delimiters) {
    std::vector<std::string> out;
    size_t position = 0;
    while (const char* t = SNVNextToken(text.data(), delimiters, &position)) out.push_back(t);
    return out;
}

TEST(NextToken, RunsOfDelimitersGiveNoEmptyTokens) {
    EXPECT_EQ(tokens("a\r\n\r\nb", "\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tokens("one two", ","), (std::vector<std::string>{"one two"}));
    EXPECT_EQ(tokens("", ","), std::vector<std::string>{});
    // Only a remainder that begins with a delimiter gives an empty token.
    EXPECT_EQ(tokens(",x,,y,", ","), (std::vector<std::string>{"", "x", "y"}));
}

TEST(NextToken, OverwritesDelimitersAndAdvancesPosition) {
    char text[] = "ab;;cd";
    size_t position = 0;
    EXPECT_STREQ(SNVNextToken(text, ";", &position), "ab");
    // Both delimiters are zeroed and skipped in one call, so the position moves from 0 past index
    // 3 to 4, where "cd" begins. The caller must pass the same text and position again to go on.
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(text[3], 0);
    EXPECT_STREQ(SNVNextToken(text, ";", &position), "cd");
    EXPECT_EQ(SNVNextToken(text, ";", &position), nullptr);
}

TEST(EscapeText, EscapesControlCharactersAndBackslash) {
    char out[SNV_ESCAPE_BUFFER_SIZE];
    // The double quote passes through unchanged, so the result is not ready to be put inside a
    // quoted string.
    EXPECT_STREQ(SNVEscapeText("a\tb\nc\rd\\e\"f", out), "a\\tb\\nc\\rd\\\\e\"f");
}

TEST(EscapeText, StopsAtTheLimitWithinTheBuffer) {
    // The buffer is exactly as large as promised, so a write past it shows
    // under AddressSanitizer.
    std::vector<char> out(SNV_ESCAPE_BUFFER_SIZE);
    // The length is checked before each character: plain text stops at 1019, while tabs reach
    // 1018, are still below the limit, and add one more pair for 1020.
    EXPECT_EQ(std::strlen(SNVEscapeText(std::string(2000, 'x').c_str(), out.data())), 1019u);
    // An escape pair begun just below the limit still goes in whole.
    EXPECT_EQ(std::strlen(SNVEscapeText(std::string(2000, '\t').c_str(), out.data())), 1020u);
    // The first backslash starts at 1018 and fills up to 1020. The second finds the limit passed
    // and is left out.
    EXPECT_EQ(std::strlen(SNVEscapeText((std::string(1018, 'x') + "\\\\").c_str(), out.data())), 1020u);
}

TEST(ReplaceSpan, WritesWholeResultOrNothing) {
    const char* text = "hello world";
    char out[16];
    // "hello" + "big" + " world" = 14 characters, 15 bytes.
    EXPECT_STREQ(SNVReplaceSpan(text, text, text + 5, "big", out, 15), "big world");
    EXPECT_STREQ(SNVReplaceSpan(text, text + 6, text + 11, "there", out, sizeof out), "hello there");
    // Old content in the buffer shows that a refusal writes an empty string and does not leave the
    // buffer untouched.
    std::strcpy(out, "stale");
    EXPECT_STREQ(SNVReplaceSpan(text, text, text + 5, "bigger", out, 12), "");  // needs 13
    // The size includes the terminator: "bigge world" has 11 characters and fits 12 exactly, while
    // "bigger world" needs one more.
    EXPECT_STREQ(SNVReplaceSpan(text, text, text + 5, "bigge", out, 12), "bigge world");
    EXPECT_STREQ(SNVReplaceSpan(text, text + 5, text + 2, "x", out, sizeof out), "");  // span backwards
}

TEST(IntToText, CoversSignAndExtremes) {
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-45, "-45"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        // Twelve bytes is the exact need of the longest value, "-2147483648": 11 characters and
        // the terminator. That value also has no positive counterpart in 32 bits.
        char out[12];
        EXPECT_STREQ(SNVIntToText(c.value, out), c.text);
    }
}

TEST(StrReverse, ReversesInPlace) {
    // Covers an odd length with a middle character that stays put, an even length with a byte
    // above 127, and an empty text.
    char odd[] = "abc", even[] = "ab\xE9z", empty[] = "";
    EXPECT_STREQ(SNVStrReverse(odd), "cba");
    EXPECT_STREQ(SNVStrReverse(even),
                 "z\xE9"
                 "ba");
    EXPECT_STREQ(SNVStrReverse(empty), "");
}

TEST(Crc16, MatchesCheckValuesAndContinues) {
    // The running value is both the start and the place where the new CRC is stored. It must be 0
    // for a fresh calculation, and a null pointer counts as starting from 0.
    uint32_t running = 0;
    EXPECT_EQ(SNVCrc16("123456789", 9, &running), 0xBB3Du);
    EXPECT_EQ(running, 0xBB3Du);
    running = 0x77;
    EXPECT_EQ(SNVCrc16("abc", 3, &running), 0x8D88u);
    // In pieces, from the running value, it gives the same as in one go.
    running = 0;
    SNVCrc16("1234", 4, &running);
    SNVCrc16("56789", 5, &running);
    EXPECT_EQ(running, 0xBB3Du);
    EXPECT_EQ(SNVCrc16("123456789", 9, nullptr), 0xBB3Du);
}

TEST(WideText, UnitsAreSixteenBitAndUnsigned) {
    SNVWChar buffer[16];
    SNVWidenAscii(buffer, "a\xE9");
    // Where char is signed, a direct conversion of this byte would give 0xFFE9.
    EXPECT_EQ(buffer[1], 0x00E9);  // not sign-extended
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(SNVWcsLen(buffer), 2u);

    SNVWcsCat(buffer, u"\x4E2D!");
    EXPECT_EQ(SNVWcsCmp(buffer, u"a\xE9\x4E2D!"), 0);
    EXPECT_EQ(SNVWcsChr(buffer, u'!'), buffer + 3);
    EXPECT_EQ(SNVWcsChr(buffer, u'z'), nullptr);
    // As a signed value 0xFFFF would be -1 and sort before "a".
    EXPECT_LT(SNVWcsCmp(u"a", u"\xFFFF"), 0);
    EXPECT_GT(SNVWcsCmp(u"ab", u"a"), 0);
    EXPECT_EQ(SNVWcsNCmp(u"abX", u"abY", 2), 0);

    // Filled with nines so that the zeros after the copied "x" must come from the copy itself,
    // which pads up to the given count.
    SNVWChar padded[4] = {9, 9, 9, 9};
    SNVWcsNCpy(padded, u"x", 4);
    EXPECT_EQ(padded[0], u'x');
    EXPECT_EQ(padded[3], 0);
    // A count of 1 appends only "y", giving "xy".
    SNVWcsNCat(padded, u"yz", 1);
    EXPECT_EQ(SNVWcsCmp(padded, u"xy"), 0);
}

TEST(SecurityDescriptor, SucceedsAndFrees) {
    unsigned char descriptor[64] = {};
    // The access list is an allocation separate from the caller's descriptor buffer and has its
    // own free function. A null descriptor yields no list, and freeing a null list is harmless.
    SNVAccessList* list = SNVBuildSecurityDescriptor(descriptor);
    EXPECT_NE(list, nullptr);
    SNVFreeAccessList(list);
    EXPECT_EQ(SNVBuildSecurityDescriptor(nullptr), nullptr);
    SNVFreeAccessList(nullptr);
}

}  // namespace
}  // namespace text_test
