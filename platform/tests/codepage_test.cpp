// Code page 1252 both ways.
#include "plat/codepage.h"
#include <gtest/gtest.h>

namespace {

// One text in both forms; what is printed when a check fails, since the cases run in a loop.
struct CodePageCase {
    const char* what;
    std::u16string wide;
    std::string ansi;
};

// Pairs that survive the trip both ways.
const CodePageCase kBothWays[] = {
    {"ASCII", u"Hello, 1!", "Hello, 1!"},
    {"Latin-1 letters", u"\u00E9t\u00E9 \u00FF\u00A0", "\xE9t\xE9 \xFF\xA0"},
    {"the euro sign and quotes of 0x80 to 0x9F", u"\u20AC\u2018\u2019\u201C\u201D\u2026", "\x80\x91\x92\x93\x94\x85"},
    {"letters of 0x80 to 0x9F", u"\u0160\u0161\u0152\u0153\u017D\u017E\u0178", "\x8A\x9A\x8C\x9C\x8E\x9E\x9F"},
    {"an undefined byte keeps its value", u"\u0081\u009D", "\x81\x9D"},
};

// Each direction is compared with the table and not with the result of the other, so two errors
// that cancel out would still show.
TEST(CodePage, ConvertsBothWays) {
    for (const CodePageCase& c : kBothWays) {
        EXPECT_EQ(plat::toAnsiCodePage(c.wide), c.ansi) << c.what;
        EXPECT_EQ(plat::fromAnsiCodePage(c.ansi), c.wide) << c.what;
    }
}

// Checked in one direction only, as a question mark cannot be turned back. Each UTF-16 unit gives
// its own mark, hence two for a surrogate pair. U+0080 is lost because byte 0x80 means the euro
// sign, while U+0081 above survives because 1252 assigns nothing to that byte.
TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    const CodePageCase kCases[] = {
        {"Greek and Cyrillic", u"a\u03B1\u0431b", "a??b"},
        {"a C1 control that 1252 uses for a letter", u"\u0080\u008A", "??"},
        {"both halves of a surrogate pair", u"x\xD83D\xDE00y", "x??y"},
    };
    for (const CodePageCase& c : kCases) EXPECT_EQ(plat::toAnsiCodePage(c.wide), c.ansi) << c.what;
}

}  // namespace
