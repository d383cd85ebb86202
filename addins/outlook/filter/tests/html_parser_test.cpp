// The tokenizer: lines to items, tag and parameter texts, raw text to text.
#include "html_parser.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using outlook::THTMLParser;
using outlook::THTMLTag;
using outlook::THTMLText;

// An item as "T:" and its raw text or "G:" and the tag's raw text.
std::vector<std::string> itemsOf(const std::vector<std::string>& lines) {
    // Raw texts are compared, so blank folding and entity decoding play no part. The prefix tells
    // a text "b" from a tag "b".
    THTMLParser parser;
    parser.Lines = lines;
    parser.Execute();
    std::vector<std::string> out;
    for (const auto& item : parser.Items) {
        if (const auto* text = std::get_if<THTMLText>(&item)) out.push_back("T:" + text->RawText);
        else out.push_back("G:" + std::get<THTMLTag>(item).RawText);
    }
    return out;
}

struct TokenCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> items;
};

// In "a>b" the stray ">" emits its empty tag at once, while "a" stays pending and is joined by
// "b", so the tag comes before the text "ab". The LF at a line's end is added just when text is
// pending outside a tag, which is why empty lines leave no item.
const TokenCase kTokenCases[] = {
    {"text and tags", {"Hello <b>world</b>"}, {"T:Hello ", "G:b", "T:world", "G:/b"}},
    {"a line break ends text with LF", {"one", "two<br>"}, {"T:one\ntwo", "G:br"}},
    {"text at the end keeps its LF", {"one", "two"}, {"T:one\ntwo\n"}},
    {"a tag over two lines is joined without a blank", {"a<img", "src=x>b"}, {"T:a", "G:imgsrc=x", "T:b\n"}},
    {"a \">\" in text is an empty tag", {"a>b"}, {"G:", "T:ab\n"}},
    {"a pending tag at the end", {"a<b c"}, {"T:a", "G:b c"}},
    {"an empty pending tag at the end is dropped", {"a<"}, {"T:a"}},
    {"empty lines add nothing", {"", "<p>", ""}, {"G:p"}},
};

TEST(FilterHtmlTokenizer, CutsLinesIntoItems) {
    for (const TokenCase& c : kTokenCases) EXPECT_EQ(itemsOf(c.lines), c.items) << c.what;
}

// The first run ends inside an unclosed tag. Were that state kept, the "c" of the second run would
// be read as a tag name, and the old items would still be in the list.
TEST(FilterHtmlTokenizer, ExecuteStartsAfresh) {
    THTMLParser parser;
    parser.Lines = {"a<b"};
    parser.Execute();
    parser.Lines = {"c"};
    parser.Execute();
    ASSERT_EQ(parser.Items.size(), 1u);
    EXPECT_EQ(std::get<THTMLText>(parser.Items[0]).RawText, "c\n");
}

struct TagCase {
    const char* text;
    const char* name;
    std::vector<std::pair<std::string, std::string>> params;  // name, value
};

// Blanks around "=" split "align = x" into three pieces, and the lone "=" becomes a parameter with
// empty name and value. The first "=" divides name from value, so "b=c=d" keeps "c=d". Quotes are
// stripped as an outer pair: a single quote character stays as the value, and a value that starts
// with a quote but ends in "e" keeps its quotes.
const TagCase kTagCases[] = {
    {"IMG", "IMG", {}},
    {"a href=\"x y\"  target=_blank", "A", {{"HREF", "x y"}, {"TARGET", "_blank"}}},
    {"font Face=\"Arial\" size=2 ", "FONT", {{"FACE", "Arial"}, {"SIZE", "2"}}},
    {"p align = x", "P", {{"ALIGN", ""}, {"", ""}, {"X", ""}}},
    {"td nowrap", "TD", {{"NOWRAP", ""}}},
    {"a b=c=d", "A", {{"B", "c=d"}}},
    {"a b=\"\" c=\" d=\"e", "A", {{"B", ""}, {"C", "\" d=\"e"}}},  // a blank inside quotes
    {"a c=\"", "A", {{"C", "\""}}},
    {"a b=\"x\"y\"", "A", {{"B", "x\"y"}}},
    {"/B", "/B", {}},
};

// Parameters are copied into name and value pairs because THTMLParam defines no comparison. The
// trace names the tag text for whichever check fails.
TEST(FilterHtmlTokenizer, TagAndParameterTexts) {
    for (const TagCase& c : kTagCases) {
        SCOPED_TRACE(c.text);
        THTMLTag tag;
        tag.SetTagText(c.text);
        EXPECT_EQ(tag.RawText, c.text);
        EXPECT_EQ(tag.Name, c.name);
        std::vector<std::pair<std::string, std::string>> params;
        for (const auto& p : tag.Params) params.emplace_back(p.Name, p.Value);
        EXPECT_EQ(params, c.params);
    }
}

struct RawTextCase {
    const char* raw;
    const char* text;
};

// Folding runs before decoding: the blanks and LF in the first row shrink to one blank, while two
// decoded "&nbsp;" remain two. Numeric codes above 255 stay as written, and it is this that leaves
// "&#8217;" for the fixed rules of THtmlFilter. In "&amp;#65;" the "&" just produced is not
// scanned again, so the result is "&#65;" and not "A".
const RawTextCase kRawTextCases[] = {
    {"a  \n  b\n", "a b "},
    {"&amp; &lt;b&gt; &quot;", "& <b> \""},
    {"x&nbsp;y", "x y"},
    {"&nbsp;&nbsp;", "  "},
    {"&eacute;t&eacute; &yuml;", "\xE9t\xE9 \xFF"},
    {"&#x41;&#X42;&#65;&#066;", "ABAB"},
    {"&#65 b", "Ab"},      // a blank ends the entity and goes with it
    {"&amp b", "&amp b"},  // a named entity needs its ";"
    {"&AMP;", "&AMP;"},    // names are case-sensitive
    {"&unknown; &;", "&unknown; &;"},
    {"&#8217;", "&#8217;"},                  // four digits
    {"&#x1FF; &#x100;", "&#x1FF; &#x100;"},  // past the 256-byte table
    {"&#300; &#999; &#255;", "&#300; &#999; \xFF"},
    {"&#9;&#31;&#32;&#160;", "    "},
    {"&#; &#x; &#xG1; &#-1;", "&#; &#x; &#xG1; &#-1;"},
    {"&a&amp;", "&a&"},      // a later "&" restarts the candidate
    {"&amp;#65;", "&#65;"},  // decoded once
    {"x &#65", "x &#65"},    // unterminated at the end
    {"&lt", "&lt"},
};

// RawText must stay as given, whatever was folded or decoded in Text.
TEST(FilterHtmlEntities, RawTextToText) {
    for (const RawTextCase& c : kRawTextCases) {
        THTMLText text;
        text.SetRawText(c.raw);
        EXPECT_EQ(text.Text, c.text) << c.raw;
        EXPECT_EQ(text.RawText, c.raw);
    }
}

// The lookup gives a numeric form, not the character itself.
TEST(FilterHtmlEntities, NamedTableMapsLatinOneInCodeOrder) {
    struct Row {
        const char* name;
        const char* form;
    };
    // The rows include both ends of the range 160 to 255 and points between, such as 192, 215 and
    // 247, so a name missing or out of order in the table would shift a later code and show up
    // here.
    const Row kRows[] = {{"&quot;", "&#34;"},    {"&gt;", "&#62;"},      {"&nbsp;", "&#160;"},  {"&iexcl;", "&#161;"},
                         {"&iquest;", "&#191;"}, {"&Agrave;", "&#192;"}, {"&times;", "&#215;"}, {"&szlig;", "&#223;"},
                         {"&divide;", "&#247;"}, {"&yuml;", "&#255;"}};
    for (const Row& r : kRows) EXPECT_EQ(outlook::html::namedEntityForm(r.name), r.form) << r.name;
    // A name the table lacks gives an empty string.
    EXPECT_EQ(outlook::html::namedEntityForm("&apos;"), "");
}

}  // namespace
