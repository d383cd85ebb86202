// Outlook's window tree around its reading pane, as the add-in searches it:
// the explorer's window ("rctrl_renwnd32") holds a dialog ("#32770"), and
// the dialog the pane. An HTML mail shows in a browser server ("Internet
// Explorer_Server") that answers the registered message "WM_HTML_GETOBJECT"
// with its document through the accessibility library; a plain mail in a
// frame ("AfxWnd42") around an edit control ("RichEdit20A") that answers
// EM_GETSEL and copies its selection to the clipboard on WM_COPY.
//
// The windows belong to the thread that made the tree, which is the thread
// of the explorer and the add-in.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include "plat/testing/fake_dom.h"
#include "plat/window.h"

namespace plat::testing {

class FakeReadingPane {
public:
    static constexpr const char* kExplorerClass = "rctrl_renwnd32";
    static constexpr const char* kDialogClass = "#32770";
    static constexpr const char* kBrowserServerClass = "Internet Explorer_Server";
    static constexpr const char* kFrameClass = "AfxWnd42";
    static constexpr const char* kEditClass = "RichEdit20A";

    // The explorer's window with an empty dialog (no pane).
    FakeReadingPane();
    ~FakeReadingPane();
    FakeReadingPane(const FakeReadingPane&) = delete;
    FakeReadingPane& operator=(const FakeReadingPane&) = delete;

    WindowHandle explorerWindow() const { return explorer_; }
    // The window of the pane shown now (browser server or edit control);
    // null without one.
    WindowHandle paneWindow() const { return pane_; }

    // The pane shows an HTML mail as document.
    void showHtml(com::Ptr<FakeDocument> document);
    // The pane shows a plain mail, the user having selected [start, end) of
    // text.
    void showPlainText(std::u16string text, size_t start, size_t end);
    // The dialog holds no pane; without dialog, the explorer's window holds
    // nothing at all.
    void showNoPane();
    void removeDialog();

    // Called as WM_COPY arrives, before the copy.
    std::function<void()> onCopy;
    // After copying, the edit control keeps the clipboard open, as a program
    // that never closes it.
    void keepClipboardOpen(bool keep) { keepClipboardOpen_ = keep; }
    int copies() const { return copies_; }

private:
    static intptr_t procedure(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user);
    intptr_t browserServer(uint32_t msg, uintptr_t wparam);
    intptr_t editControl(uint32_t msg, uintptr_t wparam, intptr_t lparam);
    void clearPane();

    WindowHandle explorer_ = nullptr;
    WindowHandle dialog_ = nullptr;
    WindowHandle frame_ = nullptr;
    WindowHandle pane_ = nullptr;
    com::Ptr<FakeDocument> document_;
    std::u16string text_;
    size_t start_ = 0, end_ = 0;
    bool keepClipboardOpen_ = false;
    int copies_ = 0;
};

}  // namespace plat::testing
