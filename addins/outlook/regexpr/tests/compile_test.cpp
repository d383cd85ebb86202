// Compiling: errors and their positions, the program of small patterns, the
// contents of classes, and the object's settings.
#include <bitset>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "regexpr.h"
#include "regexpr_test_support.h"

namespace {

using outlook::ERegExpr;
using outlook::TRegExpr;

struct ErrorCase {
    const char* pattern;
    int code;
    // How many pattern characters the compiler had consumed when it gave up: 0 for "*a", where the
    // first character already fails, and 2 for "(a", where the end of the pattern does.
    int position;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << "/" << c.pattern << "/"; }

class RegExprCompileErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RegExprCompileErrorTest, RaisesTheCodeAtThePosition) {
    const ErrorCase& c = GetParam();
    TRegExpr re;
    re.SetExpression(c.pattern);
    try {
        re.Compile();
        // FAIL records the failure and returns from the test, so a pattern that compiles by
        // mistake does not run on to the checks below.
        FAIL() << "compiled";
    } catch (const ERegExpr& e) {
        EXPECT_EQ(e.ErrorCode(), c.code);
        EXPECT_EQ(e.CompilerErrorPos(), c.position);
        EXPECT_EQ(re.CompilerErrorPos(), c.position);
        EXPECT_EQ(re.LastError(), c.code);
        // For "(a" this is "TRegExpr(comp): ParseReg Unmatched () (pos 2)". The suffix is expected
        // at position 0 too, as in the "*a" case.
        EXPECT_EQ(e.what(), TRegExpr::ErrorText(c.code) + " (pos " + std::to_string(c.position) + ")");
    }
    // A failed compilation must leave no partial program behind that a later match could run.
    EXPECT_TRUE(re.program().empty());
    // Matching compiles on demand and raises the same error.
    re.SetInputString("abc");
    try {
        re.ExecAt(1);
        FAIL() << "matched";
    } catch (const ERegExpr& e) {
        EXPECT_EQ(e.ErrorCode(), c.code);
    }
}

const ErrorCase kErrors[] = {
    {"(((((((((((((((a)))))))))))))))", 102, 15},
    {"(a", 103, 2},
    {"(a|b", 103, 4},
    {"(?i", 103, 3},
    {"a)", 104, 1},
    {"(a*)*", 106, 4},
    {"()+", 106, 2},
    {"a?{2}", 107, 2},  // a count after a quantifier
    {"(\\b){2}", 106, 4},
    {"a**", 107, 2},
    {"a{1}{2}", 107, 4},
    {"a*??", 107, 3},
    {"\\x4g", 108, 3},
    {"[\\xg0]", 108, 3},
    {"[z-a]", 109, 4},
    {"[a-\\x20]", 109, 7},
    {"[a\\", 110, 3},
    {"\\x4", 111, 3},
    {"\\x{41", 111, 5},
    {"\\x{100}", 112, 5},
    {"[a", 113, 2},
    {"[^]", 113, 3},
    {"*a", 115, 0},
    {"a|+", 115, 2},
    {"a\\", 116, 2},
    {"a]", 119, 1},
    {"a}", 119, 1},
    {"{2}", 119, 2},  // a brace that begins no atom's count is a literal, its closing one is not
    {"a{123456789}", 122, 10},
    {"a{2,1}", 124, 6},
    {"(?#abc", 125, 6},
    {"(?q)", 127, 2},
    {"(?i-:)", 127, 4},
};
INSTANTIATE_TEST_SUITE_P(Patterns, RegExprCompileErrorTest, ::testing::ValuesIn(kErrors));

TEST(RegExprCompileTest, NoExpressionRaises1003) {
    TRegExpr re;
    try {
        re.Compile();
        FAIL() << "compiled";
    } catch (const ERegExpr& e) {
        EXPECT_EQ(e.ErrorCode(), 1003);
        EXPECT_EQ(e.CompilerErrorPos(), 0);
        // An exec-stage error, so the text has no "(pos 0)" although the position reads 0.
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare pointers.
        EXPECT_STREQ(e.what(), "TRegExpr(exec): Not Assigned Expression Property");
    }
}

// Fourteen is kMaxGroups, and the opcodes depend on it: a group opens with 39 plus its number, so
// a fifteenth would get 54, the base of the closing opcodes. The one object is reused, so each
// SetExpression must also replace the program compiled before.
TEST(RegExprCompileTest, FifteenGroupsAreTooMany) {
    std::string fourteen;
    for (int i = 0; i < 14; ++i) fourteen += "(a)";
    TRegExpr re;
    re.SetExpression(fourteen);
    EXPECT_NO_THROW(re.Compile());
    re.SetExpression(fourteen + "(a)");
    EXPECT_THROW(re.Compile(), ERegExpr);
    re.SetExpression(fourteen + "(?#x)(?i)");  // comments and switches are no groups
    EXPECT_NO_THROW(re.Compile());
}

struct ProgramCase {
    const char* pattern;
    // The whole program cell by cell, so a change of opcode numbers, offsets or padding shows up
    // here.
    std::vector<int> bytes;
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << "/" << c.pattern << "/"; }

class RegExprProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(RegExprProgramTest, CompilesToTheseBytes) {
    TRegExpr re;
    re.SetExpression(GetParam().pattern);
    re.Compile();
    const std::vector<int> bytes(re.program().begin(), re.program().end());
    EXPECT_EQ(bytes, GetParam().bytes);
}

// The lowest and highest byte of kUnlimited, the upper count stored when the pattern gives none.
constexpr int kMaxLow = 0xFE, kMaxHigh = 0x7F;  // 2147483646, little-endian: FE FF FF 7F
// Offsets count from the opcode of their own node. In "ab" the magic cell is at 0, the branch at 1
// goes on 13 to the end node at 14, and the literal at 6 goes on 8 to the same place. The operand
// of a simple repeat has offset 0, as in "a*", because the repeat node carries the link onward. In
// "(a)*" the bytes E5 FF FF FF are -27, leading from the back link at 33 to the branch at 6. In
// "(a)*?" the loop node at 33 stores 22, the distance back to its body at 11.
const ProgramCase kPrograms[] = {
    {"ab", {216, 6, 13, 0, 0, 0, 8, 8, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0}},
    {"a*", {216, 6, 17, 0, 0, 0, 10, 12, 0, 0, 0, 8, 0, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0}},
    {"a|b", {216, 6, 12, 0, 0, 0, 8, 19, 0, 0, 0, 'a', 0, 6, 12, 0, 0, 0, 8, 7, 0, 0, 0, 'b', 0, 0, 0, 0, 0, 0}},
    {"(a)",
     {216, 6, 27, 0, 0, 0, 40, 5, 0, 0, 0, 6, 12, 0, 0, 0, 8, 7, 0, 0, 0, 'a', 0, 55, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"[ab]", {216, 6, 13, 0, 0, 0, 25, 8, 0, 0, 0, 'a', 'b', 'b', 0, 0, 0, 0, 0}},
    {"a{2,3}", {216, 6, 25, 0, 0, 0, 18, 20, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 8, 0, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0}},
    {"a??", {216, 6, 25, 0, 0, 0, 32, 20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0}},
    {"\\1", {216, 6, 11, 0, 0, 0, 28, 6, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    // A lazy loop: entry, body, and the loop node with its counts and the
    // way back to the body.
    {"(a)*?",
     {216, 6, 49, 0, 0, 0,  23, 27, 0, 0, 0, 40, 5, 0, 0,       0,    6,    12,       0,  0, 0, 8, 7, 0, 0, 0, 'a', 0,
      55,  5, 0,  0, 0, 33, 17, 0,  0, 0, 0, 0,  0, 0, kMaxLow, 0xFF, 0xFF, kMaxHigh, 22, 0, 0, 0, 0, 0, 0, 0, 0}},
    // A greedy star on a group: a branch whose alternative links back to it,
    // or nothing.
    {"(a)*", {216, 6,  47, 0, 0, 0, 6, 32,   0,    0,    0,    40, 5, 0, 0, 0, 6, 12, 0, 0, 0, 8, 7, 0, 0, 0, 'a',
              0,   55, 5,  0, 0, 0, 7, 0xE5, 0xFF, 0xFF, 0xFF, 6,  5, 0, 0, 0, 9, 5,  0, 0, 0, 0, 0, 0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(SmallPatterns, RegExprProgramTest, ::testing::ValuesIn(kPrograms));

// A class compiled alone: its node, and the characters it accepts.
struct ClassCase {
    const char* pattern;
    // Switches applied before compiling: "i" turns one on, "-r" turns one off.
    const char* modifiers;
    int opcode;
    std::string members;  // of the tiny set, or the characters the full set holds
    // Read for opcode 27 alone. A negated tiny set has its own opcode, 26, so "[^ab]" leaves this
    // false.
    bool complemented;    // the full set holds all but the members
};

void PrintTo(const ClassCase& c, std::ostream* out) { *out << "/" << c.pattern << "/" << c.modifiers; }

class RegExprClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(RegExprClassTest, HoldsTheseCharacters) {
    const ClassCase& c = GetParam();
    TRegExpr re;
    // Modifiers have to be set before Compile, because the class is expanded there: with i,
    // "[a-c]" is stored as six letters.
    outlook::testing::setModifiers(re, c.modifiers);
    re.SetExpression(c.pattern);
    re.Compile();
    const auto program = re.program();
    // The magic cell takes index 0 and the enclosing branch 1 to 5, so the class node starts at 6;
    // its opcode and 4-byte offset put the operand at 11.
    constexpr size_t kNode = 6, kOperand = 11;
    // An ASSERT, since the opcode decides how the operand is read: 3 characters for a tiny set, 32
    // bytes of bits for a full one.
    ASSERT_EQ(program[kNode], c.opcode);
    if (c.opcode != 27) {
        EXPECT_EQ(std::string(program.begin() + kOperand, program.begin() + kOperand + 3), c.members);
        return;
    }
    std::bitset<256> expected, got;
    // The loop variable is unsigned so that letters such as \xE0 give 224; a negative char would
    // become a huge index and make set throw.
    for (unsigned char m : c.members) expected.set(m);
    // The flip covers all 256 codes, so a negated full set is expected to accept the zero
    // character too.
    if (c.complemented) expected.flip();
    // Character ch is bit ch % 8 of byte ch / 8: "a" (97) is bit 1 of byte 12.
    for (size_t ch = 0; ch < 256; ++ch) got[ch] = program[kOperand + ch / 8] & (1 << (ch % 8));
    EXPECT_EQ(got, expected);
}

// A tiny set is stored in ascending order and padded to three cells with its last member: "[cab]"
// gives "abc", "[ba]" gives "abb". A fourth member forces the full set, where negation is done in
// the bits and the opcode stays 27. A bracket right after the opening, or a hyphen at either edge,
// is an ordinary member. "\\S" inside brackets is just the letter S, while outside them it is the
// negated space set.
const ClassCase kClasses[] = {
    {"[cab]", "", 25, "abc", false},
    {"[ba]", "", 25, "abb", false},
    {"[a]", "", 25, "aaa", false},
    {"[^ab]", "", 26, "abb", false},
    {"[]a]", "", 25, "]aa", false},
    {"[^]a]", "", 26, "]aa", false},
    {"[a-]", "", 25, "-aa", false},
    {"[-a]", "", 25, "-aa", false},
    {"[a\\-z]", "", 25, "-az", false},
    {"[a-a]", "", 25, "aaa", false},
    {"[abcd]", "", 27, "abcd", false},
    {"[^abcd]", "", 27, "abcd", true},
    {"[a-c]", "i", 27, "abcABC", false},
    {"[a]", "i", 25, "Aaa", false},
    {"[\\d]", "", 27, "0123456789", false},
    {"[\\w-]", "", 27, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-", false},
    {"[\\S]", "", 25, "SSS", false},
    {"\\s", "", 27, " \t\n\r\f", false},
    {"\\S", "", 27, " \t\n\r\f", true},
    {"\\W", "", 27, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_", true},
    // With r on, the code-page-1251 letter blocks take the letters outside
    // them: the small yo (184) with 224-255, the capital (168) with 192-223.
    {"[\xE0-\xFF]", "", 27,
     std::string("\xB8") + "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                           "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF",
     false},
    {"[\xE0-\xFF]", "-r", 27,
     "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
     "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF",
     false},
    {"[\xC0-\xDF]", "", 27,
     std::string("\xA8") + "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                           "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF",
     false},
    {"[\xE0-\xFE]", "", 27,
     "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
     "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE",
     false},
};
INSTANTIATE_TEST_SUITE_P(Classes, RegExprClassTest, ::testing::ValuesIn(kClasses));

TEST(RegExprClassTest, TheWholeCyrillicBlockTakesBothOuterLetters) {
    TRegExpr re;
    re.SetExpression("[\xC0-\xFF]+");
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one. The "a" and "b" lie outside the class and so mark where the match must begin and end.
    EXPECT_TRUE(
        re.Exec("a\xA8\xB8\xC0\xFF"
                "b"));
    EXPECT_EQ(re.Match(0), "\xA8\xB8\xC0\xFF");
}

TEST(RegExprSettingsTest, Defaults) {
    TRegExpr re;
    const bool expected[] = {false, true, true, true, false, false};  // i r s g m x
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(re.Modifier(n), expected[n - 1]) << n;
    EXPECT_EQ(re.SpaceChars(), " \t\n\r\f");
    EXPECT_EQ(re.WordChars(), "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");
    EXPECT_EQ(re.LineSeparators(), "\r\n");
    EXPECT_EQ(re.LinePairedSeparator(), "\r\n");
}

// Gives the code of the ERegExpr that the call raises, or 0, the table's "No errors", when it
// returns normally. Other exceptions pass through and fail the test.
int errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ERegExpr& e) {
        return e.ErrorCode();
    }
    return 0;
}

TEST(RegExprSettingsTest, BadValuesRaise) {
    TRegExpr re;
    for (int n : {0, 7, -1}) {
        EXPECT_EQ(errorOf([&] { re.Modifier(n); }), 1013) << n;
        EXPECT_EQ(errorOf([&] { re.SetModifier(n, true); }), 1013) << n;
    }
    try {
        re.SetModifier(9, true);
    } catch (const ERegExpr& e) {
        // 1013 has no row in the error table, hence the text without engine name or stage.
        EXPECT_STREQ(e.what(), "Unknown error");
    }
    // The same character twice, too short and too long. Each is refused with 128, and the pair set
    // before must stay in force.
    for (const char* pair : {"\r\r", "a", "abc"}) {
        EXPECT_EQ(errorOf([&] { re.SetLinePairedSeparator(pair); }), 128) << pair;
        EXPECT_EQ(re.LinePairedSeparator(), "\r\n");
    }
    EXPECT_EQ(errorOf([&] { re.SetLinePairedSeparator("ab"); }), 0);
    EXPECT_EQ(errorOf([&] { re.SetLinePairedSeparator(""); }), 0);
    EXPECT_EQ(re.LinePairedSeparator(), "");
}

// Each call lacks one thing: the expression (1003), the input string (1005), then a valid offset
// (1006), offsets being counted from 1. The first object goes on being used after its failure, so
// LastError must move from 1003 to 1006.
TEST(RegExprSettingsTest, ExecutionErrors) {
    TRegExpr re;
    EXPECT_EQ(errorOf([&] { re.Exec("a"); }), 1003);
    TRegExpr fresh;
    fresh.SetExpression("a");
    EXPECT_EQ(errorOf([&] { fresh.ExecAt(1); }), 1005);
    re.SetExpression("a");
    re.SetInputString("a");
    EXPECT_EQ(errorOf([&] { re.ExecAt(0); }), 1006);
    EXPECT_EQ(re.LastError(), 1006);
    EXPECT_EQ(re.CompilerErrorPos(), 0);
}

TEST(RegExprSettingsTest, ErrorTexts) {
    EXPECT_EQ(TRegExpr::ErrorText(0), "No errors");
    EXPECT_EQ(TRegExpr::ErrorText(103), "TRegExpr(comp): ParseReg Unmatched ()");
    EXPECT_EQ(TRegExpr::ErrorText(104), "TRegExpr(comp): ParseReg Unmatched ()");
    EXPECT_EQ(TRegExpr::ErrorText(110), "TRegExpr(comp): Parse Atom Trailing \\");
    EXPECT_EQ(TRegExpr::ErrorText(1011), "TRegExpr(dump): Corrupted Opcode");
    EXPECT_EQ(TRegExpr::ErrorText(1014), "TRegExpr(exec): Loop Stack Exceeded");
    EXPECT_EQ(TRegExpr::ErrorText(2000), "TRegExpr(misc): Bad p-code imported");
    // 117 falls between the listed 116 and 119, and 1016 comes after the last exec code.
    for (int code : {1, 117, 1013, 1016}) EXPECT_EQ(TRegExpr::ErrorText(code), "Unknown error") << code;
    TRegExpr re;
    try {
        re.RaiseError(1004);
    } catch (const ERegExpr& e) {
        EXPECT_STREQ(e.what(), "TRegExpr(exec): Corrupted Program");
    }
    // RaiseError must record the code as well as throw it.
    EXPECT_EQ(re.LastError(), 1004);
}

// The distance between the cases varies: 32 for \xE9 and \xC9, 16 for \x8A and \x9A, 96 for \xFF
// and \x9F, so flipping one fixed bit would not do. Characters without a partner, such as \xD7 and
// "1", must come back unchanged.
TEST(RegExprSettingsTest, InvertCase) {
    const std::pair<char, char> pairs[] = {{'a', 'A'},       {'Z', 'z'},       {'\xE9', '\xC9'}, {'\xDE', '\xFE'},
                                           {'\x8A', '\x9A'}, {'\xFF', '\x9F'}, {'\xD7', '\xD7'}, {'\xDF', '\xDF'},
                                           {'1', '1'},       {'\xB5', '\xB5'}};
    for (auto [c, other] : pairs) EXPECT_EQ(TRegExpr::InvertCase(c), other) << int(c);
}

}  // namespace
