// A read element's copy of the text: ended so that a reader walking to the
// ending, byte by byte or unit by unit, stays inside it.
#include "core/stage/read_element.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "core/stage/reading_code.h"

namespace {

struct FreeElement {
    void operator()(SNVReadElement* element) const { SNVFreeReadElement(element); }
};

// The 16-bit units up to the ending zero unit, as TOP walks a UTF-16 text.
size_t unitsOf(const char* text) {
    size_t units = 0;
    while (text[2 * units] || text[2 * units + 1]) ++units;
    return units;
}

TEST(ReadElementTest, AUtf16TextOfAnOddByteCountEndsOnAUnitBoundary) {
    struct Case {
        std::string bytes;
        size_t units;
    } cases[] = {{"", 0}, {"a", 1}, {std::string("a\0", 2), 1}, {std::string("\xFF\xFF\xE9", 3), 2}, {"abcd", 2}};
    for (const Case& c : cases) {
        const std::unique_ptr<SNVReadElement, FreeElement> element(
            SNVAllocReadElement(c.bytes.data(), c.bytes.size(), SNV_BLOCK_UTF16, 0, nullptr, 0, 1));
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(SNVTextEnding(c.bytes.size(), SNV_BLOCK_UTF16), 2 + c.bytes.size() % 2) << c.bytes.size();
        EXPECT_EQ(unitsOf(element->text), c.units) << c.bytes.size() << " bytes";
    }
}

TEST(ReadElementTest, An8BitTextEndsWithOneZeroByte) {
    EXPECT_EQ(SNVTextEnding(3, SNV_CODING_ANSI), 1u);
    const std::unique_ptr<SNVReadElement, FreeElement> element(
        SNVAllocReadElement("abc", 3, SNV_CODING_ANSI, 0, nullptr, 0, 1));
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->text, "abc");
}

}  // namespace
