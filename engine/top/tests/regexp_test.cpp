// The regular-expression engine: what each construct matches (offset and
// groups), case folding, the compile-time hints, the patterns it refuses,
// and replacements.
#include "top/regexp.h"
#include <gtest/gtest.h>
#include <string>
#include "graphemes.h"

namespace {

// Returns null for a refused pattern, so callers check the result before they dereference it.
// Folding is chosen here, at compile time, and cannot be changed for a single search.
TopRegExpPtr compile(const std::string& pattern, bool fold = false) {
    return TopRegExpPtr(RegExpCompile(TOP_REGEXP_SIZE_LIMIT, fold, pattern.c_str(), toptest::graphemes()));
}

// "offset [group0|group1|...]" up to the last group that took part ("-" for
// one that did not), or "-1" without a match.
std::string describe(TopRegExp& expression, const std::string& text) {
    const int32_t offset = RegExpExec(&expression, text.c_str());
    if (offset < 0) return std::to_string(offset);
    int last = 0;
    // Looks at every group instead of stopping at the first unset one, because a later group can
    // take part when an earlier one does not: "(a)?(b)c" on "bc" gives "bc|-|b".
    for (int g = 0; g < TOP_REGEXP_GROUPS; ++g)
        if (expression.groupStart[g] >= 0) last = g;
    std::string groups;
    for (int g = 0; g <= last; ++g) {
        if (g) groups += '|';
        const int32_t start = expression.groupStart[g];
        // A negative start means the group took no part. A group that matched nothing has equal
        // start and end and prints as empty, so "()a" on "ba" gives "1 [a|]" and not "1 [a|-]".
        groups += start < 0 ? "-" : text.substr(start, expression.groupEnd[g] - start);
    }
    return std::to_string(offset) + " [" + groups + "]";
}

struct MatchCase {
    const char* pattern;
    bool fold;
    std::string text;
    const char* expected;
};

TEST(RegExpTest, MatchesEachConstruct) {
    // Some results are easy to misread. In the signed range, 0xF0 is -16 and 0x05 is 5, so 0xF5
    // (-11) and 0x03 lie inside and 'a' (97) does not. A repeated group keeps its last round, so
    // (a|b)* over "abab" leaves "b". For "[ab]*b" on "aab" the closure first takes all three
    // characters, then gives one back. An apostrophe or backtick next to a letter continues a
    // letter run, so "a\}" passes over "a'x" and finds the 'a' at 7.
    const MatchCase cases[] = {
        // literals and single characters
        {"abc", false, "xxabcxx", "2 [abc]"},
        {"a.c", false, "xabc", "1 [abc]"},
        {"a.c", false, "ac", "-1"},
        {"a\\.b", false, "axb a.b", "4 [a.b]"},
        {"\\\\x", false, "a\\x", "1 [\\x]"},
        {"\\*", false, "a*", "1 [*]"},
        // beginning and end of the text
        {"^ab", false, "abc", "0 [ab]"},
        {"^b", false, "ab", "-1"},
        {"c$", false, "abc", "2 [c]"},
        {"b$", false, "abc", "-1"},
        {"$", false, "abc", "3 []"},
        // classes, complements, ranges and their literal ']' and '-'
        {"[bc]+", false, "abcd", "1 [bc]"},
        {"[^a]+", false, "aab", "2 [b]"},
        {"[^ab]*c", false, "abxc", "2 [xc]"},
        {"[]x]", false, "a]", "1 []]"},
        {"[^]a]+", false, "]ab", "2 [b]"},
        {"[-a]+", false, "b-a", "1 [-a]"},
        {"[a-]+", false, "x-a", "1 [-a]"},
        {"[a-c]+", false, "xxbcad", "2 [bca]"},
        {"[0-9a-c]+", false, "x1b2", "1 [1b2]"},
        // ranges walk bytes as signed values: 0xF0 to 0x05 holds both ends
        {"[\xE0-\xFF]+", false,
         "ab\xE9\xE8"
         "c",
         "2 [\xE9\xE8]"},
        {"[\xF0-\x05]+", false, "a\xF5\x03z", "1 [\xF5\x03]"},
        // alternatives: the first that leads to a match wins
        {"cat|dog", false, "hotdog", "3 [dog]"},
        {"a|ab", false, "ab", "0 [a]"},
        {"(a|ab)(c|bcd)", false, "abcd", "0 [abcd|a|bcd]"},
        {"x(a|b)*y", false, "xababy", "0 [xababy|b]"},
        // groups, also those that take no part
        {"(a)?(b)c", false, "bc", "0 [bc|-|b]"},
        {"((a)b)c", false, "zabc", "1 [abc|ab|a]"},
        {"()a", false, "ba", "1 [a|]"},
        // closures: greedy, longest first, shorter when the rest needs it
        {"ab*c", false, "abbbc", "0 [abbbc]"},
        {"ab*", false, "a", "0 [a]"},
        {"a.*b", false, "axbxbx", "0 [axbxb]"},
        {"ab+c", false, "ac", "-1"},
        {"ab+c", false, "xabbc", "1 [abbc]"},
        {"(ab)*c", false, "ababc", "0 [ababc|ab]"},
        {"(ab)+c", false, "c", "-1"},
        {"(ab)+", false, "xabab", "1 [abab|ab]"},
        {"colou?r", false, "color", "0 [color]"},
        {"colou?r", false, "a colour", "2 [colour]"},
        {"x*", false, "abc", "0 []"},
        {"[ab]*b", false, "aab", "0 [aab]"},
        // a closure after a run of characters takes only the last one
        {"abc*", false, "abccc", "0 [abccc]"},
        {"abc*", false, "abd", "0 [ab]"},
        {"abc+", false, "abab", "-1"},
        // word and letter-run anchors
        {"\\<cat", false, "concat cat", "7 [cat]"},
        {"cat\\>", false, "cats cat", "5 [cat]"},
        {"\\<cat\\>", false, "concatenate cat.", "12 [cat]"},
        {"\\<x", false, "_x x", "3 [x]"},
        {"\\<1", false, "a1 1", "3 [1]"},
        {"\\{b", false, "ab b", "3 [b]"},
        {"\\{b", false, "`b b", "3 [b]"},
        {"\\{\xE9", false, "\xE1\xE9 \xE9", "3 [\xE9]"},
        {"a\\}", false, "ab a'x a.", "7 [a]"},
        {"a\\}", false, "a`", "-1"},
        // case folding, and what it leaves alone
        {"colou?r", true, "COLOUR", "0 [COLOUR]"},
        {"colou?r", false, "COLOUR", "-1"},
        {"[a]x", true, "AX", "-1"},
        {"[a]x", true, "aX", "0 [aX]"},
        {"\\q", true, "Q", "0 [Q]"},
        {"\xE9t\xE9", true, "\xC9T\xC9", "0 [\xC9T\xC9]"},
        {"a1\\.", true, "A1.", "0 [A1.]"},
    };
    for (const MatchCase& c : cases) {
        TopRegExpPtr expression = compile(c.pattern, c.fold);
        // A refused pattern ends the test here, because the next line dereferences the pointer.
        ASSERT_NE(expression, nullptr) << c.pattern;
        EXPECT_EQ(describe(*expression, c.text), c.expected) << c.pattern << " on " << c.text;
    }
}

TEST(RegExpTest, MatchesLongerThanTheLimitCountAsNone) {
    TopRegExpPtr expression = compile("a+");
    EXPECT_EQ(RegExpExec(expression.get(), std::string(512, 'a').c_str()), 0);
    // The run starts at 1, and from 2 onwards exactly 512 characters would remain, which is an
    // allowed length. The result is still -1, so a match that is too long ends the search instead
    // of moving it to the next start.
    EXPECT_EQ(RegExpExec(expression.get(), ("x" + std::string(513, 'a')).c_str()), -1);
    EXPECT_EQ(RegExpSubstitute(expression.get()), nullptr) << "the failed search leaves no match behind";
}

TEST(RegExpTest, RunawayBacktrackingGivesUp) {
    // A run of n letters can be split into "a" and "aa" in a number of ways that grows like the
    // Fibonacci numbers, 8 for five letters. Trying them all for 80 letters would not finish, so
    // this call returns only because the search is bounded.
    TopRegExpPtr expression = compile("(a|aa)*[bc]");
    EXPECT_EQ(RegExpExec(expression.get(), std::string(80, 'a').c_str()), -1);
    EXPECT_EQ(RegExpExec(expression.get(), "aaab"), 0) << "a later search starts afresh";

    std::string pairs;
    for (int i = 0; i < 5000; ++i) pairs += "ab";
    TopRegExpPtr loop = compile("(ab)*c");
    // The final "c" would match by itself with no rounds of the loop. The result -1 therefore
    // means that giving up ends the whole search, not just the attempt at one start.
    EXPECT_EQ(RegExpExec(loop.get(), (pairs + "c").c_str()), -1) << "a loop deeper than the stack allows";
    // The same compiled expression still works after the search that gave up, so a failure leaves
    // nothing behind that blocks later ones.
    EXPECT_EQ(RegExpExec(loop.get(), "xababc"), 1);
}

TEST(RegExpTest, HintsFromTheProgram) {
    struct Case {
        const char* pattern;
        char first;
        bool anchored;
        const char* required;
    };
    // A first character is known only if every match must begin with it: "a*bcd" may start with
    // 'a' or 'b', so it has none, but "bcd" has to appear somewhere. Among literals of equal
    // length the later one is kept, so "a+bc.de" gives "de" and not "bc".
    const Case cases[] = {
        {"abc", 'a', false, ""},     {"^x", 0, true, ""},
        {"a*bcd", 0, false, "bcd"},  {"a+bc.de", 0, false, "de"},  // the last of equally long literals
        {"a?bcd", 0, false, ""},                                   // '?' does not make one worth finding
        {"(a*b)cd", 0, false, "cd"},                               // a closure at the start of a leading group counts
        {"x|y", 0, false, ""},                                     // more than one alternative: no hints
        {"[ab]c", 0, false, ""},
    };
    for (const Case& c : cases) {
        TopRegExpPtr expression = compile(c.pattern);
        ASSERT_NE(expression, nullptr) << c.pattern;
        EXPECT_EQ(expression->firstCharacter, c.first) << c.pattern;
        EXPECT_EQ(expression->anchored != 0, c.anchored) << c.pattern;
        EXPECT_EQ(expression->required, c.required) << c.pattern;
    }
    // The required literal can rule a text out but does not say where a match begins. "aaabcx"
    // lacks "bcd" and fails; in "xaabcd" the literal stands at 3, while the match starts at 1 with
    // the closure.
    TopRegExpPtr expression = compile("a*bcd");
    EXPECT_EQ(RegExpExec(expression.get(), "aaabcx"), -1);
    EXPECT_EQ(RegExpExec(expression.get(), "xaabcd"), 1);
}

TEST(RegExpTest, RefusesMalformedPatterns) {
    // The limit itself is excluded: 511 characters compile, and one more is refused.
    const std::string longest(TOP_REGEXP_SIZE_LIMIT - 1, 'a');
    EXPECT_NE(compile(longest), nullptr);
    EXPECT_NE(compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)"), nullptr) << "nine groups";
    // A closure needs an operand that cannot match the empty text, since a round that uses up no
    // characters could repeat without end. This rules out "(a*)*", "(a|)+" and "(\<)*". "[a-\xE9]"
    // runs backwards because 'a' is 97 and 0xE9 is -23 as a signed byte.
    const std::string refused[] = {
        longest + "a",                     // 512 characters
        "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)",  // a tenth group
        "a**",
        "a+?",
        "a?*",  // a closure of a closure
        "*a",
        "|*",
        "(+a)",  // a closure of nothing
        "(a*)*",
        "(a|)+",
        "(\\<)*",
        "()+",  // a repeated empty match
        "[z-a]",
        "[a-\xE9]",  // ranges that run backwards in signed order
        "[abc",
        "[^",
        "[]",  // unclosed classes
        "(a",
        "a)",
        "(a|b",  // unbalanced groups
        "ab\\",  // a backslash at the end
    };
    for (const std::string& pattern : refused) EXPECT_EQ(compile(pattern), nullptr) << pattern;
    EXPECT_EQ(RegExpCompile(TOP_REGEXP_SIZE_LIMIT, false, nullptr, nullptr), nullptr);
    // The limit passed in may not exceed the constant, even for a pattern of one character.
    EXPECT_EQ(RegExpCompile(TOP_REGEXP_SIZE_LIMIT + 1, false, "a", nullptr), nullptr);
}

// Folding works on the pattern text: a letter becomes a class of both its cases, upper case first.
// Classes are copied unchanged, and a ']' right after '[' belongs to the class, so in "[]a]b" only
// the 'b' is rewritten. Anchors such as "\<" stay whole.
TEST(RegExpTest, FoldingRewritesLettersOutsideClasses) {
    const struct {
        const char* pattern;
        const char* folded;
    } cases[] = {
        {"ab", "[Aa][Bb]"}, {"a[bc]d", "[Aa][bc][Dd]"}, {"[]a]b", "[]a][Bb]"},
        {"[^-a]", "[^-a]"}, {"\\<x\\.", "\\<[Xx]\\."},  {"1\xE9", "1[\xC9\xE9]"},
    };
    for (const auto& c : cases) EXPECT_EQ(RegExpFoldCase(c.pattern, toptest::graphemes()), c.folded) << c.pattern;
    // Without a character table there are no case pairs to look up, so the pattern comes back
    // unchanged.
    EXPECT_EQ(RegExpFoldCase("ab", nullptr), "ab");
}

TEST(RegExpTest, Replacements) {
    struct Case {
        const char* pattern;
        const char* replacement;
        const char* text;
        const char* expected;
    };
    // '&' and "\0" insert the whole match, "\1" to "\9" a group. A group that took no part, or
    // that the pattern does not have, inserts nothing. A backslash is dropped only before '&' or
    // another backslash; "\x", "\{p200" and a backslash at the end stay, so tags pass through a
    // replacement.
    const Case cases[] = {
        {"abc", "[&]", "xabcx", "[abc]"},
        {"abc", "<\\0>", "abc", "<abc>"},
        {"(b+)", "\\1\\1", "abbc", "bbbb"},
        {"(a)(b)?c", "<\\2>", "ac", "<>"},
        {"(a)", "\\9", "a", ""},
        {"a", "\\\\ \\& \\x", "a", "\\ & \\x"},
        {"a", "\\{p200 & end\\", "a", "\\{p200 a end\\"},
        {"(x)(y)", "\\2\\1", "xy", "yx"},
    };
    for (const Case& c : cases) {
        TopRegExpPtr expression = compile(c.pattern);
        ASSERT_TRUE(RegExpSetReplacement(expression.get(), c.replacement));
        // The order matters: a replacement alone is not enough, and a search has to succeed before
        // there is anything to substitute.
        EXPECT_EQ(RegExpSubstitute(expression.get()), nullptr) << "no match yet";
        ASSERT_GE(RegExpExec(expression.get(), c.text), 0) << c.pattern;
        // Yields only the text that takes the place of the match, not the whole input: "xabcx"
        // gives "[abc]". The result is not freed here, unlike the buffer from
        // TopApplyRegexLexicon.
        const char* result = RegExpSubstitute(expression.get());
        ASSERT_NE(result, nullptr) << c.pattern;
        EXPECT_STREQ(result, c.expected) << c.pattern << " -> " << c.replacement;
    }
    EXPECT_FALSE(RegExpSetReplacement(nullptr, "x"));
}

TEST(RegExpTest, ReplacementsLongerThanTheLimitAreRefused) {
    TopRegExpPtr expression = compile("a+");
    // Each '&' repeats the match, so the result is three times its length: 170 letters give 510
    // and fit, 171 give 513 and do not.
    RegExpSetReplacement(expression.get(), "&&&");
    ASSERT_EQ(RegExpExec(expression.get(), std::string(170, 'a').c_str()), 0);
    EXPECT_NE(RegExpSubstitute(expression.get()), nullptr) << "510 characters";
    // The search itself succeeds, as 171 characters are well within the limit for a match. The
    // null below therefore comes from the length of the replacement alone.
    ASSERT_EQ(RegExpExec(expression.get(), std::string(171, 'a').c_str()), 0);
    EXPECT_EQ(RegExpSubstitute(expression.get()), nullptr) << "513 characters";
}

}  // namespace
