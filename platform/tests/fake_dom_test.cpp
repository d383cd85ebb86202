// The page double: moving a range's ends by words and characters, searching
// the page, the element list and the browser's zoom.
#include "plat/testing/fake_dom.h"
#include <gtest/gtest.h>

using namespace plat;
using namespace plat::com;
using plat::testing::FakeDocument;
using plat::testing::TextSpan;

namespace {

// Checks the in-memory page and browser that stand in for the real ones, through the same
// COM-style interfaces a caller would use. A case builds a page from a text, sets a selection,
// obtains a text range from it, moves or searches, and then reads the resulting span back from the
// fake range. Spans are half-open character offsets into the page text. The element list and the
// zoom command are driven directly, without a range.
Ptr<html::IHTMLTxtRange> rangeOver(FakeDocument& page, TextSpan span) {
    page.setSelection(u"Text", span);
    Ptr<html::IHTMLSelectionObject> selection;
    EXPECT_EQ(page.get_selection(selection.put()), S_OK);
    Ptr<IDispatch> range;
    EXPECT_EQ(selection->createRange(range.put()), S_OK);
    Ptr<html::IHTMLTxtRange> text;
    EXPECT_EQ(range.as(&text), S_OK);
    return text;
}

// The cast is unchecked, so the range must come from a FakeDocument, as those of rangeOver do.
TextSpan spanOf(const Ptr<html::IHTMLTxtRange>& range) {
    return static_cast<plat::testing::FakeTextRange*>(range.get())->span();
}

TEST(FakeDomTest, RangeEndsMoveByWordsOrCharactersUpToTheEnd) {
    // One move of one end. start picks moveStart over moveEnd, and moved is the number of units
    // really travelled, which may be less than count.
    struct Case {
        bool start;
        const char16_t* unit;
        int32_t count;
        TextSpan before, after;
        int32_t moved;
        HRESULT result;
    } cases[] = {
        {false, u"word", 1, {0, 0}, {0, 4}, 1, S_OK},   // a word takes the blanks after it
        {false, u"word", 2, {0, 2}, {0, 10}, 2, S_OK},  // from inside a word
        {false, u"word", 99999999, {4, 6}, {4, 16}, 3, S_OK},  {false, u"character", 3, {0, 0}, {0, 3}, 3, S_OK},
        {false, u"character", 5, {14, 15}, {14, 16}, 1, S_OK}, {true, u"character", 1, {4, 7}, {5, 7}, 1, S_OK},
        {true, u"word", 1, {4, 6}, {10, 10}, 1, S_OK},  // a start past the end takes the end along
        {false, u"word", -1, {4, 7}, {4, 7}, 0, E_NOTIMPL},    {false, u"page", 1, {4, 7}, {4, 7}, 0, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before.start) + "," + std::to_string(c.before.end) + " by " +
                     std::to_string(c.count));
        // The words start at 0, 4, 10 and 15, and the text ends at 16. From an end of 6, a huge
        // word count stops at 10, 15 and 16, which makes 3 moves. From 15, five characters get
        // only as far as 16, so 1 is reported.
        auto page = make<FakeDocument>(u"Uno dos   tres\tx");
        Ptr<html::IHTMLTxtRange> range = rangeOver(*page, c.before);
        int32_t moved = 0;
        HRESULT hr = c.start ? range->moveStart(c.unit, c.count, &moved) : range->moveEnd(c.unit, c.count, &moved);
        EXPECT_EQ(hr, c.result);
        // Holds for the refused moves too: a negative count or an unknown unit leaves the span as
        // it was.
        EXPECT_EQ(spanOf(range), c.after);
        EXPECT_EQ(moved, c.moved);
    }
}

TEST(FakeDomTest, FindTextSearchesForwardFromTheStartOfTheRange) {
    // A hit replaces the span with that of the match, and a miss keeps the old span. In "Uno dos
    // uno" a search for "uno" from offset 1 passes over the word at 0 and gives {8, 11}, while
    // "dos" from offset 5 is missed because it begins at 4.
    struct Case {
        const char16_t* text;
        int32_t flags;
        TextSpan before, after;
        bool found;
    } cases[] = {
        {u"dos", 0, {0, 3}, {4, 7}, true},  // beyond the range's end
        {u"uno", 0, {1, 3}, {8, 11}, true},
        {u"UNO", 0, {0, 0}, {0, 3}, true},
        {u"UNO", html::FINDTEXT_MATCHCASE, {0, 0}, {0, 0}, false},
        {u"dos", 0, {5, 9}, {5, 9}, false},
        {u"", 0, {0, 3}, {0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        auto page = make<FakeDocument>(u"Uno dos uno");
        Ptr<html::IHTMLTxtRange> range = rangeOver(*page, c.before);
        // Starts as true, so a miss must really write false.
        VARIANT_BOOL found = VARIANT_TRUE;
        EXPECT_EQ(range->findText(c.text, 1, c.flags, &found), S_OK);
        // Compared with VARIANT_FALSE because VARIANT_TRUE is -1, not 1.
        EXPECT_EQ(found != VARIANT_FALSE, c.found);
        EXPECT_EQ(spanOf(range), c.after);
    }
}

TEST(FakeDomTest, ElementListEndsWithNull) {
    auto page = make<FakeDocument>(u"");
    page->addElement(u"TITLE", u"Noticias");
    Ptr<html::IHTMLElementCollection> all;
    ASSERT_EQ(page->get_all(all.put()), S_OK);
    int32_t length = 0;
    EXPECT_EQ(all->get_length(&length), S_OK);
    EXPECT_EQ(length, 1);
    Ptr<IDispatch> item;
    EXPECT_EQ(all->item(Variant::int32(0), Variant(), item.put()), S_OK);
    Ptr<html::IHTMLElement> element;
    ASSERT_EQ(item.as(&element), S_OK);
    std::u16string text;
    EXPECT_EQ(element->get_innerText(&text), S_OK);
    EXPECT_EQ(text, u"Noticias");
    // An index one past the end still succeeds but hands out null, so a caller has to test the
    // pointer and not only the result code.
    EXPECT_EQ(all->item(Variant::int32(1), Variant(), item.put()), S_OK);
    EXPECT_FALSE(item);
}

TEST(FakeDomTest, ZoomKeepsTheBrowsersTextSizes) {
    auto browser = make<plat::testing::FakeBrowser>();
    Variant level;
    // With no input value the command only reports the current level, which is 2 in a new browser.
    EXPECT_EQ(browser->ExecWB(html::OLECMDID_ZOOM, html::OLECMDEXECOPT_DONTPROMPTUSER, nullptr, &level), S_OK);
    ASSERT_TRUE(level.asInt32());
    EXPECT_EQ(*level.asInt32(), 2);
    // These lie just outside the accepted levels and must be refused. The 4 used below is the
    // highest level taken.
    for (int32_t wanted : {-1, 5}) {
        const Variant in = Variant::int32(wanted);
        EXPECT_EQ(browser->ExecWB(html::OLECMDID_ZOOM, html::OLECMDEXECOPT_DONTPROMPTUSER, &in, nullptr), E_INVALIDARG);
    }
    const Variant in = Variant::int32(4);
    EXPECT_EQ(browser->ExecWB(html::OLECMDID_ZOOM, html::OLECMDEXECOPT_DONTPROMPTUSER, &in, nullptr), S_OK);
    EXPECT_EQ(browser->zoomLevel(), 4);
}

}  // namespace
