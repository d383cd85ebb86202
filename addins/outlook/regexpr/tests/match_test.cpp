// Matching: (pattern, modifiers, input, offset) gives the match and groups.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "regexpr.h"
#include "regexpr_test_support.h"

namespace {

using outlook::ERegExpr;
using outlook::TRegExpr;

// Runs one search per table row, so a new pattern is a new row, while the plain tests at the end
// cover what takes several calls on one object: repeated searches, changed settings, odd offsets
// and indexes. A row sets modifiers, expression and input, searches from its offset, and then
// compares the whole match and the groups it lists. Positions count from 1, and -1 stands for no
// match. A null pointer in a group list expects a group that took no part, while "" expects one
// that matched an empty text.
constexpr const char* kUnset = nullptr;

struct MatchCase {
    const char* pattern;
    const char* modifiers;  // "i" on, "-g" off, as for setModifiers
    const char* input;
    // 1-based start of the search. Positions still count from the start of the input: "abc" in
    // "xxabcxx" is found at 3 from offset 1 and not at all from offset 4.
    int offset;
    const char* match;  // null: no match
    // Not read when match is null; those rows hold 0.
    int position;       // 1-based, of the match
    // Starts with group 1. Groups left out at the end are not checked, so an empty list says
    // nothing about the groups of the pattern.
    std::vector<const char*> groups = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MatchCase. The text names the row in a failure; the input is not part of it.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << "/" << c.pattern << "/" << c.modifiers << " at " << c.offset;
}

class RegExprMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RegExprMatchTest, FindsTheMatchAndItsGroups) {
    const MatchCase& c = GetParam();
    TRegExpr re;
    outlook::testing::setModifiers(re, c.modifiers);
    re.SetExpression(c.pattern);
    re.SetInputString(c.input);
    const bool found = re.ExecAt(c.offset);
    // ASSERT leaves the test on a mismatch, so the lines below never build a string from a null
    // match.
    ASSERT_EQ(found, c.match != nullptr);
    if (!found) {
        EXPECT_EQ(re.MatchPos(0), -1);
        return;
    }
    EXPECT_EQ(re.Match(0), c.match);
    EXPECT_EQ(re.MatchPos(0), c.position);
    EXPECT_EQ(re.MatchLen(0), static_cast<int>(std::string(c.match).size()));
    // Group 0 is the whole match, hence the g + 1.
    for (size_t g = 0; g < c.groups.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g + 1));
        // Compares pointers, not text. An unset group has to be told by its position, because
        // Match gives "" for it as well as for a group that matched nothing.
        if (c.groups[g] == kUnset) {
            EXPECT_EQ(re.MatchPos(static_cast<int>(g + 1)), -1);
        } else {
            EXPECT_EQ(re.Match(static_cast<int>(g + 1)), c.groups[g]);
        }
    }
}

// Bytes above 127 are written as escapes, so the rows do not depend on the encoding of the source.
// In "[a-\\d]+" the minus cannot form a range with a class and is a literal: in "b-a5" the match
// starts at the minus, position 2, and takes "-a5".
const MatchCase kLiteralsAndClasses[] = {
    {"abc", "", "xxabcxx", 1, "abc", 3},
    {"abc", "", "xxabcxx", 4, nullptr, 0},
    {"abc", "", "ABC", 1, nullptr, 0},
    {"abc", "i", "xABC", 1, "ABC", 2},
    {"(?i)abc", "", "ABC", 1, "ABC", 1},
    {"a(?i)bc", "", "aBC", 1, "aBC", 1},
    {"a(?i)bc", "", "ABC", 1, nullptr, 0},
    {"((?i)b)c", "", "Bc", 1, "Bc", 1, {"B"}},
    {"((?i)b)c", "", "bC", 1, nullptr, 0},  // the switch ends with its group
    {"(?i-i)a", "", "A", 1, nullptr, 0},
    {"\xE9t\xE9", "i", "\xC9T\xC9", 1, "\xC9T\xC9", 1},  // the case of Latin letters is code page 1252's
    {"\xFF", "i", "\x9F", 1, "\x9F", 1},
    {"\xF7", "i", "\xD7", 1, nullptr, 0},  // division and multiplication signs have no case
    {"[\xE0-\xE2]+", "i", "x\xC1\xE2\xC0y", 1, "\xC1\xE2\xC0", 2},
    {"[]a]+", "", "x]a]b", 1, "]a]", 2},
    {"[a-]+", "", "x-a-b", 1, "-a-", 2},
    {"[^]a]+", "", "]a]bc]", 1, "bc", 4},
    {"[^abc]", "", "abcd", 1, "d", 4},
    {"[^abcd]", "", "abcde", 1, "e", 5},  // a negated full set
    {"[\\d.]+", "", "x3.14y", 1, "3.14", 2},
    {"[\\D]", "", "xD", 1, "D", 2},  // \D in a class is the letter D
    {"[a-\\d]+", "", "b-a5", 1, "-a5", 2},
    {"[\\x41-\\x43]+", "", "zABCD", 1, "ABC", 2},
    {"[\\n]", "", "a\nb", 1, "\n", 2},
    {"\\x{41}\\x42", "", "xAB", 1, "AB", 2},
    {"\\t\\e\\a\\f", "", "\t\x1b\x07\x0c", 1, "\t\x1b\x07\x0c", 1},
    {"a\\.b", "", "axb a.b", 1, "a.b", 5},
    {"\\x00", "", "a", 1, nullptr, 0},  // the text ends at its first zero: a zero never matches
    {"a.c", "", "abc", 1, "abc", 1},
    {"\\d+", "", "ab123c", 1, "123", 3},
    {"\\D+", "", "12ab3", 1, "ab", 3},
    {"\\w+", "", "  hi_9 !", 1, "hi_9", 3},
    {"\\W+", "", "ab, cd", 1, ", ", 3},
    {"\\s+", "", "a \t\r\nb", 1, " \t\r\n", 2},
    {"\\S+", "", "  ab ", 1, "ab", 3},
    {"a{", "", "a{", 1, "a{", 1},  // a brace that does not begin a count is a literal
    {"a{x", "", "a{x", 1, "a{x", 1},
};
// The prefix has to differ in each instantiation, as all the tables share one suite.
INSTANTIATE_TEST_SUITE_P(LiteralsAndClasses, RegExprMatchTest, ::testing::ValuesIn(kLiteralsAndClasses));

// A repeated group keeps the text of its last turn: "(a|b){2,3}" takes a, b, a from "abab" and
// leaves "a", while the lazy form stops after two turns and leaves "b". A group inside the loop
// that is skipped in a later turn keeps its earlier text: in "(a(b)?)+" over "aba" the second turn
// has no b, and group 2 is still "b".
const MatchCase kRepetitions[] = {
    {"ab*", "", "abbb", 1, "abbb", 1},
    {"ab*", "", "ababab", 1, "ab", 1},  // only the b repeats
    {"ab*?", "", "abbb", 1, "a", 1},
    {"ab+?", "", "abbb", 1, "ab", 1},
    {"ab??c", "", "abc", 1, "abc", 1},
    {"ab??", "", "abc", 1, "a", 1},
    {"ab?", "", "abc", 1, "ab", 1},
    {"a.*c", "", "abcbc", 1, "abcbc", 1},
    {"a.*?c", "", "abcbc", 1, "abc", 1},
    {"a.*c", "-g", "abcbc", 1, "abc", 1},  // with g off every quantifier is lazy
    {"a.*?c", "-g", "abcbc", 1, "abc", 1},
    {"x{2}", "", "xxxx", 1, "xx", 1},
    {"x{2,}", "", "xxxx", 1, "xxxx", 1},
    {"x{2,3}", "", "xxxx", 1, "xxx", 1},
    {"x{2,3}?", "", "xxxx", 1, "xx", 1},
    {"x{0}y", "", "xy", 1, "y", 2},
    {"x{3}", "", "xx", 1, nullptr, 0},
    {"[ab]{2}c", "", "abac", 1, "bac", 2},
    {"(ab)*c", "", "xababc", 1, "ababc", 2, {"ab"}},
    {"(ab)+", "", "xababy", 1, "abab", 2, {"ab"}},
    {"(ab)?c", "", "abc", 1, "abc", 1, {"ab"}},
    {"(ab)?c", "", "c", 1, "c", 1, {kUnset}},
    {"(ab)*?c", "", "ababc", 1, "ababc", 1, {"ab"}},
    {"(ab)+?", "", "abab", 1, "ab", 1, {"ab"}},
    {"(ab)??", "", "ab", 1, "", 1, {kUnset}},
    {"(ab){2}", "", "ababab", 1, "abab", 1, {"ab"}},
    {"(ab){2,}", "", "abababx", 1, "ababab", 1},
    {"(ab){1,2}?c", "", "ababc", 1, "ababc", 1},
    {"(a|b){2,3}", "", "abab", 1, "aba", 1, {"a"}},
    {"(a|b){2,3}?", "", "abab", 1, "ab", 1, {"b"}},
    {"((a)(b)){2}", "", "abab", 1, "abab", 1, {"ab", "a", "b"}},
    {"(a(b)?)+", "", "aba", 1, "aba", 1, {"a", "b"}},
    {"(x)*y", "", "y", 1, "y", 1, {kUnset}},
};
INSTANTIATE_TEST_SUITE_P(Repetitions, RegExprMatchTest, ::testing::ValuesIn(kRepetitions));

// Alternatives are tried from left to right, and the groups show which one won: in
// "(a|ab)(c|bcd)(d*)" over "abcd" the first group takes "a", so the second needs "bcd" and the
// third is left empty. A reference to a group the pattern does not have compiles and fails to
// match, as "(a)\\2" shows.
const MatchCase kGroupsAndBackReferences[] = {
    {"(a)|(b)", "", "b", 1, "b", 1, {kUnset, "b"}},
    {"(a|ab)(c|bcd)(d*)", "", "abcd", 1, "abcd", 1, {"a", "bcd", ""}},
    {"(\\w+) \\1", "", "say hi hi!", 1, "hi hi", 5, {"hi"}},
    {"(\\w+) \\1", "", "hi HI", 1, nullptr, 0},
    {"(\\w+) \\1", "i", "hi HI", 1, "hi HI", 1},
    {"(a)|\\1b", "", "b", 1, nullptr, 0},  // a back-reference to a group that did not match fails
    {"(a)\\2", "", "aa", 1, nullptr, 0},
    {"(a*)b\\1", "", "aabaa", 1, "aabaa", 1, {"aa"}},
    {"(a*)\\1*b", "", "b", 1, "b", 1, {""}},  // an empty text repeated does not move
    {"(ab)\\1+", "", "abababx", 1, "ababab", 1},
    {"(ab)\\1{2}", "", "abababab", 1, "ababab", 1},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)",
     "",
     "abcdefghijklmn",
     1,
     "abcdefghijklmn",
     1,
     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"}},
};
INSTANTIATE_TEST_SUITE_P(GroupsAndBackReferences, RegExprMatchTest, ::testing::ValuesIn(kGroupsAndBackReferences));

// Rows that start at offset 2 put the search on a chosen character. In "a\r\nb" that is the CR,
// with the LF at 3 and the b at 4, so a line start is first found at 4 and a line end at once, at
// 2.
const MatchCase kAnchorsAndLines[] = {
    {"^ab", "", "ab", 1, "ab", 1},
    {"^ab", "", "xab", 1, nullptr, 0},
    {"^ab", "", "xab", 2, nullptr, 0},  // the start of the input, not of the search
    {"ab$", "", "abab", 1, "ab", 3},
    {"\\Aab", "", "abab", 2, nullptr, 0},
    {"ab\\Z", "", "abab", 1, "ab", 3},
    {"^b", "", "a\r\nb", 1, nullptr, 0},
    {"^b", "m", "a\r\nb", 1, "b", 4},
    {"^", "m", "a\r\nb", 2, "", 4},  // after the pair, not between its CR and LF
    {"^b", "m", "a\rb", 1, "b", 3},
    {"^b", "m", "a\nb", 1, "b", 3},
    {"a$", "m", "a\r\nb", 1, "a", 1},
    {"$", "m", "a\r\nb", 2, "", 2},  // at the CR of the pair, not at its LF
    {"$", "m", "a\nb", 2, "", 2},
    {"^$", "m", "\n\n", 2, "", 2},
    {"a.b", "-s", "a\rb", 1, nullptr, 0},
    {"a.b", "-s", "a\nb", 1, nullptr, 0},
    {"a.b", "-s", "axb", 1, "axb", 1},
    {"a.b", "", "a\nb", 1, "a\nb", 1},
    {"a.*", "-s", "abc\r\nd", 1, "abc", 1},  // the line-aware dot also repeats in the tight loop
    {"a.+?d", "-s", "abc\r\nd", 1, nullptr, 0},
    {"\\bhi\\b", "", "this hi", 1, "hi", 6},
    {"\\bhi", "", "hi", 1, "hi", 1},
    {"hi\\b", "", "hi", 1, "hi", 1},
    {"\\Bhi", "", "hi this", 1, "hi", 5},
    {"\\b", "", "  ", 1, nullptr, 0},
};
INSTANTIATE_TEST_SUITE_P(AnchorsAndLines, RegExprMatchTest, ::testing::ValuesIn(kAnchorsAndLines));

// With x on, a blank between an atom and its quantifier is dropped too, so "a +" repeats the a. A
// # comment runs to the line feed only, and the c after it is still part of the pattern.
const MatchCase kExtendedSyntax[] = {
    {"a b # the rest\n c", "x", "abc", 1, "abc", 1},
    {"a +", "x", "aaa", 1, "aaa", 1},
    {"ab c+", "x", "abccc", 1, "abccc", 1},
    {"[ ]", "x", "a b", 1, " ", 2},  // blanks in a class stay
    {"a(?#note)b", "", "ab", 1, "ab", 1},
};
INSTANTIATE_TEST_SUITE_P(ExtendedSyntax, RegExprMatchTest, ::testing::ValuesIn(kExtendedSyntax));

// Stops at the first false and does not call ExecNext again, since that raises an error after a
// failed search.
std::vector<std::string> allMatches(TRegExpr& re, const char* input) {
    std::vector<std::string> found;
    for (bool more = re.Exec(input); more; more = re.ExecNext()) found.push_back(re.Match(0));
    return found;
}

TEST(RegExprExecNextTest, MovesOnOneCharacterAfterAnEmptyMatch) {
    TRegExpr re;
    re.SetExpression("x*");
    // Empty before the a at 1, "xx" at 2, empty before the b at 4, and empty at the end, 5.
    // Without the step after an empty match the first result would repeat forever.
    EXPECT_EQ(allMatches(re, "axxb"), (std::vector<std::string>{"", "xx", "", ""}));
    re.SetExpression("\\d+");
    EXPECT_EQ(allMatches(re, "1 22 333"), (std::vector<std::string>{"1", "22", "333"}));
    re.SetExpression("\\b");
    // The edges of both words: 1, 3, 4 and 6.
    EXPECT_EQ(allMatches(re, "ab cd").size(), 4u);
}

TEST(RegExprExecNextTest, WithoutAMatchRaises1007) {
    TRegExpr re;
    re.SetExpression("a");
    EXPECT_FALSE(re.Exec("b"));
    try {
        re.ExecNext();
        FAIL() << "no error";
    } catch (const ERegExpr& e) {
        EXPECT_EQ(e.ErrorCode(), 1007);
        EXPECT_STREQ(e.what(), "TRegExpr(exec): ExecNext Without Exec[Pos]");
    }
}

// The explicit length of 3 keeps the b in the view. A view made from the bare literal would end at
// the zero by itself, and the test would prove nothing about the engine.
TEST(RegExprExecTest, TheTextEndsAtItsFirstZero) {
    TRegExpr re;
    re.SetExpression("b");
    EXPECT_FALSE(re.Exec(std::string_view("a\0b", 3)));
    re.SetExpression("a$");
    EXPECT_TRUE(re.Exec(std::string_view("a\0b", 3)));
}

TEST(RegExprExecTest, OffsetsOutsideTheText) {
    TRegExpr re;
    re.SetExpression("$");
    re.SetInputString("ab");
    EXPECT_TRUE(re.ExecAt(3));  // the end itself
    EXPECT_EQ(re.MatchPos(0), 3);
    EXPECT_EQ(re.MatchLen(0), 0);
    // One past the end is a plain false, not an error, and it also wipes the match found by the
    // call before.
    EXPECT_FALSE(re.ExecAt(4));
    EXPECT_EQ(re.MatchPos(0), -1);
}

TEST(RegExprExecTest, MatchEntriesOutsideTheTableAreMinusOne) {
    TRegExpr re;
    re.SetExpression("(a)");
    EXPECT_EQ(re.MatchPos(0), -1);  // no input yet
    EXPECT_TRUE(re.Exec("a"));
    // 2 is a group this pattern lacks, 14 the highest group the tables above use, and 15 the index
    // after it.
    for (int i : {-1, 2, 14, 15}) {
        EXPECT_EQ(re.MatchPos(i), -1) << i;
        EXPECT_EQ(re.MatchLen(i), -1) << i;
        EXPECT_EQ(re.Match(i), "") << i;
    }
    re.SetInputString("a");  // clears the table
    EXPECT_EQ(re.MatchPos(1), -1);
}

TEST(RegExprExecTest, AChangedModifierRecompiles) {
    TRegExpr re;
    re.SetExpression("abc");
    EXPECT_FALSE(re.Exec("ABC"));
    // Modifier numbers follow the order "irsgmx" from 1, so this turns i on. The expression is not
    // set again: the change alone has to reach the next Exec.
    re.SetModifier(1, true);
    EXPECT_TRUE(re.Exec("ABC"));
}

TEST(RegExprExecTest, ChangedSeparatorsAndWordCharactersTakeEffect) {
    TRegExpr re;
    re.SetModifier(5, true);
    re.SetExpression("^b");
    re.SetLineSeparators(";");
    // With the pair emptied, ";" is the only line end left, and the line feed below no longer
    // starts a line.
    re.SetLinePairedSeparator("");
    EXPECT_TRUE(re.Exec("a;b"));
    EXPECT_FALSE(re.Exec("a\nb"));
    re.SetExpression("\\w+");
    // Set after the expression, and still used by the next Exec: the x and y around "ab" are no
    // longer word characters.
    re.SetWordChars("ab");
    EXPECT_TRUE(re.Exec("xxaby"));
    EXPECT_EQ(re.Match(0), "ab");
    re.SetSpaceChars("-");
    re.SetExpression("\\s");
    EXPECT_TRUE(re.Exec("a b-"));
    // The blank at 2 has stopped being a space character, so the minus at 4 is the first hit.
    EXPECT_EQ(re.MatchPos(0), 4);
}

TEST(RegExprExecTest, ThePairedSeparatorAloneEndsALine) {
    TRegExpr re;
    // Leaves only the pair, CR then LF, which this test does not change. Either character alone is
    // then ordinary text that the dot may take, but the dot refuses a CR that begins the pair.
    re.SetLineSeparators("");
    re.SetModifier(3, false);  // s off: the dot stops at a line's end
    re.SetExpression("a.");
    EXPECT_TRUE(re.Exec("a\rb"));
    EXPECT_FALSE(re.Exec("a\r\n"));
    EXPECT_TRUE(re.Exec("a\n"));
    re.SetModifier(5, true);  // m on: the anchors find the pair
    re.SetExpression("^b");
    EXPECT_TRUE(re.Exec("a\r\nb"));
    EXPECT_FALSE(re.Exec("a\nb"));
    EXPECT_FALSE(re.Exec("a\rb"));
    re.SetExpression("a$");
    EXPECT_TRUE(re.Exec("xa\r\n"));
    EXPECT_EQ(re.MatchPos(0), 2);
    EXPECT_FALSE(re.Exec("a\rb"));
}

}  // namespace
