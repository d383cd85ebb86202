// The band's work on the page the browser shows: the text it hands the
// reader (the selection, the page from the selection on, or the whole page),
// an article with the page's title, the spoken word highlighted in the page,
// and the page's zoom.
#include <exception>
#include "addin/ole.h"
#include "addin/text.h"
#include "addin/variant.h"
#include "band_form.h"
#include "plat/codepage.h"

namespace ie {

using addin::OleCheck;
using plat::com::Ptr;
using plat::com::Variant;
namespace html = plat::html;

const char* const kPageNotSupportedMessage =
    "The Parlatrix Plugin is not able to read this web page.\n\r\n\r"
    "For help, please contact the supplier of your Parlatrix software.";

namespace {

// The speak options, by SpeakOptionIndex.
constexpr int32_t kSpeakSelection = 0;
constexpr int32_t kSpeakFromCursor = 1;

// Enough words to reach the end of any page.
constexpr int32_t kWordsToEndOfPage = 99999999;

// The kinds of notification the band asks the reader for (word positions
// and the end of reading both come to the form's window).
constexpr int32_t kNotifyKinds[] = {1, 2};

// The text range unit of a word; findText's count for a forward search.
constexpr const char16_t* kWordUnit = u"word";
constexpr const char16_t* kCharacterUnit = u"character";
constexpr int32_t kSearchForward = 1;

constexpr const char* kNoPage = "The browser shows no web page";
constexpr const char* kNoBody = "The page has no body";
constexpr const char* kNoBrowser = "The band has no browser";
constexpr const char* kNoZoomLevel = "The browser gave no zoom level";

std::string ansi(const std::u16string& text) { return plat::toAnsiCodePage(text); }

std::u16string textOf(html::IHTMLTxtRange& range) {
    std::u16string text;
    OleCheck(range.get_text(&text));
    return text;
}

// A word the reader gave no length for ends before the first character whose
// low byte is one of these.
bool endsWord(char16_t c) {
    switch (c & 0xFF) {
        case '\n':
        case '\r':
        case ' ':
        case '!':
        case ',':
        case '.':
        case '?': return true;
        default: return false;
    }
}

// The word the reader speaks at offset of text: blanks at the offset are
// skipped; empty when the offset lies beyond the text.
std::u16string spokenWord(const std::u16string& text, uintptr_t offset, intptr_t length) {
    size_t at = offset;
    while (at < text.size() && text[at] <= u' ') ++at;
    if (at >= text.size()) return {};
    if (length > 0) return text.substr(at, static_cast<size_t>(length));
    size_t end = at;
    while (end < text.size() && !endsWord(text[end])) ++end;
    return text.substr(at, end - at);
}

}  // namespace

bool StringIsAllAnsi(const std::u16string& Text) {
    for (char16_t c : Text)
        if (c > 0xFF && (c < 0x2000 || c > 0x20FF)) return false;
    return true;
}

void TBandForm::wirePageCommands() {
    ZoomInButton->onClick = [this] { ZoomInButtonClick(); };
    ZoomOutButton->onClick = [this] { ZoomOutButtonClick(); };
    onMessage(addin::WM_PX_WORDPOSITION, [this](uintptr_t wparam, intptr_t lparam) {
        WordPositionHandler(wparam, lparam);
        return intptr_t{0};
    });
    onMessage(addin::WM_PX_SERVERIDLE, [this](uintptr_t, intptr_t) {
        ServerIdleMessage();
        return intptr_t{0};
    });
}

Ptr<html::IHTMLDocument2> TBandForm::page() const {
    Ptr<html::IHTMLDocument2> document;
    Ptr<plat::com::IDispatch> shown;
    if (!Browser || plat::com::FAILED(Browser->get_Document(shown.put())) || !shown) return document;
    if (plat::com::FAILED(shown.as(&document))) document.reset();
    return document;
}

Ptr<html::IHTMLTxtRange> TBandForm::selectionRange(html::IHTMLDocument2* document) {
    Ptr<html::IHTMLTxtRange> range;
    Ptr<html::IHTMLSelectionObject> selection;
    if (!document) return range;
    OleCheck(document->get_selection(selection.put()));
    if (!selection) return range;
    std::u16string type;
    OleCheck(selection->get_type(&type));
    Log("Selection Type: " + ansi(type));
    if (!addin::sameText(ansi(type), "text")) return range;
    Ptr<plat::com::IDispatch> selected;
    OleCheck(selection->createRange(selected.put()));
    if (selected) OleCheck(selected.as(&range));
    return range;
}

Ptr<html::IHTMLTxtRange> TBandForm::bodyRange(html::IHTMLDocument2* document) {
    try {
        if (!document) throw addin::Exception(kNoPage);
        Ptr<html::IHTMLElement> body;
        OleCheck(document->get_body(body.put()));
        if (!body) throw addin::Exception(kNoBody);
        Ptr<html::IHTMLBodyElement> bodyElement;
        OleCheck(body.as(&bodyElement));
        Ptr<html::IHTMLTxtRange> range;
        OleCheck(bodyElement->createTextRange(range.put()));
        if (!range) throw addin::Exception(kNoBody);
        return range;
    } catch (const std::exception& e) {
        Log(e.what());
        throw EPageNotSupported(e.what());
    }
}

void TBandForm::notifyThisWindow(addin::IParlatrixIntf& reader) {
    const uintptr_t window = reinterpret_cast<uintptr_t>(handle());
    for (int32_t kind : kNotifyKinds) OleCheck(reader.SetNotifyWindow(kind, window, plat::com::VARIANT_TRUE));
}

// The text sent is kept with its range, where the reader's word positions
// are looked for.
void TBandForm::speakPage() {
    addin::IParlatrixIntf& reader = wrapper().reader();
    plat::com::VARIANT_BOOL ready = plat::com::VARIANT_FALSE;
    OleCheck(reader.Ready(&ready));
    if (!ready) throw EServerBusy();
    LastText.clear();
    LastRange.reset();
    const int32_t option = speakOptionIndex();
    Log("Speak Option Index: " + std::to_string(option));
    const Ptr<html::IHTMLDocument2> document = page();
    if (option == kSpeakSelection || option == kSpeakFromCursor) {
        LastRange = selectionRange(document.get());
        int32_t moved = 0;
        if (LastRange && option == kSpeakFromCursor) OleCheck(LastRange->moveEnd(kWordUnit, kWordsToEndOfPage, &moved));
        if (LastRange) LastText = textOf(*LastRange);
    }
    if (LastText.empty()) {
        LastRange = bodyRange(document.get());
        LastText = textOf(*LastRange);
    }
    LastTextAllAnsi = StringIsAllAnsi(LastText);
    Log(std::string("String is all ansi: ") + (LastTextAllAnsi ? "True" : "False"));
    Log("Speak Option Index: " + std::to_string(option));
    if (Settings && addin::booleanOf(Settings->GetValue(kHighlightCurrentWord))) {
        Log("Word Highlighting is enabled");
        notifyThisWindow(reader);
    }
    OleCheck(
        reader.SpeakVariant(Variant::string(LastText), Variant::string(plat::fromAnsiCodePage(VoiceComboBox->text()))));
}

// A selection is an article without a title; the whole page takes the
// page's title.
void TBandForm::addArticleFromPage() {
    addin::IParlatrixIntf& reader = wrapper().reader();
    const Ptr<html::IHTMLDocument2> document = page();
    const Variant none = Variant::string(u"");
    if (Ptr<html::IHTMLTxtRange> selected = selectionRange(document.get())) {
        OleCheck(reader.AddArticleVariant(Variant::string(textOf(*selected)), none, none));
        return;
    }
    const std::u16string text = textOf(*bodyRange(document.get()));
    OleCheck(reader.AddArticleVariant(Variant::string(text), Variant::string(GetTagValue("TITLE")), none));
}

std::u16string TBandForm::GetTagValue(const std::string& Tag) {
    Log("Entered GetTagValue");
    try {
        const Ptr<html::IHTMLDocument2> document = page();
        Ptr<html::IHTMLElementCollection> all;
        if (document) OleCheck(document->get_all(all.put()));
        int32_t length = 0;
        if (all) OleCheck(all->get_length(&length));
        for (int32_t i = 0; i < length; ++i) {
            Ptr<plat::com::IDispatch> item;
            OleCheck(all->item(Variant::int32(i), Variant(), item.put()));
            Ptr<html::IHTMLElement> element;
            if (!item || plat::com::FAILED(item.as(&element))) continue;
            std::u16string tagName;
            OleCheck(element->get_tagName(&tagName));
            if (!addin::sameText(ansi(tagName), Tag)) continue;
            std::u16string text;
            OleCheck(element->get_innerText(&text));
            Log("Found Tag: " + Tag + " InnerText: " + ansi(text));
            return text;
        }
        return {};
    } catch (const std::exception& e) {
        Log(e.what());
        throw;
    }
}

// The search for the next word starts one character past the start of the
// word found last, so that a word said twice in a row is found the second
// time at its second place.
void TBandForm::WordPositionHandler(uintptr_t WParam, intptr_t LParam) {
    if (!LastTextAllAnsi && LParam <= 0) return;
    try {
        const std::u16string word = spokenWord(LastText, WParam, LParam);
        if (word.empty() || !LastRange) return;
        plat::com::VARIANT_BOOL found = plat::com::VARIANT_FALSE;
        OleCheck(LastRange->findText(word, kSearchForward, 0, &found));
        if (!found) return;
        OleCheck(LastRange->select());
        OleCheck(LastRange->scrollIntoView(true));
        int32_t moved = 0;
        OleCheck(LastRange->moveStart(kCharacterUnit, 1, &moved));
    } catch (const std::exception& e) {
        Log(std::string("WordPositionHandler: ") + e.what());
    }
}

void TBandForm::ServerIdleMessage() {
    Log("Received Idle message from server");
    try {
        const Ptr<html::IHTMLDocument2> document = page();
        Ptr<html::IHTMLSelectionObject> selection;
        if (document) OleCheck(document->get_selection(selection.put()));
        if (selection) OleCheck(selection->empty());
    } catch (const std::exception& e) {
        Log(std::string("ServerIdleMessage: ") + e.what());
    }
}

void TBandForm::ZoomInButtonClick() { zoom(+1, "ZoomInButton Exception: "); }

void TBandForm::ZoomOutButtonClick() { zoom(-1, ""); }

// A failed zoom is only logged: the page stays as it was.
void TBandForm::zoom(int32_t step, const char* failurePrefix) {
    try {
        if (!Browser) throw addin::Exception(kNoBrowser);
        Variant answer;
        OleCheck(Browser->ExecWB(html::OLECMDID_ZOOM, html::OLECMDEXECOPT_DONTPROMPTUSER, nullptr, &answer));
        const int32_t* current = answer.deref().asInt32();
        if (!current) throw addin::Exception(kNoZoomLevel);
        Log("Current Zoom Level: " + std::to_string(*current));
        int32_t level = *current;
        if (step > 0 && level < html::kZoomLargest) ++level;
        if (step < 0 && level > html::kZoomSmallest) --level;
        const Variant wanted = Variant::int32(level);
        OleCheck(Browser->ExecWB(html::OLECMDID_ZOOM, html::OLECMDEXECOPT_DONTPROMPTUSER, &wanted, nullptr));
        Log("New Zoom Level: " + std::to_string(level));
    } catch (const std::exception& e) {
        Log(failurePrefix + std::string(e.what()));
    }
}

}  // namespace ie
