// A page for the browser doubles: its body's text, a selection with its
// type, and text ranges that are offset pairs into that text. A test scripts
// the page (its text, what the user selected, a page without body) and
// checks what the code did to it (the selection it made, the ranges it
// scrolled to). Elements, moving a range, searching in it and the browser's
// commands are not here yet: they answer E_NOTIMPL.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "plat/html.h"

namespace plat::testing {

// The IDispatch part every DOM double shares: no type information and no
// member by name.
template <class... Interfaces>
class DomObject : public com::Object<Interfaces...> {
public:
    com::HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return com::E_POINTER;
        *count = 0;
        return com::S_OK;
    }
    com::HRESULT GetIDsOfNames(const std::u16string*, uint32_t count, com::DISPID* ids) override {
        for (uint32_t i = 0; ids && i < count; ++i) ids[i] = com::DISPID_UNKNOWN;
        return com::DISP_E_UNKNOWNNAME;
    }
    com::HRESULT Invoke(com::DISPID, uint16_t, com::DispParams*, com::Variant*, com::ExcepInfo*, uint32_t*) override {
        return com::DISP_E_MEMBERNOTFOUND;
    }
};

// A span [start, end) of the document's text.
struct TextSpan {
    size_t start = 0;
    size_t end = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

class FakeDocument;

class FakeTextRange final : public DomObject<html::IHTMLTxtRange> {
public:
    FakeTextRange(FakeDocument& document, TextSpan span);
    TextSpan span() const { return span_; }

    com::HRESULT get_text(std::u16string* text) override;
    com::HRESULT moveEnd(const std::u16string& unit, int32_t count, int32_t* actual) override;
    com::HRESULT findText(const std::u16string& text, int32_t count, int32_t flags, com::VARIANT_BOOL* found) override;
    com::HRESULT select() override;
    com::HRESULT scrollIntoView(bool start) override;

private:
    com::Ptr<FakeDocument> document_;
    TextSpan span_;
};

class FakeSelection final : public DomObject<html::IHTMLSelectionObject> {
public:
    explicit FakeSelection(FakeDocument& document);
    com::HRESULT createRange(com::IDispatch** range) override;
    com::HRESULT empty() override;
    com::HRESULT get_type(std::u16string* type) override;

private:
    com::Ptr<FakeDocument> document_;
};

class FakeBody final : public DomObject<html::IHTMLElement, html::IHTMLBodyElement> {
public:
    explicit FakeBody(FakeDocument& document);
    com::HRESULT get_tagName(std::u16string* name) override;
    com::HRESULT get_innerText(std::u16string* text) override;
    com::HRESULT createTextRange(html::IHTMLTxtRange** range) override;

private:
    com::Ptr<FakeDocument> document_;
};

class FakeDocument final : public DomObject<html::IHTMLDocument2> {
public:
    explicit FakeDocument(std::u16string bodyText = u"");

    // The page's text (its body's).
    const std::u16string& text() const { return text_; }
    // What the user selected: type "Text" with a span, or "None" (no span)
    // or "Control" (the span is ignored).
    void setSelection(std::u16string type, TextSpan span = {});
    // A page without body, such as a frame set.
    void removeBody() { hasBody_ = false; }

    // The selection now: its type and, for "Text", its span.
    const std::u16string& selectionType() const { return selectionType_; }
    TextSpan selectionSpan() const { return selectionSpan_; }
    // The spans the code scrolled into view, in order.
    const std::vector<TextSpan>& scrolledTo() const { return scrolledTo_; }

    com::HRESULT get_all(html::IHTMLElementCollection** all) override;
    com::HRESULT get_body(html::IHTMLElement** body) override;
    com::HRESULT get_selection(html::IHTMLSelectionObject** selection) override;

private:
    friend class FakeTextRange;
    friend class FakeSelection;
    std::u16string text_;
    bool hasBody_ = true;
    std::u16string selectionType_ = u"None";
    TextSpan selectionSpan_;
    std::vector<TextSpan> scrolledTo_;
};

// A browser showing one document (an empty page at the start). Its
// commands are not here yet: they answer E_NOTIMPL.
class FakeBrowser final : public DomObject<html::IWebBrowser2> {
public:
    FakeBrowser() : document_(com::make<FakeDocument>()) {}
    FakeDocument& document() const { return *document_; }
    void showDocument(com::Ptr<FakeDocument> document) { document_ = std::move(document); }

    com::HRESULT get_Document(com::IDispatch** document) override;
    com::HRESULT ExecWB(int32_t command, int32_t option, const com::Variant* in, com::Variant* out) override;

private:
    com::Ptr<FakeDocument> document_;
};

}  // namespace plat::testing
