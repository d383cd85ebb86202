// A page for the browser doubles: its body's UTF-16 text, its elements, a
// selection with its type, and text ranges that are offset pairs into that
// text. A test scripts the page (its text and elements, what the user
// selected, a page without body) and checks what the code did to it (the
// selection it made, the ranges it scrolled to). The browser double keeps a
// text size that its zoom command reads and sets.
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
    // Ranges move forward only (a negative count answers E_NOTIMPL), by
    // "character" or "word"; a word runs up to the first character at or
    // below U+0020 and takes the blanks after it.
    com::HRESULT moveEnd(const std::u16string& unit, int32_t count, int32_t* actual) override;
    com::HRESULT moveStart(const std::u16string& unit, int32_t count, int32_t* actual) override;
    // Case is ignored (without FINDTEXT_MATCHCASE) for ASCII letters only.
    com::HRESULT findText(const std::u16string& text, int32_t count, int32_t flags, com::VARIANT_BOOL* found) override;
    com::HRESULT select() override;
    com::HRESULT scrollIntoView(bool start) override;

private:
    // The span clamped to the text, so that it stays valid as a page
    // changes under it.
    TextSpan clamped() const;
    com::HRESULT moveEdge(size_t TextSpan::*edge, const std::u16string& unit, int32_t count, int32_t* actual);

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

// An element of the page other than its body: a tag name and its text.
class FakeElement final : public DomObject<html::IHTMLElement> {
public:
    FakeElement(std::u16string tagName, std::u16string innerText)
        : tagName_(std::move(tagName)), innerText_(std::move(innerText)) {}
    com::HRESULT get_tagName(std::u16string* name) override;
    com::HRESULT get_innerText(std::u16string* text) override;

private:
    std::u16string tagName_;
    std::u16string innerText_;
};

class FakeElementCollection final : public DomObject<html::IHTMLElementCollection> {
public:
    explicit FakeElementCollection(std::vector<com::Ptr<FakeElement>> elements) : elements_(std::move(elements)) {}
    com::HRESULT get_length(int32_t* length) override;
    // By a number index only (name a VT_I4 variant).
    com::HRESULT item(const com::Variant& name, const com::Variant& index, com::IDispatch** element) override;

private:
    std::vector<com::Ptr<FakeElement>> elements_;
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
    // Appends an element to the page's element list (upper-case tag names,
    // as a browser gives them). The list holds only the elements added.
    void addElement(std::u16string tagName, std::u16string innerText);

    // The selection now: its type and, for "Text", its span.
    const std::u16string& selectionType() const { return selectionType_; }
    TextSpan selectionSpan() const { return selectionSpan_; }
    // The spans the code scrolled into view, in order.
    const std::vector<TextSpan>& scrolledTo() const { return scrolledTo_; }

    // A list of the elements as they are now.
    com::HRESULT get_all(html::IHTMLElementCollection** all) override;
    com::HRESULT get_body(html::IHTMLElement** body) override;
    com::HRESULT get_selection(html::IHTMLSelectionObject** selection) override;

private:
    friend class FakeTextRange;
    friend class FakeSelection;
    std::u16string text_;
    bool hasBody_ = true;
    std::vector<com::Ptr<FakeElement>> elements_;
    std::u16string selectionType_ = u"None";
    TextSpan selectionSpan_;
    std::vector<TextSpan> scrolledTo_;
};

// A browser showing one document (an empty page at the start). Of its
// commands it knows the zoom: the text size, from kZoomSmallest to
// kZoomLargest (2 at the start); other commands answer E_NOTIMPL.
class FakeBrowser final : public DomObject<html::IWebBrowser2> {
public:
    // One ExecWB call: its command and option.
    struct Command {
        int32_t command;
        int32_t option;
        friend bool operator==(const Command&, const Command&) = default;
    };

    FakeBrowser() : document_(com::make<FakeDocument>()) {}
    FakeDocument& document() const { return *document_; }
    void showDocument(com::Ptr<FakeDocument> document) { document_ = std::move(document); }

    int32_t zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(int32_t level) { zoomLevel_ = level; }
    // Every command run, in order.
    const std::vector<Command>& commands() const { return commands_; }

    com::HRESULT get_Document(com::IDispatch** document) override;
    // A zoom with a number in in sets the size (E_INVALIDARG outside the
    // sizes); with out it gives the size.
    com::HRESULT ExecWB(int32_t command, int32_t option, const com::Variant* in, com::Variant* out) override;

private:
    com::Ptr<FakeDocument> document_;
    int32_t zoomLevel_ = 2;
    std::vector<Command> commands_;
};

}  // namespace plat::testing
