// Reading the pane's selection: the reader's clipboard capture around the
// copy, the search of the window tree and the accessibility library.
#include "reading_pane.h"
#include <gtest/gtest.h>
#include "command_fixture.h"
#include "plat/accessibility.h"
#include "plat/system_library.h"

namespace outlooktest {
namespace {

TEST_F(CommandTest, TheReadersClipboardCaptureIsOnAgainWhenTheClipboardCannotBeRead) {
    // The edit control copies but keeps the clipboard open, so reading it
    // fails: the mails are spoken and the capture is on again.
    selectMail(u"S", u"Correo");
    pane.showPlainText(u"elegido", 0, 7);
    pane.keepClipboardOpen(true);
    reader.setClipboardCapture(true);
    click("SpeakButton");
    EXPECT_TRUE(reader.clipboardCapture());
    EXPECT_EQ(pane.copies(), 1);
    EXPECT_EQ(callsOf("SpeakText"), std::vector<std::string>{"SpeakText(Correo , Jorge)"});
    EXPECT_TRUE(logged("GetSelectionWithWMCopy Exception: Cannot open clipboard"));
    EXPECT_TRUE(logged("re-enabling PX Clipboard"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CommandTest, ACaptureThatWasOffStaysOffAndIsNotTouched) {
    pane.showPlainText(u"elegido", 0, 7);
    reader.setClipboardCapture(false);
    click("SpeakButton");
    EXPECT_EQ(callsOf("SpeakText"), std::vector<std::string>{"SpeakText(elegido , Jorge)"});
    EXPECT_FALSE(reader.clipboardCapture());
    EXPECT_EQ(reader.count("put_ClipboardCapture"), 0);
    EXPECT_FALSE(logged("disabling PX Clipboard"));
}

TEST_F(CommandTest, AServerWithoutAnswerOrALibraryWithoutEntryGivesNoText) {
    Ptr<FakeDocument> page = make<FakeDocument>(u"Texto");
    page->setSelection(u"Text", {0, 5});
    pane.showHtml(page);
    EXPECT_EQ(outlook::GetReadingPaneSelection(*explorer), "Texto");

    const plat::SystemLibrary withoutEntry{plat::kAccessibilityLibrary, {}};
    plat::setSystemLibraryHook([&](const std::string&) { return &withoutEntry; });
    EXPECT_EQ(outlook::GetReadingPaneSelection(*explorer), "");
    plat::setSystemLibraryHook(nullptr);

    // A window of the server's class that does not answer the message.
    plat::WindowHandle silent =
        plat::windowCreate([](plat::WindowHandle, uint32_t, uintptr_t, intptr_t, void*) -> intptr_t { return 0; },
                           nullptr, "Internet Explorer_Server");
    EXPECT_EQ(outlook::GetSelectionFromExplorerServer(silent), "");
    plat::windowDestroy(silent);
}

TEST(FindChildWindowProcTest, AKindIsFoundByTextInTheClassNameRead) {
    struct Case {
        std::string className;
        outlook::ChildKind kind;
        bool found;
    };
    const Case cases[] = {
        {"#32770", outlook::kDialogKind, true},
        {"Internet Explorer_Server", outlook::kBrowserServerKind, true},
        {"AfxWnd42u", outlook::kFrameKind, true},
        {"RichEdit20W", outlook::kEditKind, true},
        {"RichEdit20W", outlook::kFrameKind, false},
        {"richedit20w", outlook::kEditKind, false},                       // the case counts
        {std::string(250, 'x') + "RichEdit", outlook::kEditKind, false},  // beyond what is read
    };
    // All live at once, so that no window takes the place of one before.
    std::vector<plat::WindowHandle> windows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        plat::WindowHandle w =
            plat::windowCreate([](plat::WindowHandle, uint32_t, uintptr_t, intptr_t, void*) -> intptr_t { return 0; },
                               nullptr, c.className);
        windows.push_back(w);
        const plat::WindowHandle before = outlook::FoundChildWindow(c.kind);
        EXPECT_EQ(outlook::FindChildWindowProc(w, c.kind), !c.found);  // false ends the enumeration
        EXPECT_EQ(outlook::FoundChildWindow(c.kind), c.found ? w : before);
    }
    for (plat::WindowHandle w : windows) plat::windowDestroy(w);
}

}  // namespace
}  // namespace outlooktest
