/*
 * Walks from an explorer's window down to the control that shows the mail and returns the text
 * selected in it. GetReadingPaneSelection clears the table of found windows, finds the dialog,
 * then tries the browser server inside it and, failing that, the edit control inside the frame.
 * Every search leaves its hit in that shared table through FindChildWindowProc, which is why the
 * table has to be cleared before a new walk. The two reading functions turn an exception into a
 * log line and an empty text, so their helpers may throw.
 */
#include "reading_pane.h"
#include <array>
#include "addin/ole.h"
#include "addin/text.h"
#include "plat/accessibility.h"
#include "plat/clipboard.h"
#include "plat/codepage.h"
#include "plat/html.h"
#include "plat/system_library.h"
#include "pxoutlook_addin.h"

namespace outlook {

using namespace plat::com;
using addin::OleCheck;
using plat::ObjectFromLresultEntry;

namespace {

// Indexed by ChildKind, so the order must follow the enum; its kinds start at 1, which leaves
// entry 0 as a filler.
constexpr const char* kKindTexts[] = {"", "#32770", "Internet Explorer_Server", "AfxWnd", "RichEdit"};
// Class names are read into a buffer of this many characters.
constexpr size_t kClassNameChars = 255;
constexpr int32_t kGetObjectTimeoutMs = 1000;

// The windows found by kind, cleared at the start of every search.
std::array<plat::WindowHandle, 5>& foundWindows() {
    // One table for the whole module: slots 1 to 4 belong to the kinds, slot 0 stays unused. It
    // has no lock and relies on the single user-interface thread.
    static std::array<plat::WindowHandle, 5> found{};
    return found;
}

// The first descendant of parent whose class contains the kind's text.
plat::WindowHandle findChild(plat::WindowHandle parent, ChildKind kind) {
    // The enumeration reports nothing itself; the hit comes back through the table. A miss leaves
    // the slot as it was, so a kind may be searched once per walk after the clearing.
    plat::windowEnumChildren(parent, [kind](plat::WindowHandle w) { return FindChildWindowProc(w, kind); });
    return foundWindows()[kind];
}

plat::WindowHandle explorerWindow(plat::office::IOutlookExplorer& explorer) {
    Ptr<plat::band::IOleWindow> asWindow;
    plat::WindowHandle window = nullptr;
    // An explorer without a window has no pane to read.
    if (FAILED(explorer.QueryInterface(plat::band::IOleWindow::kIid, asWindow.putVoid())) ||
        FAILED(asWindow->GetWindow(&window)))
        return nullptr;
    return window;
}

// Answers the empty text so that a caller can log and leave in one return.
std::string notFound(const char* kind) {
    AddinLog(std::string("Handle for class ") + kind + " was not found");
    return "";
}

// The text selected in the document the server's answer stands for.
std::string documentSelection(ObjectFromLresultEntry objectFromLresult, intptr_t answer) {
    Ptr<plat::html::IHTMLDocument2> document;
    // The answer is not a pointer but a token of the window's reply, which this call turns into
    // the document's interface.
    if (FAILED(objectFromLresult(answer, plat::html::IHTMLDocument2::kIid, 0, document.putVoid())) || !document)
        return "";
    Ptr<plat::html::IHTMLSelectionObject> selection;
    OleCheck(document->get_selection(selection.put()));
    Ptr<IDispatch> range;
    OleCheck(selection->createRange(range.put()));
    Ptr<plat::html::IHTMLTxtRange> textRange;
    // A selected picture or other control gives a range that is no text range; the check then
    // throws, and the caller logs it and answers an empty text.
    OleCheck(range.as(&textRange));
    std::u16string text;
    OleCheck(textRange->get_text(&text));
    return plat::toAnsiCodePage(text);
}

// Null unless there is a client with an interface whose reader says it is initialized, so that
// callers leave any other reader alone.
addin::TPXOutlookClientClass* initializedReader() {
    addin::TPXOutlookClientClass* client = TPXOutlookAddin::Client();
    if (!client || !client->Intf) return nullptr;
    VARIANT_BOOL initialized = VARIANT_FALSE;
    OleCheck(client->Intf->Initialized(&initialized));
    return initialized != VARIANT_FALSE ? client : nullptr;
}

// Switches the reader's clipboard capture off while the copy runs, so that
// the reader does not read the copied text aloud as well, and on again
// when the copy ends, however it ends.
class ClipboardCaptureOff {
public:
    ClipboardCaptureOff() {
        addin::TPXOutlookClientClass* client = initializedReader();
        if (!client) return;
        VARIANT_BOOL capture = VARIANT_FALSE;
        OleCheck(client->Intf->get_ClipboardCapture(&capture));
        if (capture == VARIANT_FALSE) return;
        AddinLog("disabling PX Clipboard");
        OleCheck(client->Intf->put_ClipboardCapture(VARIANT_FALSE));
        // Remembered only after the switch-off succeeded: with the capture off beforehand, or a
        // failed call, the destructor has nothing to switch on again.
        reader_ = client->Intf;
    }
    ~ClipboardCaptureOff() {
        if (!reader_) return;
        AddinLog("re-enabling PX Clipboard");
        // The result is tested by hand instead of with OleCheck, since an exception leaving a
        // destructor would end the program.
        if (HRESULT hr = reader_->put_ClipboardCapture(VARIANT_TRUE); FAILED(hr))
            AddinLog("re-enabling PX Clipboard failed: " + plat::toAnsiCodePage(takeErrorMessage(hr)));
    }
    ClipboardCaptureOff(const ClipboardCaptureOff&) = delete;
    ClipboardCaptureOff& operator=(const ClipboardCaptureOff&) = delete;

private:
    Ptr<addin::IParlatrixIntf> reader_;
};

std::string copiedSelection(plat::WindowHandle window) {
    // Emptied first, so that older contents cannot pass for the selection if the copy delivers
    // nothing.
    if (!plat::clipboardEmpty()) throw addin::Exception("Cannot open clipboard");
    ClipboardCaptureOff captureOff;
    plat::sendMessage(window, plat::kWmCopy, 0, 0);
    // Waiting messages are handled while captureOff still lives, so whatever they set off meets a
    // reader with its capture off.
    plat::pumpMessages();
    std::u16string text;
    if (!plat::clipboardText(&text)) throw addin::Exception("Cannot open clipboard");
    return addin::Trim(plat::toAnsiCodePage(text));
}

}  // namespace

bool FindChildWindowProc(plat::WindowHandle Window, ChildKind Kind) {
    const std::string className = plat::windowClassName(Window).substr(0, kClassNameChars);
    // A part of the name is enough, as class names carry suffixes: "RichEdit20A" matches
    // "RichEdit". True here means go on to the next window.
    if (className.find(kKindTexts[Kind]) == std::string::npos) return true;
    AddinLog("Found window class " + className);
    foundWindows()[Kind] = Window;
    return false;
}

plat::WindowHandle FoundChildWindow(ChildKind Kind) { return foundWindows()[Kind]; }

std::string GetReadingPaneSelection(plat::office::IOutlookExplorer& Explorer) {
    foundWindows().fill(nullptr);
    plat::WindowHandle dialog = findChild(explorerWindow(Explorer), kDialogKind);
    if (!dialog) return notFound("#32770");
    if (plat::WindowHandle server = findChild(dialog, kBrowserServerKind)) {
        AddinLog("IEServer Window Handle: " + std::to_string(plat::windowNumber(server)));
        return GetSelectionFromExplorerServer(server);
    }
    // Logged without leaving: a dialog with no browser server may still show a plain mail, which
    // the frame and its edit control below account for.
    AddinLog("Handle for class Internet Explorer_Server was not found");
    plat::WindowHandle frame = findChild(dialog, kFrameKind);
    if (!frame) return notFound("AfxWnd");
    plat::WindowHandle edit = findChild(frame, kEditKind);
    if (!edit) return notFound("RichEdit");
    return GetSelectionWithWMCopy(edit);
}

std::string GetSelectionFromExplorerServer(plat::WindowHandle Window) {
    AddinLog("Entered GetSelectionFromExplorerServer");
    const plat::SystemLibrary* library = plat::systemLibraryLoad(plat::kAccessibilityLibrary);
    if (!library) {
        AddinLog("Active Accessibility Oleacc.dll was not found");
        return "";
    }
    auto objectFromLresult =
        reinterpret_cast<ObjectFromLresultEntry>(plat::systemLibraryEntry(library, plat::kObjectFromLresultEntry));
    if (!objectFromLresult) return "";
    try {
        // Registering the same name gives the same number in every process, which is how the
        // browser server recognizes the message.
        const uint32_t message = plat::registerWindowMessage("WM_HTML_GETOBJECT");
        intptr_t answer = 0;
        // Sent with a limit of one second, so that a pane that does not answer cannot block
        // Outlook's thread for good.
        if (!plat::sendMessageTimeout(Window, message, 0, 0, plat::kSendAbortIfHung, kGetObjectTimeoutMs, &answer))
            return "";
        return documentSelection(objectFromLresult, answer);
    } catch (const std::exception& e) {
        AddinLog(std::string("GetSelectionFromExplorerServer Exception: ") + e.what());
        return "";
    }
}

std::string GetSelectionWithWMCopy(plat::WindowHandle Window) {
    AddinLog("Entered GetSelectionWithWMCopy");
    uint32_t start = 0, end = 0;
    plat::sendMessage(Window, plat::kEmGetSel, reinterpret_cast<uintptr_t>(&start), reinterpret_cast<intptr_t>(&end));
    // Equal positions mean a bare caret, such as 2 and 2. Leaving here also keeps the clipboard
    // untouched, because copiedSelection would empty it before copying.
    if (start == end) return "";
    try {
        return copiedSelection(Window);
    } catch (const std::exception& e) {
        AddinLog(std::string("GetSelectionWithWMCopy Exception: ") + e.what());
        return "";
    }
}

}  // namespace outlook
