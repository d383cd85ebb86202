// Reading codes: the code for each pair of reading parameters, the UTF-8
// test, and what a file's first bytes decide over the coding given.
#include "core/stage/reading_code.h"
#include <gtest/gtest.h>
#include <string>
#include "core/config/settings.h"
#include "snv/portable.h"

namespace {

// A code is a block start for the coding plus 0 to 2 for the reading mode: ANSI starts at 0,
// UTF-16 at 3, UTF-8 at 6 and ISO at 9; paragraph adds 0, multiline 1, and SSML and XML both 2.
// Multiline UTF-8 is thus 6 + 1 = 7. An unknown mode counts as multiline and an unknown coding as
// ANSI, so the pair 7, 7 gives 1.
TEST(ReadingCodeTest, ReadingModeAndCodingGiveKindAndBlock) {
    struct Case {
        int32_t readingMode, coding;
        uint32_t code;
    } cases[] = {
        {SNV_READING_PARAGRAPH, SNV_CODING_ANSI, 0},
        {SNV_READING_MULTILINE, SNV_CODING_ANSI, 1},
        {SNV_READING_SSML, SNV_CODING_ANSI, 2},
        {SNV_READING_XML, SNV_CODING_ANSI, 2},
        {SNV_READING_PARAGRAPH, SNV_CODING_UTF16, 3},
        {SNV_READING_MULTILINE, SNV_CODING_UTF16, 4},
        {SNV_READING_SSML, SNV_CODING_UTF16, 5},
        {SNV_READING_PARAGRAPH, SNV_CODING_UTF8, 6},
        {SNV_READING_MULTILINE, SNV_CODING_UTF8, 7},
        {SNV_READING_XML, SNV_CODING_UTF8, 8},
        {SNV_READING_PARAGRAPH, SNV_CODING_ISO, 9},
        {SNV_READING_MULTILINE, SNV_CODING_ISO, 10},
        {SNV_READING_SSML, SNV_CODING_ISO, 11},
        // Anything else reads as several-line paragraphs of ANSI text.
        {7, 7, 1},
        {SNV_READING_PARAGRAPH, SNV_CODING_DETECT, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVReadingCode(c.readingMode, c.coding), c.code) << c.readingMode << " " << c.coding;
    }
}

// Plain ASCII must answer false, since nothing in it tells UTF-8 from ANSI. Only the shape of a
// sequence counts: the six-byte row passes though its payload bits are all zero.
TEST(ReadingCodeTest, Utf8NeedsOneWellFormedSequenceAndNoStrayHighByte) {
    struct Case {
        const char* why;
        // The row with a lead byte before ASCII splits its literal because "a" is a hex digit and
        // would otherwise be read into the \xC3 escape.
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"plain ASCII", "hola", false},
        {"two-byte sequence", "d\xC3\xB3lar", true},
        {"three-byte sequence", "\xE2\x82\xAC", true},
        {"six-byte sequence", "\xFC\x80\x80\x80\x80\x80", true},
        {"Latin-1 byte", "d\xF3lar", false},
        {"stray continuation byte", "\xC3\xB3\xB3", false},
        {"sequence cut by the end", "ab\xE2\x82", false},
        {"lead byte followed by ASCII",
         "\xC3"
         "a",
         false},
        {"byte 127", "\xC3\xB3\x7F", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SNVLooksLikeUtf8(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.utf8) << c.why;
    }
}

// Without a mark, zero bytes at odd positions speak for little-endian and at even ones for
// big-endian, and the larger count wins. "h\0\0\x01i\0" has zeros at 1, 2 and 5, two odd against
// one even, so it is little-endian; zeros at 10 and 11 tie, and the text falls back to 8-bit.
TEST(ReadingCodeTest, AFilesFirstBytesDecideItsCodingOverTheOneGiven) {
    // The byte order of UTF-16 found: none, little-endian or big-endian.
    enum Order { kNone, kLittle, kBig };
    struct Case {
        const char* why;
        // Rows holding zero bytes pass an explicit length, as a string built from the bare literal
        // would stop at the first zero.
        std::string bytes;
        int32_t readingMode, coding;
        uint32_t code;
        // Length of the mark found: 2 for UTF-16, 3 for UTF-8, 0 when the coding was inferred from
        // the content.
        uint8_t bom;
        // True just in the rows that give SNV_READING_DETECT; their codes are the markup ones,
        // such as 3 + 2 = 5 for UTF-16.
        bool checkMarkup;
        Order order = kNone;
    } cases[] = {
        {"UTF-16 mark over ANSI", std::string("\xFF\xFEh\0", 4), SNV_READING_MULTILINE, SNV_CODING_ANSI, 4, 2, false,
         kLittle},
        {"UTF-16 mark over ISO", std::string("\xFF\xFEh\0", 4), SNV_READING_PARAGRAPH, SNV_CODING_ISO, 3, 2, false,
         kLittle},
        {"big-endian UTF-16 mark", std::string("\xFE\xFF\0h", 4), SNV_READING_MULTILINE, SNV_CODING_ISO, 4, 2, false,
         kBig},
        {"little-endian UTF-16 without a mark", std::string("h\0o\0l\0a\0", 8), SNV_READING_MULTILINE, SNV_CODING_ANSI,
         4, 0, false, kLittle},
        {"big-endian UTF-16 without a mark", std::string("\0h\0o\0l\0a", 8), SNV_READING_PARAGRAPH, SNV_CODING_DETECT,
         3, 0, false, kBig},
        {"UTF-16 without a mark, a character with a zero low byte", std::string("h\0\0\x01i\0", 6),
         SNV_READING_MULTILINE, SNV_CODING_UTF8, 4, 0, false, kLittle},
        {"as many zero bytes on either side is no UTF-16", std::string("hola mundo\0\0", 12), SNV_READING_MULTILINE,
         SNV_CODING_UTF16, 1, 0, false},
        {"UTF-8 mark", "\xEF\xBB\xBFhola", SNV_READING_SSML, SNV_CODING_ANSI, 8, 3, false},
        {"UTF-8 mark alone is too short", "\xEF\xBB", SNV_READING_MULTILINE, SNV_CODING_UTF8, 1, 0, false},
        {"UTF-8 without a mark", "d\xC3\xB3lar", SNV_READING_MULTILINE, SNV_CODING_ANSI, 7, 0, false},
        {"ANSI found for a UTF-16 code", "hola", SNV_READING_MULTILINE, SNV_CODING_UTF16, 1, 0, false},
        {"ANSI found keeps ISO", "d\xF3lar", SNV_READING_PARAGRAPH, SNV_CODING_ISO, 9, 0, false},
        {"one byte is ANSI", "h", SNV_READING_MULTILINE, SNV_CODING_UTF8, 1, 0, false},
        {"detected coding", "d\xC3\xB3lar", SNV_READING_MULTILINE, SNV_CODING_DETECT, 7, 0, false},
        {"detected reading mode, UTF-16", std::string("\xFF\xFE<\0", 4), SNV_READING_DETECT, SNV_CODING_ANSI, 5, 2,
         true, kLittle},
        {"detected reading mode, big-endian UTF-16", std::string("\xFE\xFF\0<", 4), SNV_READING_DETECT, SNV_CODING_ANSI,
         5, 2, true, kBig},
        {"detected reading mode, ISO", "<speak/>", SNV_READING_DETECT, SNV_CODING_ISO, 2, 0, true},
    };
    // The expected swap depends on the machine running the test, so the rows name the text's byte
    // order instead.
    const bool hostLittle = SNVHostIsLittleEndian();
    for (const Case& c : cases) {
        const SNVDetectedInput d = SNVDetectInput(
            c.readingMode, c.coding, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), true);
        EXPECT_EQ(d.code, c.code) << c.why;
        EXPECT_EQ(d.bomLength, c.bom) << c.why;
        EXPECT_EQ(d.checkMarkup, c.checkMarkup) << c.why;
        // On a little-endian host a kBig row expects a swap and a kLittle row none; a big-endian
        // host reverses both. Without the kNone test, 8-bit rows would expect a swap on a
        // little-endian host.
        const bool swap = c.order != kNone && (c.order == kLittle) != hostLittle;
        EXPECT_EQ(d.swapBytes, swap) << c.why;
    }
}

// These are the bytes of the first row above, which as a file give code 4 and a mark of 2; with
// the last argument false the ANSI multiline code 1 stands and no mark is counted.
TEST(ReadingCodeTest, ABufferKeepsTheCodingGiven) {
    const std::string bytes("\xFF\xFEh\0", 4);
    const SNVDetectedInput d = SNVDetectInput(SNV_READING_MULTILINE, SNV_CODING_ANSI,
                                              reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
    EXPECT_EQ(d.code, 1u);
    EXPECT_EQ(d.bomLength, 0);
}

}  // namespace
