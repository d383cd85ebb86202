// The band on the page: what Speak and Add Article take from it, the spoken
// word highlighted as the reader reports it, the end of reading, and the
// zoom buttons.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "addin/testing/fake_reader.h"
#include "band_fixture.h"
#include "band_form.h"
#include "plat/codepage.h"

namespace {

using addin::testing::FakeReader;
using ie::TBandForm;
using plat::testing::FakeDocument;
using plat::testing::TextSpan;

// Runs the form against a fake reader and a fake page. A test's form is a local, so it is
// destroyed before the reader and the document held here.
class BandPageTest : public ietest::BandTest {
protected:
    // Started before any form is built, so that a click finds a reader to connect to.
    BandPageTest() { reader.start(); }

    // A form on a browser that shows text, with the reader idle.
    std::unique_ptr<TBandForm> makeForm(const std::u16string& text) {
        reader.setBusy(false);
        // Each form gets a document of its own, so no selection or scrolling is left from an
        // earlier pass of a loop.
        document = plat::com::make<FakeDocument>(text);
        site->browser().showDocument(document);
        auto form = std::make_unique<TBandForm>(site->window());
        form->Browser = plat::com::Ptr<plat::html::IWebBrowser2>(&site->browser());
        return form;
    }
    // The calls of the reader that start with member.
    std::vector<std::string> callsOf(const std::string& member) const {
        std::vector<std::string> found;
        for (const std::string& call : reader.calls())
            if (call.compare(0, member.size(), member) == 0) found.push_back(call);
        return found;
    }
    // The whole line has to match, without its date and time, but it may stand anywhere in the
    // log.
    bool logged(const std::string& line) const {
        const std::vector<std::string> lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // LastRange must be set, as it is used unchecked, and the cast holds only for a range that a
    // FakeDocument gave.
    static TextSpan spanOf(const TBandForm& form) {
        return static_cast<plat::testing::FakeTextRange*>(form.LastRange.get())->span();
    }
    // The text the fake reader records when the form registers its window for one kind of message,
    // with the handle in decimal.
    static std::string notifyCall(const TBandForm& form, int kind) {
        return "SetNotifyWindow(" + std::to_string(kind) + ", " +
               std::to_string(reinterpret_cast<uintptr_t>(form.handle())) + ", true)";
    }

    // Shared by the passes of a loop, so a pass that checks the calls clears them first.
    FakeReader reader;
    plat::com::Ptr<FakeDocument> document;
};

// It has 26 characters, and the spans below are offsets into it with the end left out: "dos" is 4
// to 7 and "tres" is 8 to 12.
const std::u16string kPage = u"Uno dos tres. Cuatro cinco";

// Option 0 speaks the selection, 1 speaks from its start to the end of the page, and 2 speaks the
// whole page. Options 0 and 1 fall back to the whole page unless the type is Text, and option 0
// does so for an empty selection too. The start isn't moved to a word's edge: option 1 with 5 to 6
// begins at "os".
TEST_F(BandPageTest, SpeakOptionsTakeTheSelectionTheTextFromItOrTheWholePage) {
    struct Case {
        int32_t option;
        std::u16string selection;
        TextSpan selected;
        std::string spoken;
        TextSpan range;
    } cases[] = {
        {0, u"Text", {4, 7}, "dos", {4, 7}},
        {0, u"None", {}, "Uno dos tres. Cuatro cinco", {0, 26}},
        {0, u"Control", {4, 7}, "Uno dos tres. Cuatro cinco", {0, 26}},
        {0, u"Text", {4, 4}, "Uno dos tres. Cuatro cinco", {0, 26}},  // an empty selection
        {1, u"Text", {4, 7}, "dos tres. Cuatro cinco", {4, 26}},
        {1, u"Text", {5, 6}, "os tres. Cuatro cinco", {5, 26}},
        {1, u"None", {}, "Uno dos tres. Cuatro cinco", {0, 26}},
        {1, u"Control", {4, 7}, "Uno dos tres. Cuatro cinco", {0, 26}},
        {2, u"Text", {4, 7}, "Uno dos tres. Cuatro cinco", {0, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + plat::toAnsiCodePage(c.selection));
        reader.clearCalls();
        auto form = makeForm(kPage);
        // Set on a form already built, so the click has to read the option afresh.
        form->Settings->SetValue(ie::kSpeakOptionIndex, c.option);
        document->setSelection(c.selection, c.selected);
        form->SpeakButton->click();
        // No voice is stored in this test, so the placeholder of the voice box is what goes to the
        // reader as the voice.
        EXPECT_EQ(callsOf("SpeakVariant"),
                  std::vector<std::string>{"SpeakVariant(" + c.spoken + ", Parlatrix Voices)"});
        EXPECT_EQ(form->LastText, plat::fromAnsiCodePage(c.spoken));
        EXPECT_EQ(spanOf(*form), c.range);
        // Option 2 never looks at the selection, so it logs no type. The check for a missing line
        // works because each new form starts a new log.
        EXPECT_EQ(logged("Selection Type: " + plat::toAnsiCodePage(c.selection)), c.option != 2);
        EXPECT_TRUE(boxes.empty());
        // The connection made for the click is let go again before the click returns.
        EXPECT_EQ(form->Connected, 0);
    }
}

// With highlighting on, the form registers its window for kinds 1 and 2; with it off it registers
// for neither. The page holds one character beyond the accepted ranges, so the text is logged as
// not all ansi and is spoken all the same.
TEST_F(BandPageTest, SpeakLogsItsStepsAndAsksForWordPositionsWhileHighlightingIsOn) {
    for (bool highlight : {true, false}) {
        SCOPED_TRACE(highlight);
        reader.clearCalls();
        auto form = makeForm(u"Hola \u4E16");
        form->Settings->SetValue(ie::kHighlightCurrentWord, highlight);
        form->SpeakButton->click();
        std::vector<std::string> notify;
        if (highlight) notify = {notifyCall(*form, 1), notifyCall(*form, 2)};
        EXPECT_EQ(callsOf("SetNotifyWindow"), notify);
        std::vector<std::string> steps = {"DoSpeak",
                                          "Server Initialized",
                                          "Speak Option Index: 0",
                                          "Selection Type: None",
                                          "String is all ansi: False",
                                          "Speak Option Index: 0"};
        if (highlight) steps.push_back("Word Highlighting is enabled");
        steps.insert(steps.end(), {"PXServerDisconnect: Disconnecting", "Exit PXServerConnect"});
        std::vector<std::string> lines = logLines();
        // Drops what building the form logged. If DoSpeak is missing, everything goes and the
        // comparison below fails.
        lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), "DoSpeak"));
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) {
                                       // The lines about voices are left out, so this test doesn't
                                       // fix where they fall among the steps.
                                       return l.rfind("LoadVoiceComboBox", 0) == 0 || l.rfind("Default Voice", 0) == 0;
                                   }),
                    lines.end());
        EXPECT_EQ(lines, steps);
    }
}

TEST_F(BandPageTest, BusyReaderGivesTheBusyBoxAndIsNotAskedToSpeak) {
    auto form = makeForm(kPage);
    // Has to follow makeForm, which sets the reader idle.
    reader.setBusy(true);
    form->SpeakButton->click();
    EXPECT_EQ(boxes, std::vector<std::string>{"Parlatrix is currently busy.  Wait and try again."});
    EXPECT_TRUE(logged("DoSpeak Exception: Parlatrix is currently busy.  Wait and try again."));
    EXPECT_TRUE(callsOf("SpeakVariant").empty());
    EXPECT_EQ(reader.calls().back(), "ClientCode(-1)");
}

// The box gives the user a general message, while the log keeps the cause twice: once bare and
// once behind the name of the action that failed.
TEST_F(BandPageTest, PageWithoutBodyGivesThePageMessage) {
    const std::string message =
        "The Parlatrix Plugin is not able to read this web page.\n\r\n\r"
        "For help, please contact the supplier of your Parlatrix software.";
    struct Case {
        void (*click)(TBandForm&);
        std::string logged;
    } cases[] = {
        {[](TBandForm& f) { f.SpeakButton->click(); }, "DoSpeak Exception: The page has no body"},
        {[](TBandForm& f) { f.AddArticleButton->click(); }, "Add Article Exception: The page has no body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        boxes.clear();
        reader.clearCalls();
        auto form = makeForm(kPage);
        // Removed once the form is built, so it is the click that meets the failure.
        document->removeBody();
        c.click(*form);
        EXPECT_EQ(boxes, std::vector<std::string>{message});
        EXPECT_TRUE(logged("The page has no body"));
        EXPECT_TRUE(logged(c.logged));
        EXPECT_EQ(reader.calls().back(), "ClientCode(-1)") << "nothing is sent";
    }
}

// The check goes by code unit: up to 0xFF and from 0x2000 to 0x20FF pass, and the neighbours
// 0x100, 0x1FFF and 0x2100 fail. A single failing character decides for the whole text, and an
// empty text passes.
TEST_F(BandPageTest, StringIsAllAnsiAcceptsEightBitsAndGeneralPunctuation) {
    struct Case {
        std::u16string text;
        bool ansi;
    } cases[] = {
        {u"", true},
        {u"Hola, se\u00F1or \u00FF", true},
        {u"dijo \u2014 \u201Cs\u00ED\u201D \u20AC", true},  // dash, quotes, euro
        {u"\u2000\u20FF", true},
        {u"\u0100", false},
        {u"\u1FFF", false},
        {u"\u2100", false},
        {u"Hola \u4E16", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toAnsiCodePage(c.text));
        EXPECT_EQ(ie::StringIsAllAnsi(c.text), c.ansi);
    }
}

// The reader reports each word as it speaks it: the word is found in the
// page, selected and scrolled to.
TEST_F(BandPageTest, WordPositionsSelectTheSpokenWord) {
    // An offset into the spoken text and the word's length, where 0 leaves the form to find the
    // word's end.
    struct Position {
        uintptr_t offset;
        intptr_t length;
    };
    // With length 0 the form skips blanks and takes the word without its punctuation: offset 4 in
    // "Hola \t  mundo" gives 8 to 13. In a text beyond the accepted ranges length 0 shows nothing,
    // but a given length still works. An offset at or past the end shows nothing, and a length
    // that runs over is cut: 5 with 50 in ten characters gives 5 to 10.
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<Position> words;
        // The spans scrolled to, in order, one for each word found. A repeated word must move on:
        // the second "the" is 4 to 7, not 0 to 3 again.
        std::vector<TextSpan> shown;
    } cases[] = {
        {"a length", u"Hola mundo", {{5, 5}}, {{5, 10}}},
        {"length 0, 8-bit text", u"Hola, mundo", {{0, 0}}, {{0, 4}}},
        {"length 0 up to the end", u"Hola mundo", {{5, 0}}, {{5, 10}}},
        {"length 0, wider text", u"Hola \u4E16 mundo", {{0, 0}}, {}},
        {"a length, wider text", u"Hola \u4E16 mundo", {{7, 5}}, {{7, 12}}},
        {"blanks at the offset", u"Hola \t  mundo", {{4, 0}}, {{8, 13}}},
        {"a repeated word", u"the the cat", {{0, 3}, {4, 3}, {8, 0}}, {{0, 3}, {4, 7}, {8, 11}}},
        {"a repeated one-letter word", u"a a", {{0, 0}, {2, 0}}, {{0, 1}, {2, 3}}},
        {"past the end", u"Hola", {{4, 3}, {40, 0}}, {}},
        {"blanks to the end", u"Hola   ", {{4, 0}}, {}},
        {"a length past the end", u"Hola mundo", {{5, 50}}, {{5, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = makeForm(c.text);
        // The whole page is spoken, so an offset in the speech is the same offset in the page.
        form->Settings->SetValue(ie::kSpeakOptionIndex, 2);
        form->SpeakButton->click();
        // The reports go to the registered window, so without it the rest of the case would prove
        // nothing.
        ASSERT_EQ(reader.notifyWindow(), form->handle());
        for (const Position& p : c.words)
            reader.speakWord(static_cast<uint32_t>(p.offset), static_cast<uint32_t>(p.length));
        // The reports come as window messages, so nothing is selected until they are processed.
        TBandForm::processMessages();
        EXPECT_EQ(document->scrolledTo(), c.shown);
        if (c.shown.empty()) {
            EXPECT_EQ(document->selectionType(), u"None");
        } else {
            EXPECT_EQ(document->selectionSpan(), c.shown.back());
        }
        EXPECT_TRUE(boxes.empty());
    }
}

// Offsets count from the start of the speech, not of the page. "uno" stands at 0 and at 8; the
// speech starts at 8, so offset 0 with length 3 must select 8 to 11.
TEST_F(BandPageTest, WordsAreLookedForInTheRangeOfTheSpokenSelection) {
    auto form = makeForm(u"uno dos uno dos");
    form->Settings->SetValue(ie::kSpeakOptionIndex, 1);
    document->setSelection(u"Text", {8, 11});
    form->SpeakButton->click();
    EXPECT_EQ(callsOf("SpeakVariant"), std::vector<std::string>{"SpeakVariant(uno dos, Parlatrix Voices)"});
    // Called directly, so no message has to be processed first.
    form->WordPositionHandler(0, 3);
    EXPECT_EQ(document->selectionSpan(), (TextSpan{8, 11}));
}

TEST_F(BandPageTest, IdleReaderEmptiesTheSelection) {
    auto form = makeForm(kPage);
    form->SpeakButton->click();
    reader.speakWord(4, 3);
    TBandForm::processMessages();
    // Makes sure that the spoken word is selected, or the check after the end of reading would
    // pass with nothing to undo.
    ASSERT_EQ(document->selectionType(), u"Text");
    reader.finishReading();
    TBandForm::processMessages();
    EXPECT_EQ(document->selectionType(), u"None");
    EXPECT_EQ(logLines().back(), "Received Idle message from server");
}

// The level moves by one within 0 to 4 and stays put at either end: 4 in gives 4, and 0 out gives
// 0. Both log lines and both browser commands are expected at the limits as well.
TEST_F(BandPageTest, ZoomStepsTheTextSizeWithinItsLimits) {
    struct Case {
        int32_t level;
        bool in;
        int32_t after;
    } cases[] = {{2, true, 3}, {3, true, 4}, {4, true, 4}, {2, false, 1}, {1, false, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.in ? " in" : " out"));
        auto form = makeForm(kPage);
        site->browser().setZoomLevel(c.level);
        // Counted after the level is set, so that only the click's own commands are compared.
        const size_t before = site->browser().commands().size();
        (c.in ? form->ZoomInButton : form->ZoomOutButton)->click();
        EXPECT_EQ(site->browser().zoomLevel(), c.after);
        const std::vector<std::string> lines = logLines();
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
                  (std::vector<std::string>{"Current Zoom Level: " + std::to_string(c.level),
                                            "New Zoom Level: " + std::to_string(c.after)}));
        const auto& commands = site->browser().commands();
        ASSERT_EQ(commands.size() - before, 2u);
        for (size_t i = before; i < commands.size(); ++i)
            EXPECT_EQ(commands[i], (plat::testing::FakeBrowser::Command{19, 2})) << "zoom, without asking the user";
    }
    EXPECT_TRUE(boxes.empty());
}

// Without a browser both handlers catch the error and only log it, unlike Speak and Add Article,
// which also show a box. The lines differ: zooming in puts its name before the message, zooming
// out logs the message bare.
TEST_F(BandPageTest, FailedZoomIsLoggedWithoutABox) {
    auto form = makeForm(kPage);
    form->Browser.reset();
    form->ZoomInButton->click();
    EXPECT_EQ(logLines().back(), "ZoomInButton Exception: The band has no browser");
    form->ZoomOutButton->click();
    EXPECT_EQ(logLines().back(), "The band has no browser");
    EXPECT_TRUE(boxes.empty());
}

// A text selection is sent with an empty title even if the page has one. Otherwise the whole page
// goes with the text of its first title element, whatever the case of the tag, so "Noticias" wins
// over the later "Otra".
TEST_F(BandPageTest, ArticleTakesTheSelectionElseThePageWithItsTitle) {
    struct Case {
        const char* name;
        std::u16string selection;
        std::vector<std::pair<std::u16string, std::u16string>> elements;
        std::string added;
    } cases[] = {
        {"a title",
         u"None",
         {{u"HTML", u"x"}, {u"HEAD", u""}, {u"title", u"Noticias"}, {u"TITLE", u"Otra"}},
         "AddArticleVariant(Uno dos tres. Cuatro cinco, Noticias, )"},
        {"no title", u"None", {{u"HTML", u"x"}, {u"P", u"Uno"}}, "AddArticleVariant(Uno dos tres. Cuatro cinco, , )"},
        {"a selection", u"Text", {{u"TITLE", u"Noticias"}}, "AddArticleVariant(tres, , )"},
        {"a control selection",
         u"Control",
         {{u"TITLE", u"Noticias"}},
         "AddArticleVariant(Uno dos tres. Cuatro cinco, Noticias, )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reader.clearCalls();
        auto form = makeForm(kPage);
        for (const auto& [tag, text] : c.elements) document->addElement(tag, text);
        // The span covers "tres" in each case, also for None and Control, so it is the type that
        // decides whether it is used.
        document->setSelection(c.selection, {8, 12});
        form->AddArticleButton->click();
        EXPECT_EQ(callsOf("AddArticleVariant"), std::vector<std::string>{c.added});
        EXPECT_TRUE(logged("Selection Type: " + plat::toAnsiCodePage(c.selection)));
        EXPECT_TRUE(boxes.empty());
    }
    // The log was started anew by the last form, so this line comes from the control selection's
    // case.
    EXPECT_TRUE(logged("Found Tag: TITLE InnerText: Noticias"));
}

}  // namespace
