// The commands of the bar against FakeOutlook, FakeReader and the reading
// pane's window tree: what the reader is asked, what the user is shown.
#include "commands.h"
#include <gtest/gtest.h>
#include "command_fixture.h"
#include "mail_selection.h"
#include "plat/system_library.h"

namespace outlooktest {
namespace {

// Every text goes through the HTML filter, which reads a line's end as a
// blank and runs of blanks as one.
TEST_F(CommandTest, SpeakReadsTheSelectionOfTheBrowserPaneInPlaceOfTheMails) {
    // The mail is there as a decoy: if the pane's selection were passed over, its body would be
    // spoken instead.
    selectMail(u"Hola", u"El correo entero");
    Ptr<FakeDocument> page = make<FakeDocument>(u"Adi\u00F3s, se\u00F1or. Y nada m\u00E1s.");
    page->setSelection(u"Text", {0, 13});
    pane.showHtml(page);

    click("SpeakButton");
    // The reader gets 8-bit text, hence \xF3 and \xF1. The fake writes a call as text, comma,
    // voice, so the blank before the last comma belongs to the filtered text.
    EXPECT_EQ(callsOf("SpeakText"), std::vector<std::string>{"SpeakText(Adi\xF3s, se\xF1or. , Jorge)"});
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(logged("Found window class #32770"));
    EXPECT_TRUE(logged("Found window class Internet Explorer_Server"));
    EXPECT_TRUE(logged("IEServer Window Handle: " + std::to_string(plat::windowNumber(pane.paneWindow()))));
    EXPECT_TRUE(logged("Entered GetSelectionFromExplorerServer"));
    EXPECT_EQ(reader.calls().back(), "ClientCode(-1)");  // let go at the end
}

TEST_F(CommandTest, SpeakReadsTheSelectionOfAPlainMailThroughTheClipboard) {
    selectMail(u"Hola", u"El correo entero");
    // Positions 6 to 22 run from the blank before the second word to just before the line's end.
    // Trimming takes the blanks at both ends, and the filter makes one blank of the three inside.
    pane.showPlainText(u"Buenos d\u00EDas,   amigo  \r\n y adi\u00F3s", 6, 22);
    reader.setClipboardCapture(true);
    std::vector<bool> captureDuringCopy;
    // Runs in the middle of the copy, the one moment at which the capture has to be off; the state
    // after the click is checked separately.
    pane.onCopy = [&] { captureDuringCopy.push_back(reader.clipboardCapture()); };

    click("SpeakButton");
    // The literal is split because the letter a after \xED would be read as a further hex digit.
    EXPECT_EQ(callsOf("SpeakText"), std::vector<std::string>{"SpeakText(d\xED"
                                                             "as, amigo , Jorge)"});
    // A single entry also shows that the pane was asked to copy just once.
    EXPECT_EQ(captureDuringCopy, std::vector<bool>{false});
    EXPECT_TRUE(reader.clipboardCapture());
    // The fake's classes are named AfxWnd42 and RichEdit20A, so these lines also prove that a part
    // of the name is enough.
    for (const char* line : {"Handle for class Internet Explorer_Server was not found", "Found window class AfxWnd42",
                             "Found window class RichEdit20A", "Entered GetSelectionWithWMCopy",
                             "disabling PX Clipboard", "re-enabling PX Clipboard"})
        EXPECT_TRUE(logged(line)) << line;
}

// Without a selection in the pane every selected mail is spoken: the HTML
// body where there is one, else the plain one, joined and filtered once.
TEST_F(CommandTest, SpeakReadsTheMailsWhenThePaneGivesNoText) {
    struct Case {
        const char* what;
        std::function<void(FakeReadingPane&, FakeExplorer&)> arrange;
        // A line that shows how far the search came, since the spoken text is the same in all
        // cases.
        const char* logLine;
    };
    const Case cases[] = {
        {"no dialog in the window", [](FakeReadingPane& p, FakeExplorer&) { p.removeDialog(); },
         "Handle for class #32770 was not found"},
        {"a dialog without pane", [](FakeReadingPane& p, FakeExplorer&) { p.showNoPane(); },
         "Handle for class AfxWnd was not found"},
        {"a page with nothing selected",
         [](FakeReadingPane& p, FakeExplorer&) { p.showHtml(make<FakeDocument>(u"Texto")); },
         "Entered GetSelectionFromExplorerServer"},
        {"an edit control with nothing selected",
         [](FakeReadingPane& p, FakeExplorer&) { p.showPlainText(u"Texto", 2, 2); }, "Entered GetSelectionWithWMCopy"},
        {"no accessibility library",
         [](FakeReadingPane& p, FakeExplorer&) {
             Ptr<FakeDocument> page = make<FakeDocument>(u"Texto");
             // All five characters are selected, so the missing library alone explains why the
             // page is not read.
             page->setSelection(u"Text", {0, 5});
             p.showHtml(page);
             plat::setSystemLibraryHook([](const std::string&) { return nullptr; });
         },
         "Active Accessibility Oleacc.dll was not found"},
        {"an explorer without window", [](FakeReadingPane&, FakeExplorer& e) { e.setWindow(nullptr); },
         "Handle for class #32770 was not found"},
    };
    // The pane and the explorer's window are not reset between cases; the case that takes the
    // window away therefore comes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        explorer->selection().clear();
        // The two bodies differ, so the plain one would show up in the spoken text if it were
        // taken by mistake.
        selectMail(u"Uno", u"Uno en texto", u"<p>Uno &amp; <b>medio</b></p>");
        // No HTML body here, so the plain one is used; its tags show whether the filter also runs
        // over plain text.
        selectMail(u"Dos", u"Dos sin <i>marcas</i>");
        c.arrange(pane, *explorer);
        reader.clearCalls();
        // Log lines pile up over the cases, and the first and last expect the same one; without
        // the mark the last would be satisfied by the first.
        const size_t mark = logMark();
        click("SpeakButton");
        // Taken back before the checks, so that the next case, and the tests after this one, find
        // the library again.
        plat::setSystemLibraryHook(nullptr);
        // The entity has become a plain ampersand, the paragraph has left line ends round its
        // text, and the tags of the second mail are gone because the filter sees both mails as one
        // text.
        EXPECT_EQ(callsOf("SpeakText"),
                  std::vector<std::string>{"SpeakText(\r\nUno & medio\r\nDos sin marcas, Jorge)"});
        EXPECT_TRUE(loggedSince(mark, c.logLine));
        EXPECT_TRUE(loggedSince(mark, "before selection loop:"));
        EXPECT_TRUE(boxes.empty());
    }
}

// The selection is checked before the mails are read: each refusal is a box
// with its message, and nothing is spoken.
TEST_F(CommandTest, ASelectionWithoutMailsIsRefusedWithAMessage) {
    struct Case {
        const char* what;
        std::function<void(FakeExplorer&)> arrange;
        std::string box;
    };
    const Case cases[] = {
        {"Outlook Today",
         [](FakeExplorer& e) {
             // The view fails here just as in the next case; the caption alone decides that the
             // user sees the Outlook Today message and not the error's own text.
             e.setCaption(u"Outlook Today - Microsoft Outlook");
             e.failView(u"The view cannot be shown");
             e.selection().add(FakeItem::mail(u"S", u"B"));
         },
         outlook::kOutlookTodayMessage},
        {"another view that cannot be read",
         [](FakeExplorer& e) {
             e.failView(u"The view cannot be shown");
             // A proper mail is selected, so the refusal cannot come from an empty selection.
             e.selection().add(FakeItem::mail(u"S", u"B"));
         },
         "The view cannot be shown"},
        {"no item", [](FakeExplorer&) {}, "Select one or more email messages"},
        {"an appointment among mails",
         [](FakeExplorer& e) {
             e.selection().add(FakeItem::mail(u"S", u"B"));
             // Placed between two mails, so that a check of just the first or the last item would
             // miss it.
             e.selection().add(FakeItem::ofClass(26));
             e.selection().add(FakeItem::mail(u"T", u"C"));
         },
         "The Parlatrix Plugin supports email messages only"},
    };
    // Both commands have to refuse alike, so every case runs once for each button.
    for (const char* button : {"SpeakButton", "AddArticleButton"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(button) + ": " + c.what);
            // Puts caption, view and selection back to a state in which mails are accepted, so
            // that a case fails for its own reason and not for the one before.
            explorer->setCaption(u"Inbox - Microsoft Outlook");
            explorer->failView(u"");
            explorer->selection().clear();
            c.arrange(*explorer);
            boxes.clear();
            reader.clearCalls();
            click(button);
            // Comparing the whole list also rules out a second box.
            EXPECT_EQ(boxes, std::vector<std::string>{c.box});
            EXPECT_TRUE(callsOf("SpeakText").empty());
            EXPECT_TRUE(callsOf("AddArticle").empty());
            // The last call to the reader is the letting go, even when the command was refused.
            EXPECT_EQ(reader.calls().back(), "ClientCode(-1)");
        }
    }
    EXPECT_TRUE(logged("GetText CurrentView exception: The view cannot be shown"));
    EXPECT_TRUE(logged("Current View: messages"));
}

TEST_F(CommandTest, AddArticleSendsOneArticleOrOneTextAsTheArticleModeSays) {
    struct Case {
        // Names the case in a failure's output.
        const char* what;
        // What the reader answers when asked for its article mode: with several mails, 1 sends an
        // article for each and 0 one joined text. With one mail it makes no difference.
        int32_t mode;
        bool paneSelection;
        int mails;
        std::vector<std::string> calls;  // of AddArticle and AddText
    };
    // The second mail is plain: in article mode it goes as it is.
    const Case cases[] = {
        {"one HTML mail", 0, false, 1, {"AddArticle(\r\nPrimero\r\n, Uno, )"}},
        {"one mail with a selection in the pane", 1, true, 1, {"AddArticle(lo elegido , Uno, )"}},
        {"several mails, each an article",
         1,
         false,
         2,
         {"AddArticle(\r\nPrimero\r\n, Uno, )", "AddArticle(Segundo <b>plano</b>, Dos, )"}},
        {"several mails, one text", 0, false, 2, {"AddText(\r\nPrimero\r\nSegundo plano)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        explorer->selection().clear();
        selectMail(u"Uno", u"Primero", u"<p>Primero</p>");
        // The HTML body holds nothing but blanks and a line end, which counts as none, so the
        // plain body is used. Its tags survive in an article and are filtered out of the joined
        // text.
        if (c.mails > 1) selectMail(u"Dos", u"Segundo <b>plano</b>", u"  \r\n ");
        // Selects all ten characters. The selection replaces the mail's body, while the article
        // keeps the mail's subject, Uno, as its title.
        if (c.paneSelection) pane.showPlainText(u"lo elegido", 0, 10);
        else pane.showNoPane();
        reader.setArticleMode(c.mode);
        reader.clearCalls();
        click("AddArticleButton");
        std::vector<std::string> sent = callsOf("AddArticle");
        // Articles come before texts here, whatever the order of the calls. That is enough, as
        // each case expects one kind, and a call of the other kind would make the lists differ.
        for (const std::string& text : callsOf("AddText")) sent.push_back(text);
        EXPECT_EQ(sent, c.calls);
        // The mode matters for several mails only, so for a single one the reader must not even be
        // asked.
        EXPECT_EQ(reader.count("ArticleMode"), c.mails > 1 ? 1 : 0);
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_TRUE(logged("Mode is 1"));
    EXPECT_TRUE(logged("Count is 2"));
}

TEST_F(CommandTest, StopWhileIdleShowsNoBoxAnotherFailureOfTheReaderDoes) {
    // The reader is idle and refuses the call. That refusal is expected and goes to the log
    // without troubling the user.
    click("StopButton");
    EXPECT_EQ(reader.count("Stop"), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(logged("Stop Exception: Stop is not enabled"));

    // With something to stop, the same click succeeds and the reader is no longer busy.
    reader.setBusy(true);
    click("StopButton");
    EXPECT_FALSE(reader.busy());
    EXPECT_TRUE(boxes.empty());

    // A failure with any other message is not taken for the idle case and does reach the user.
    reader.failCalls("Stop", u"The reader cannot stop now");
    click("StopButton");
    EXPECT_EQ(boxes, std::vector<std::string>{"The reader cannot stop now"});
    EXPECT_TRUE(logged("Stop Exception: The reader cannot stop now"));
    EXPECT_EQ(reader.calls().back(), "ClientCode(-1)");
}

TEST_F(CommandTest, ThePanelsWaitForAReaderTheyStart) {
    struct Case {
        const char* button;
        const char* title;
    };
    for (const Case& c :
         {Case{"PXOptionsButton", addin::kOptionsTitle}, Case{"VFOptionsButton", addin::kVoicesAndFileOptionsTitle},
          Case{"AboutButton", addin::kAboutTitle}}) {
        SCOPED_TRACE(c.button);
        // A running reader opens the panel at once.
        sleeps.clear();
        click(c.button);
        EXPECT_NE(reader.panel(c.title), nullptr);
        EXPECT_TRUE(sleeps.empty());

        // One the command starts is given time before it is asked.
        reader.goAway();
        // Read anew in each round, since the count grows with every panel tried.
        const int starts = reader.starts();
        click(c.button);
        EXPECT_EQ(reader.starts(), starts + 1);
        // One recorded wait of 3000 milliseconds; the fixture's sleeper only notes it, so the test
        // does not slow down.
        EXPECT_EQ(sleeps, std::vector<uint32_t>{3000});
        EXPECT_NE(reader.panel(c.title), nullptr);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(CommandTest, ChangingTheVoiceStoresAndSavesTheCaptionShown) {
    // The voice drop-down is the last control of the bar.
    const Ptr<FakeControl>& dropDown = addinBars(*explorer)[0]->controls().items().back();
    ASSERT_EQ(dropDown->comboBox().entries(), (std::vector<std::u16string>{u"Carmen", u"Jorge"}));
    // List entries count from 1, so index 1 is Carmen and differs from the default voice, Jorge.
    ASSERT_EQ(dropDown->put_ListIndex(1), S_OK);
    dropDown->change();
    EXPECT_EQ(dropDown->comboBox().text(), u"Carmen");
    EXPECT_EQ(addin::textOf(settings()->Settings->GetValue("CurrentVoiceCaption")), "Carmen");
    // The fixture cleared the calls made while connecting, so this one request for the voices
    // comes from the change.
    EXPECT_EQ(reader.count("Voices"), 1);
    EXPECT_EQ(reader.calls().back(), "ClientCode(-1)");

    click("SpeakButton");  // nothing selected: a box, no speech
    selectMail(u"S", u"Texto");
    click("SpeakButton");
    // One call for two clicks: the first was refused for want of a mail. The voice is now the
    // stored one and no longer the default.
    EXPECT_EQ(callsOf("SpeakText"), std::vector<std::string>{"SpeakText(Texto , Carmen)"});
}

TEST_F(CommandTest, AnExplorerWithoutDropDownSkipsReloadingTheVoices) {
    // A bar whose installation failed half way leaves the explorer object
    // without drop-down.
    outlook::TAddinExplorer broken(static_cast<IOutlookExplorer*>(explorer.get()));
    Ptr<FakeControl> control = make<FakeControl>(kControlButton, true);
    outlook::TAddinOutlookButton speak(static_cast<ICommandBarButton*>(control.get()));
    speak.Name = "SpeakButton";
    // The command reaches its explorer through this borrowed pointer; broken is declared before
    // speak and so outlives it.
    speak.Owner = &broken;
    selectMail(u"S", u"Texto");
    outlook::CommandBarEvent(speak);
    // Speaking still works and falls back on the default voice.
    EXPECT_EQ(callsOf("SpeakText"), std::vector<std::string>{"SpeakText(Texto , Jorge)"});
    // With no drop-down to fill, the reader is not asked for its voices at all.
    EXPECT_EQ(reader.count("Voices"), 0);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace outlooktest
