// Outlook's reading pane as a tree of windows.
#include "plat/testing/fake_reading_pane.h"
#include "plat/accessibility.h"
#include "plat/clipboard.h"

namespace plat::testing {

// Both windows carry this object's address as their user pointer, so the object must stay where it
// is while they exist.
FakeReadingPane::FakeReadingPane() {
    explorer_ = windowCreate(procedure, this, kExplorerClass);
    dialog_ = windowCreateChild(explorer_, procedure, this, kDialogClass);
}

FakeReadingPane::~FakeReadingPane() {
    // The clipboard may still be open in the pane's name when keepClipboardOpen_ is set, so it is
    // closed while that window is still there.
    clipboardClose(pane_);
    windowDestroy(explorer_);
}

void FakeReadingPane::clearPane() {
    clipboardClose(pane_);
    // For plain text the pane is a child of the frame, for HTML it sits directly in the dialog and
    // frame_ is null. Both handles are cleared so that the procedure matches no old window.
    windowDestroy(frame_);
    windowDestroy(pane_);
    frame_ = pane_ = nullptr;
    // Dropping the document also turns the next pane into an edit control, since the procedure
    // chooses by document_.
    document_.reset();
    // Brings back a dialog taken away by removeDialog, so the next pane has a parent.
    if (!dialog_) dialog_ = windowCreateChild(explorer_, procedure, this, kDialogClass);
}

void FakeReadingPane::showHtml(com::Ptr<FakeDocument> document) {
    clearPane();
    document_ = std::move(document);
    pane_ = windowCreateChild(dialog_, procedure, this, kBrowserServerClass);
}

void FakeReadingPane::showPlainText(std::u16string text, size_t start, size_t end) {
    clearPane();
    text_ = std::move(text);
    start_ = start;
    end_ = end;
    frame_ = windowCreateChild(dialog_, procedure, this, kFrameClass);
    pane_ = windowCreateChild(frame_, procedure, this, kEditClass);
}

void FakeReadingPane::showNoPane() { clearPane(); }

void FakeReadingPane::removeDialog() {
    // Must come before the dialog is destroyed: clearPane creates a dialog when there is none.
    clearPane();
    windowDestroy(dialog_);
    dialog_ = nullptr;
}

intptr_t FakeReadingPane::procedure(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user) {
    auto& self = *static_cast<FakeReadingPane*>(user);
    // Explorer, dialog and frame share this procedure but answer 0 to everything; only the current
    // pane speaks.
    if (w != self.pane_) return 0;
    return self.document_ ? self.browserServer(msg, wparam) : self.editControl(msg, wparam, lparam);
}

intptr_t FakeReadingPane::browserServer(uint32_t msg, uintptr_t wparam) {
    if (msg != registerWindowMessage("WM_HTML_GETOBJECT")) return 0;
    return LresultFromObject(html::IHTMLDocument2::kIid, wparam, static_cast<html::IHTMLDocument2*>(document_.get()));
}

intptr_t FakeReadingPane::editControl(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == kEmGetSel) {
        if (wparam) *reinterpret_cast<uint32_t*>(wparam) = static_cast<uint32_t>(start_);
        if (lparam) *reinterpret_cast<uint32_t*>(lparam) = static_cast<uint32_t>(end_);
        // The packed answer keeps 16 bits of each end: a selection from 2 to 5 gives 0x00050002.
        // Larger offsets are cut here, while the two pointers above receive 32 bits.
        return static_cast<intptr_t>((end_ & 0xFFFF) << 16 | (start_ & 0xFFFF));
    }
    if (msg != kWmCopy) return 0;
    // Counts requests, not successes: an empty selection or a clipboard held by another still adds
    // one.
    ++copies_;
    // Runs before the clipboard is opened, so a test can step in at that moment, for instance by
    // opening it for another window.
    if (onCopy) onCopy();
    if (start_ >= end_ || !clipboardOpen(pane_)) return 0;
    clipboardEmpty(pane_);
    clipboardSetText(text_.substr(start_, end_ - start_), pane_);
    if (!keepClipboardOpen_) clipboardClose(pane_);
    return 0;
}

}  // namespace plat::testing
