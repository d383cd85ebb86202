/*
 * Models a web page in memory behind the browser's document interfaces, with the page text as one
 * string and ranges as start and end offsets into it. Ranges, selections and bodies are made anew
 * for each request but work on the same document, so what one range selects is what the next
 * selection object reports. The element list is kept apart from the page text: adding an element
 * changes neither the body's text nor what a search finds.
 */
#include "plat/testing/fake_dom.h"
#include <algorithm>

namespace plat::testing {

using com::E_INVALIDARG;
using com::E_NOTIMPL;
using com::E_POINTER;
using com::HRESULT;
using com::Ptr;
using com::S_OK;

namespace {

// Hands out a new object as the interface the caller asked for.
template <class I, class T>
HRESULT handOut(const Ptr<T>& object, I** out) {
    if (!out) return E_POINTER;
    *out = object.get();
    // The caller's own reference; callers often pass a temporary Ptr, which drops its reference as
    // soon as the statement ends.
    object->AddRef();
    return S_OK;
}

// Control characters such as tabs and line breaks count as blank too, but a no-break space
// (U+00A0) does not.
bool isBlank(char16_t c) { return c <= u' '; }

// The position count units forward of at, never past the end of text; moved
// says how many units it went.
HRESULT moveForward(const std::u16string& text, const std::u16string& unit, int32_t count, size_t& at, int32_t& moved) {
    if (unit != u"character" && unit != u"word") return E_INVALIDARG;
    if (count < 0) return E_NOTIMPL;
    moved = 0;
    // A word is its letters plus the blanks after it. In "one two" from 0, one word leads to 4;
    // asking for five stops at 7 with moved 2.
    for (; moved < count && at < text.size(); ++moved) {
        if (unit == u"character") {
            ++at;
            continue;
        }
        while (at < text.size() && !isBlank(text[at])) ++at;
        while (at < text.size() && isBlank(text[at])) ++at;
    }
    return S_OK;
}

// Folds A to Z only, so a search that ignores case still compares accented letters exactly.
char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

FakeTextRange::FakeTextRange(FakeDocument& document, TextSpan span) : document_(&document), span_(span) {}

// The span cut to the present text, since a stored span may reach past it. With 8 characters, {5,
// 20} becomes {5, 8} and {10, 20} becomes {8, 8}.
TextSpan FakeTextRange::clamped() const {
    const size_t size = document_->text().size();
    const size_t start = std::min(span_.start, size);
    return {start, std::clamp(span_.end, start, size)};
}

HRESULT FakeTextRange::get_text(std::u16string* text) {
    if (!text) return E_POINTER;
    const TextSpan span = clamped();
    *text = document_->text().substr(span.start, span.end - span.start);
    return S_OK;
}

HRESULT FakeTextRange::moveEnd(const std::u16string& unit, int32_t count, int32_t* actual) {
    return moveEdge(&TextSpan::end, unit, count, actual);
}

HRESULT FakeTextRange::moveStart(const std::u16string& unit, int32_t count, int32_t* actual) {
    return moveEdge(&TextSpan::start, unit, count, actual);
}

HRESULT FakeTextRange::moveEdge(size_t TextSpan::*edge, const std::u16string& unit, int32_t count, int32_t* actual) {
    // Works on a copy, so an unknown unit or a negative count leaves the range as it was.
    TextSpan span = clamped();
    int32_t moved = 0;
    if (HRESULT hr = moveForward(document_->text(), unit, count, span.*edge, moved); com::FAILED(hr)) return hr;
    // A start moved past the end takes the end along: {0, 2} with its start moved 5 characters
    // becomes {5, 5}.
    span.end = std::max(span.end, span.start);
    span_ = span;
    if (actual) *actual = moved;
    return S_OK;
}

HRESULT FakeTextRange::findText(const std::u16string& text, int32_t count, int32_t flags, com::VARIANT_BOOL* found) {
    if (!found) return E_POINTER;
    // The count serves only to tell a forward search from the others; its size does not limit how
    // far the search goes.
    if (count <= 0) return E_NOTIMPL;
    *found = com::VARIANT_FALSE;
    // An empty text counts as not found; std::search would report a match at the range's start.
    if (text.empty()) return S_OK;
    const std::u16string& page = document_->text();
    const bool matchCase = (flags & html::FINDTEXT_MATCHCASE) != 0;
    auto same = [matchCase](char16_t a, char16_t b) { return matchCase ? a == b : foldAscii(a) == foldAscii(b); };
    // The search runs from the range's start to the end of the page, whatever the range's end. In
    // "abcabc" a range {0, 6} looking for "bc" becomes {1, 3}, and finds the same place again
    // until its start is moved past it. Without a match the range stays put.
    const auto from = page.begin() + static_cast<std::ptrdiff_t>(clamped().start);
    const auto at = std::search(from, page.end(), text.begin(), text.end(), same);
    if (at == page.end()) return S_OK;
    const size_t start = static_cast<size_t>(at - page.begin());
    span_ = {start, start + text.size()};
    *found = com::VARIANT_TRUE;
    return S_OK;
}

HRESULT FakeTextRange::select() {
    document_->selectionType_ = u"Text";
    // A copy of the span: moving this range later does not change the selection.
    document_->selectionSpan_ = span_;
    return S_OK;
}

HRESULT FakeTextRange::scrollIntoView(bool) {
    document_->scrolledTo_.push_back(span_);
    return S_OK;
}

FakeSelection::FakeSelection(FakeDocument& document) : document_(&document) {}

// A selection of no text gives an empty range at the start, as a browser
// gives the caret's place.
HRESULT FakeSelection::createRange(com::IDispatch** range) {
    const bool text = document_->selectionType_ == u"Text";
    return handOut(com::make<FakeTextRange>(*document_, text ? document_->selectionSpan_ : TextSpan{}), range);
}

HRESULT FakeSelection::empty() {
    document_->setSelection(u"None");
    return S_OK;
}

HRESULT FakeSelection::get_type(std::u16string* type) {
    if (!type) return E_POINTER;
    *type = document_->selectionType_;
    return S_OK;
}

FakeBody::FakeBody(FakeDocument& document) : document_(&document) {}

HRESULT FakeBody::get_tagName(std::u16string* name) {
    if (!name) return E_POINTER;
    *name = u"BODY";
    return S_OK;
}

HRESULT FakeBody::get_innerText(std::u16string* text) {
    if (!text) return E_POINTER;
    *text = document_->text();
    return S_OK;
}

HRESULT FakeBody::createTextRange(html::IHTMLTxtRange** range) {
    return handOut(com::make<FakeTextRange>(*document_, TextSpan{0, document_->text().size()}), range);
}

HRESULT FakeElement::get_tagName(std::u16string* name) {
    if (!name) return E_POINTER;
    *name = tagName_;
    return S_OK;
}

HRESULT FakeElement::get_innerText(std::u16string* text) {
    if (!text) return E_POINTER;
    *text = innerText_;
    return S_OK;
}

HRESULT FakeElementCollection::get_length(int32_t* length) {
    if (!length) return E_POINTER;
    *length = static_cast<int32_t>(elements_.size());
    return S_OK;
}

HRESULT FakeElementCollection::item(const com::Variant& name, const com::Variant&, com::IDispatch** element) {
    if (!element) return E_POINTER;
    *element = nullptr;
    const int32_t* index = name.deref().asInt32();
    if (!index) return E_INVALIDARG;
    // An index out of range succeeds with a null element, so callers must check the pointer as
    // well as the result.
    if (*index < 0 || static_cast<size_t>(*index) >= elements_.size()) return S_OK;
    return handOut(elements_[static_cast<size_t>(*index)], element);
}

FakeDocument::FakeDocument(std::u16string bodyText) : text_(std::move(bodyText)) {}

void FakeDocument::addElement(std::u16string tagName, std::u16string innerText) {
    elements_.push_back(com::make<FakeElement>(std::move(tagName), std::move(innerText)));
}

void FakeDocument::setSelection(std::u16string type, TextSpan span) {
    selectionType_ = std::move(type);
    // A span has meaning for a text selection only; for other types it is dropped so that no old
    // offsets linger.
    selectionSpan_ = selectionType_ == u"Text" ? span : TextSpan{};
}

HRESULT FakeDocument::get_all(html::IHTMLElementCollection** all) {
    return handOut(com::make<FakeElementCollection>(elements_), all);
}

HRESULT FakeDocument::get_body(html::IHTMLElement** body) {
    if (!body) return E_POINTER;
    *body = nullptr;
    // A document without a body answers success and null, not an error.
    if (!hasBody_) return S_OK;
    return handOut(com::make<FakeBody>(*this), body);
}

HRESULT FakeDocument::get_selection(html::IHTMLSelectionObject** selection) {
    return handOut(com::make<FakeSelection>(*this), selection);
}

HRESULT FakeBrowser::get_Document(com::IDispatch** document) { return handOut(document_, document); }

HRESULT FakeBrowser::ExecWB(int32_t command, int32_t option, const com::Variant* in, com::Variant* out) {
    // Recorded before any check, so refused commands show up in the record as well.
    commands_.push_back({command, option});
    if (command != html::OLECMDID_ZOOM) return E_NOTIMPL;
    // Without an input value the zoom command only asks for the level; with one it sets the level
    // first, and out then receives the new one.
    if (in && !in->empty()) {
        const int32_t* level = in->deref().asInt32();
        if (!level) return com::DISP_E_TYPEMISMATCH;
        if (*level < html::kZoomSmallest || *level > html::kZoomLargest) return E_INVALIDARG;
        zoomLevel_ = *level;
    }
    if (out) *out = com::Variant::int32(zoomLevel_);
    return S_OK;
}

}  // namespace plat::testing
