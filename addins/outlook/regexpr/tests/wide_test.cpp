// The 16-bit instance: characters above 255 in patterns and texts, classes
// as character lists, \s and \w against the current settings, case only for
// A to Z, and its own name in messages.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include "regexpr.h"

namespace wide_test {
namespace {

using outlook::ERegExpr;
using outlook::TRegExprU;

// Checks the 16-bit engine from three sides: what it matches, how it stores character classes in
// the compiled program, and what its error messages say. Each test loops over a local or shared
// table and builds a new object per row, so no setting leaks from one row to the next. The storage
// test reads program cells directly and therefore depends on the node layout, while the others use
// search results and exceptions only.
struct WideCase {
    const char* what;
    std::u16string pattern;
    bool ignoreCase;
    std::u16string input;
    int position;  // 1-based; -1: no match
    std::u16string match;
};

const WideCase kWideCases[] = {
    {"a character above 255 by \\x{...}", u"\\x{0416}+", false, u"ab\u0416\u0416c", 3, u"\u0416\u0416"},
    {"a literal above 255", u"\u0416b", false, u"a\u0416b", 2, u"\u0416b"},
    {"a range above 255", u"[\u0410-\u042F]+", false, u"xy\u041F\u0420\u0430", 3, u"\u041F\u0420"},
    {"a negated list lets a character above 255 through", u"[^a]b", false, u"ab\u0416b", 3, u"\u0416b"},
    {"a list of more than 3 characters", u"[aeiou\u00E9]+", false, u"xx\u00E9ia", 3, u"\u00E9ia"},
    {"a list with i takes both cases", u"[a-c]+", true, u"xxABCd", 3, u"ABC"},
    {"a negated list with i excludes both cases", u"[^a]+", true, u"Aax", 3, u"x"},
    {"no other case above 127 in a list", u"[\u0416]", true, u"\u0436", -1, u""},
    {"no other case above 127 in a literal", u"\u00E9", true, u"\u00C9", -1, u""},
    {"\\w is WordChars only", u"\\w+", false, u"\u0416ab", 2, u"ab"},
    {"\\W takes a character above 255", u"\\W", false, u"ab\u0416", 3, u"\u0416"},
    {"\\s is SpaceChars", u"\\s+", false, u"a \t b", 2, u" \t "},
    {"\\S", u"\\S+", false, u"  \u0416x ", 3, u"\u0416x"},
    {"\\s inside a list", u"[\\s\u0416]+", false, u"x \u0416 y", 2, u" \u0416 "},
    {"a repeated list is counted", u"[\u0416\u0417]{2,3}", false, u"\u0416x\u0417\u0416\u0417\u0416", 3,
     u"\u0417\u0416\u0417"},
};

TEST(RegExprWide, MatchesSixteenBitText) {
    for (const WideCase& c : kWideCases) {
        SCOPED_TRACE(c.what);
        TRegExprU re;
        re.SetModifier(1, c.ignoreCase);
        re.SetExpression(c.pattern);
        // A mismatch here ends the whole test, so the rows after it do not run; the EXPECT checks
        // below let the loop go on.
        ASSERT_EQ(re.Exec(c.input), c.position >= 0);
        EXPECT_EQ(re.MatchPos(0), c.position);
        if (c.position >= 0) {
            EXPECT_EQ(re.Match(0), c.match);
        }
    }
}

TEST(RegExprWide, ClassesAreStoredAsListsAndSetsAsNodes) {
    using namespace outlook::regexpr;
    struct StorageCase {
        std::u16string pattern;
        bool ignoreCase;
        // Filled from a braced list, so zero cells count towards its size, as they would not in a
        // string made from a pointer.
        std::u16string program;  // after the magic cell: opcode, 2 link cells, operands
    };
    const StorageCase kCases[] = {
        {u"[ba\u0416]", false, {OpAnyOf, 0, 0, u'a', u'b', u'\u0416', 0}},
        {u"[^ab]", false, {OpAnyBut, 0, 0, u'a', u'b', 0}},
        {u"[ab]", true, {OpAnyOfCI, 0, 0, u'a', u'b', 0}},
        {u"\\s", false, {OpAnySpace, 0, 0}},
        {u"\\W", false, {OpNotLetter, 0, 0}},
    };
    for (const StorageCase& c : kCases) {
        TRegExprU re;
        re.SetModifier(1, c.ignoreCase);
        re.SetExpression(c.pattern);
        re.Compile();
        // The size check has to come before the iterators below, which would otherwise run past
        // the end of a short program.
        const auto code = re.program();
        // Magic, then the first branch node (opcode and two link cells), then the class.
        ASSERT_GE(code.size(), 4 + c.program.size());
        // The 4 is one magic cell plus the three cells of the branch node.
        const std::u16string node(code.begin() + 4, code.begin() + 4 + static_cast<ptrdiff_t>(c.program.size()));
        std::u16string expected = c.program;
        // Copied from the result, so the comparison ignores where the links lead.
        expected[1] = node[1], expected[2] = node[2];  // the link to the next node
        // The pattern is cut to one byte per unit for the failure message only; characters above
        // 255 do not read correctly there.
        EXPECT_EQ(node, expected) << std::string(c.pattern.begin(), c.pattern.end());
    }
}

TEST(RegExprWide, SetsFollowChangedSettings) {
    TRegExprU re;
    re.SetExpression(u"\\w+");
    // Replaces the word characters instead of adding to them: the a and b are skipped, and the
    // match is the two characters from 3.
    re.SetWordChars(u"\u0416");
    ASSERT_TRUE(re.Exec(u"ab\u0416\u0416"));
    EXPECT_EQ(re.MatchPos(0), 3);
    EXPECT_EQ(re.MatchLen(0), 2);
    re.SetExpression(u"\\s");
    re.SetSpaceChars(u"\u3000");
    ASSERT_TRUE(re.Exec(u"a b\u3000"));
    EXPECT_EQ(re.MatchPos(0), 4);
}

TEST(RegExprWide, ErrorsCarryItsOwnName) {
    struct ErrorCase {
        std::u16string pattern;
        int code;
        const char* message;
    };
    // Both positions agree with a count from 0: in "\\x{10000}" the fifth digit, the one that
    // takes the value past FFFF, stands at 7.
    const ErrorCase kCases[] = {
        {u"(a", 103, "TRegExprU(comp): ParseReg Unmatched () (pos 2)"},
        {u"\\x{10000}", 112, "TRegExprU(comp): Hex Code After \\x Is Too Big (pos 7)"},
    };
    for (const ErrorCase& c : kCases) {
        TRegExprU re;
        re.SetExpression(c.pattern);
        try {
            re.Compile();
            ADD_FAILURE() << c.message;
        } catch (const ERegExpr& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Neither an expression nor an input has been set, and the call order is still what the error
    // reports.
    TRegExprU re;
    try {
        re.ExecNext();
        ADD_FAILURE();
    } catch (const ERegExpr& e) {
        EXPECT_STREQ(e.what(), "TRegExprU(exec): ExecNext Without Exec[Pos]");
    }
}

}  // namespace
}  // namespace wide_test
