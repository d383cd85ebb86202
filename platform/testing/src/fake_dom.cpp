#include "plat/testing/fake_dom.h"
#include <algorithm>

namespace plat::testing {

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
    object->AddRef();
    return S_OK;
}

}  // namespace

FakeTextRange::FakeTextRange(FakeDocument& document, TextSpan span) : document_(&document), span_(span) {}

HRESULT FakeTextRange::get_text(std::u16string* text) {
    if (!text) return E_POINTER;
    const std::u16string& all = document_->text();
    const size_t start = std::min(span_.start, all.size());
    const size_t end = std::clamp(span_.end, start, all.size());
    *text = all.substr(start, end - start);
    return S_OK;
}

HRESULT FakeTextRange::moveEnd(const std::u16string&, int32_t, int32_t*) { return E_NOTIMPL; }

HRESULT FakeTextRange::findText(const std::u16string&, int32_t, int32_t, com::VARIANT_BOOL*) { return E_NOTIMPL; }

HRESULT FakeTextRange::select() {
    document_->selectionType_ = u"Text";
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

FakeDocument::FakeDocument(std::u16string bodyText) : text_(std::move(bodyText)) {}

void FakeDocument::setSelection(std::u16string type, TextSpan span) {
    selectionType_ = std::move(type);
    selectionSpan_ = selectionType_ == u"Text" ? span : TextSpan{};
}

HRESULT FakeDocument::get_all(html::IHTMLElementCollection** all) {
    if (all) *all = nullptr;
    return E_NOTIMPL;
}

HRESULT FakeDocument::get_body(html::IHTMLElement** body) {
    if (!body) return E_POINTER;
    *body = nullptr;
    if (!hasBody_) return S_OK;
    return handOut(com::make<FakeBody>(*this), body);
}

HRESULT FakeDocument::get_selection(html::IHTMLSelectionObject** selection) {
    return handOut(com::make<FakeSelection>(*this), selection);
}

HRESULT FakeBrowser::get_Document(com::IDispatch** document) { return handOut(document_, document); }

HRESULT FakeBrowser::ExecWB(int32_t, int32_t, const com::Variant*, com::Variant*) { return E_NOTIMPL; }

}  // namespace plat::testing
