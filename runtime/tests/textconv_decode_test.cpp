/*
 * Checks that SNVDecodeText turns UTF-8 and UTF-16 input into single-byte text, with damaged or
 * unsupported sequences dropped and not reported as errors. A shared helper runs the conversion on
 * an exactly sized input and returns the output up to its terminator, while tables pair inputs
 * with expected bytes. The last tests cover the output capacity, which leaves out the terminator,
 * and the refusal of bad arguments.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "snv/textconv.h"

namespace {

// Decodes from a heap copy sized exactly to the input and its terminator, so
// that AddressSanitizer sees any read past the end.
template <typename Unit>
std::string decode(const std::basic_string<Unit>& input, const char* encoding, uint32_t capacity = 256,
                   SNVResult* result = nullptr) {
    auto exact = std::make_unique<Unit[]>(input.size() + 1);
    std::memcpy(exact.get(), input.c_str(), (input.size() + 1) * sizeof(Unit));
    // One byte more than the capacity, for the terminator. The "#" filling makes an output that
    // was never terminated visible in the returned text.
    std::string out(capacity + 1, '#');
    char* buffer = out.data();
    const SNVResult r = SNVDecodeText(exact.get(), &buffer, capacity, encoding);
    if (result) *result = r;
    return out.substr(0, std::strlen(out.c_str()));
}

struct Utf8Case {
    const char* what;
    const char* input;
    const char* expected;
};

// The euro sign E2 82 AC is U+20AC and maps to 0x80, whereas C4 81 is U+0101, has no mapping and
// keeps its low byte 0x01. C4 80 is U+0100, whose low byte 0 would end the output early, so it is
// dropped. After a broken sequence decoding resumes at the next ordinary character: C3 followed by
// "A" still gives "A".
const Utf8Case kUtf8Cases[] = {
    {"ascii", "hola", "hola"},
    {"e acute", "caf\xC3\xA9", "caf\xE9"},
    {"euro sign", "5 \xE2\x82\xAC", "5 \x80"},
    {"greek small alpha", "\xCE\xB1", "\xE1"},
    {"greek capital alpha with tonos avoids the pause sign", "\xCE\x86", "\xA2"},
    {"right single quotation mark",
     "l\xE2\x80\x99"
     "a",
     "l'a"},
    {"four-byte emoji dropped",
     "a\xF0\x9F\x98\x80"
     "b",
     "ab"},
    {"trailing lone four-byte lead", "x\xF0", "x"},
    {"four-byte lead cut short",
     "x\xF0\x9F"
     "y",
     "xy"},
    {"two-byte lead at the end", "x\xC3", "x"},
    {"two-byte lead before ascii",
     "\xC3"
     "A",
     "A"},
    {"three-byte sequence cut after two bytes",
     "\xE2\x82"
     "A",
     "A"},
    {"three-byte lead at the end", "a\xE2", "a"},
    {"overlong three-byte form",
     "\xE0\x80\x80"
     "z",
     "z"},
    {"stray continuation byte",
     "a\x80"
     "b",
     "ab"},
    {"invalid lead bytes",
     "\xC0\xC1\xF5\xFF"
     "q",
     "q"},
    {"encoded surrogate",
     "a\xED\xA0\x80"
     "b",
     "ab"},
    {"unit with zero low byte does not end the text",
     "a\xC4\x80"
     "b",
     "ab"},
    {"other units keep their low byte", "\xC4\x81", "\x01"},
};

TEST(DecodeUtf8, ConvertsToEngineText) {
    for (const Utf8Case& c : kUtf8Cases) {
        SNVResult result = 1;
        EXPECT_EQ(decode(std::string(c.input), "UTF-8", 256, &result), c.expected) << c.what;
        // Malformed input still counts as success, so a caller cannot learn from the result that
        // characters were dropped.
        EXPECT_EQ(result, SNV_OK) << c.what;
    }
}

struct Utf16Case {
    const char* what;
    std::u16string input;
    const char* expected;
};

TEST(DecodeUtf16, ConvertsToEngineText) {
    const Utf16Case cases[] = {
        {"latin-1", u"caf\u00E9", "caf\xE9"},
        {"low byte of other units", u"\u0101", "\x01"},
        {"greek", u"\u03B1\u03A9", "\xE1\xD9"},
        {"euro sign", u"\u20AC", "\x80"},
        {"surrogate pair dropped", u"a\U0001F600b", "ab"},
        {"zero low byte dropped", u"a\u0100b", "ab"},
    };
    for (const Utf16Case& c : cases) {
        // The encoding name is in lower case here and in upper case elsewhere, and both are
        // accepted. Both halves of the surrogate pair vanish, not just one.
        EXPECT_EQ(decode(c.input, "utf-16"), c.expected) << c.what;
    }
}

TEST(DecodeText, KeepsToCapacity) {
    std::string buffer(8, '#');
    char* out = buffer.data();
    ASSERT_EQ(SNVDecodeText("abcdef", &out, 3, "UTF-8"), SNV_OK);
    // Capacity 3 yields three characters and a terminator at index 3. The "#" at index 4 must
    // survive.
    EXPECT_EQ(buffer.substr(0, 5), std::string("abc\0#", 5));

    EXPECT_EQ(decode(std::u16string(u"abcdef"), "UTF-16", 2), "ab");
    // Even with capacity 0 the terminator is written, so the buffer needs at least one byte.
    EXPECT_EQ(decode(std::string("a\xC3\xA9"), "UTF-8", 0), "");
}

TEST(DecodeText, RefusesBadArguments) {
    SNVResult result = SNV_OK;
    EXPECT_EQ(decode(std::string("abc"), "latin1", 16, &result), "");
    EXPECT_EQ(result, SNV_ERR_ARGUMENT);

    // The buffer starts with text, so the empty result shows that a null input still clears the
    // output. The two calls after it differ: one passes no pointer to the buffer pointer, the
    // other a buffer pointer that is null.
    char buffer[4] = "xyz";
    char* out = buffer;
    EXPECT_EQ(SNVDecodeText(nullptr, &out, 3, "UTF-8"), SNV_ERR_ARGUMENT);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SNVDecodeText("a", nullptr, 3, "UTF-8"), SNV_ERR_ARGUMENT);
    out = nullptr;
    EXPECT_EQ(SNVDecodeText("a", &out, 3, "UTF-8"), SNV_ERR_ARGUMENT);
}

}  // namespace
