// The filters: replace rules in order, and HTML to text.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "html_filter.h"
#include "regexpr.h"
#include "text_filter.h"

namespace {

using outlook::THtmlFilter;
using outlook::TTextFilter;

// Pattern and replacement pairs are added in the order listed, which is the order they run in.
struct RuleCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> rules;
    const char* input;
    const char* output;
};

// In the first row "ab" becomes "bb" and then "cc". With the rules swapped, "ab" becomes "ac" and
// then "bc", because the b made by the second rule comes too late for the first. The pattern "x*"
// matches emptily before a, before b and at the end, which gives three insertions.
const RuleCase kRuleCases[] = {
    {"rules run in list order", {{"a", "b"}, {"b", "c"}}, "ab", "cc"},
    {"the later rule sees the earlier result", {{"b", "c"}, {"a", "b"}}, "ab", "bc"},
    {"matches of different lengths", {{"o+", "0"}}, "foo boooo o", "f0 b0 0"},
    {"the replacement is literal", {{"(\\w+)", "$1\\1"}}, "ab cd", "$1\\1 $1\\1"},
    {"empty matches insert at every position", {{"x*", "-"}}, "ab", "-a-b-"},
    {"no match leaves the text", {{"z", "y"}}, "abc", "abc"},
    {"no rules", {}, "abc", "abc"},
};

// A new filter is made per case because added rules stay in the list.
TEST(FilterText, RunsRulesInOrder) {
    for (const RuleCase& c : kRuleCases) {
        auto filter = TTextFilter::Create();
        for (const auto& [pattern, replacement] : c.rules) filter->AddRule(pattern, replacement);
        EXPECT_EQ(filter->Filter(c.input), c.output) << c.what;
    }
}

// AddRule just stores the pattern. It is compiled when Filter searches the text, so the error is
// expected there and not at AddRule.
TEST(FilterText, BadPatternRaises) {
    auto filter = TTextFilter::Create();
    filter->AddRule("(a", "b");
    EXPECT_THROW(filter->Filter("a"), outlook::ERegExpr);
}

struct HtmlCase {
    const char* what;
    const char* html;
    const char* text;
};

// The blank that ends many results comes from the tokenizer: text pending at a line's end gets an
// LF, which folding turns into a blank, so "end" gives "end ". A text closed by a tag, such as
// "three</i>", gets none. In the row with a style inside a script the depth is 2 and "/SCRIPT"
// does not match the last opened "STYLE", so skipping goes on to the end.
const HtmlCase kHtmlCases[] = {
    {"script text and tags disappear", "<script>var a;<b>x</b></script>after", "after "},
    {"names in any case", "<SCRIPT type=x>a</Script>b", "b "},
    {"style", "<style>p {}</style>text", "text "},
    {"noscript", "<noscript>n</noscript>ok", "ok "},
    {"select", "a<select><option>1<option>2</select>b", "ab "},
    {"a self-closed script does not skip", "<script src=\"a.js\" />text", "text "},
    {"a style opened inside a script is the one to close", "<script><style></script>lost", ""},
    {"nested elements of one name", "<script><script></script>x</script>y", "y "},
    {"BR and P end lines", "a<br>b<BR/>c<p>d</P>e", "a\r\nb\r\nc\r\nd\r\ne "},
    {"other tags add nothing", "<b>one</b>two <i>three</i>", "onetwo three"},
    {"two line breaks stay", "a<br><br>b", "a\r\n\r\nb "},
    {"a run of line breaks shrinks to one empty line", "a<br><br><br><br><br>b", "a\r\n\r\nb "},
    {"blank lines with blanks shrink too", "a<br> <br> <br> <br> <br>b", "a\r\n\r\nb "},
    {"source line breaks are blanks", "line one\r\nline two\rthree\nfour", "line one line two three four "},
    {"entities", "&lt;tag&gt; caf&eacute;", "<tag> caf\xE9 "},
    {"the right quote entity is an apostrophe", "it&#8217;s", "it's "},
    {"other 8000-range entities are blanks", "a&#8211;b&#8364;c", "a b c "},
    {"an 8000-range entity without \";\" stays", "a&#8217", "a&#8217 "},
    {"an entity cut off by a tag stays", "x&#65<br>", "x&#65\r\n"},
    {"a \">\" in text is dropped", "a > b", "a b "},
    {"text on the last line ends with a blank", "end", "end "},
};

TEST(FilterHtml, TurnsHtmlIntoText) {
    for (const HtmlCase& c : kHtmlCases) {
        auto filter = THtmlFilter::Create();
        EXPECT_EQ(filter->Filter(c.html), c.text) << c.what;
    }
}

// The filter's own rule is added before the first run and so stands ahead of the fixed ones. The
// list holds 1 + 3 = 4 rules after one run and 4 + 3 = 7 after two. In the second run the repeated
// rules find no entity left to replace.
TEST(FilterHtml, EveryRunAppendsTheFixedRulesWithTheSameResult) {
    auto filter = THtmlFilter::Create();
    filter->AddRule("x", "y");
    EXPECT_EQ(filter->Filter("<b>x</b>&#8217;"), "y' ");
    EXPECT_EQ(filter->Rules().size(), 4u);
    EXPECT_EQ(filter->Filter("<b>x</b>&#8217;"), "y' ");
    EXPECT_EQ(filter->Rules().size(), 7u);
}

}  // namespace
