// The browser and the document object model of the page it shows, as far as
// the add-ins read pages: the document, its selection, text ranges over its
// text, its body and its elements, and the browser's zoom command.
//
// Texts are UTF-16, as the browser keeps them. Every call runs on the
// browser's user-interface thread.
#pragma once
#include <cstdint>
#include <string>
#include "plat/dispatch.h"

namespace plat::html {

using com::GUID;
using com::HRESULT;
using com::IDispatch;
using com::Variant;

// The service a browser's host hands out for the browser itself.
inline constexpr GUID SID_SWebBrowserApp = com::guid("{0002DF05-0000-0000-C000-000000000046}");

// Browser commands (ExecWB) and how they run.
inline constexpr int32_t OLECMDID_ZOOM = 19;
inline constexpr int32_t OLECMDEXECOPT_DODEFAULT = 0;
inline constexpr int32_t OLECMDEXECOPT_PROMPTUSER = 1;
inline constexpr int32_t OLECMDEXECOPT_DONTPROMPTUSER = 2;
// The browser's text sizes run from smallest (0) to largest (4).
inline constexpr int32_t kZoomSmallest = 0;
inline constexpr int32_t kZoomLargest = 4;

// findText flags.
inline constexpr int32_t FINDTEXT_MATCHCASE = 4;

class IHTMLElement : public IDispatch {
public:
    static constexpr GUID kIid = com::guid("{3050F1FF-98B5-11CF-BB82-00AA00BDCE0B}");
    using Base = IDispatch;
    // Upper case, as "TITLE".
    virtual HRESULT get_tagName(std::u16string* name) = 0;
    virtual HRESULT get_innerText(std::u16string* text) = 0;
};

class IHTMLElementCollection : public IDispatch {
public:
    static constexpr GUID kIid = com::guid("{3050F21F-98B5-11CF-BB82-00AA00BDCE0B}");
    using Base = IDispatch;
    virtual HRESULT get_length(int32_t* length) = 0;
    // The element at a 0-based index (name a number, index empty); null with
    // S_OK past the end.
    virtual HRESULT item(const Variant& name, const Variant& index, IDispatch** element) = 0;
};

// A span of the page's text between two positions.
class IHTMLTxtRange : public IDispatch {
public:
    static constexpr GUID kIid = com::guid("{3050F220-98B5-11CF-BB82-00AA00BDCE0B}");
    using Base = IDispatch;
    virtual HRESULT get_text(std::u16string* text) = 0;
    // Moves the end by count units ("character", "word", "sentence",
    // "textedit"), never past the end of the text; *actual says how many.
    // A word unit ends where the next word begins.
    virtual HRESULT moveEnd(const std::u16string& unit, int32_t count, int32_t* actual) = 0;
    // Moves the start the same way; a start moved past the end takes the
    // end with it.
    virtual HRESULT moveStart(const std::u16string& unit, int32_t count, int32_t* actual) = 0;
    // Searches text forward (count above 0) from the range's start through
    // the rest of the page; when found the range is moved onto it and
    // *found is true, else the range stays and *found is false. flags 0
    // ignores case; FINDTEXT_MATCHCASE matches it.
    virtual HRESULT findText(const std::u16string& text, int32_t count, int32_t flags, com::VARIANT_BOOL* found) = 0;
    // Makes the range the document's selection.
    virtual HRESULT select() = 0;
    // Scrolls the range into view, its start at the top when start is true.
    virtual HRESULT scrollIntoView(bool start) = 0;
};

class IHTMLSelectionObject : public IDispatch {
public:
    static constexpr GUID kIid = com::guid("{3050F25A-98B5-11CF-BB82-00AA00BDCE0B}");
    using Base = IDispatch;
    // A text range over the selection (IHTMLTxtRange for a text selection).
    virtual HRESULT createRange(IDispatch** range) = 0;
    // Selects nothing.
    virtual HRESULT empty() = 0;
    // "None", "Text" or "Control".
    virtual HRESULT get_type(std::u16string* type) = 0;
};

class IHTMLBodyElement : public IDispatch {
public:
    static constexpr GUID kIid = com::guid("{3050F1D8-98B5-11CF-BB82-00AA00BDCE0B}");
    using Base = IDispatch;
    // A text range over the whole text of the body.
    virtual HRESULT createTextRange(IHTMLTxtRange** range) = 0;
};

class IHTMLDocument2 : public IDispatch {
public:
    static constexpr GUID kIid = com::guid("{332C4425-26CB-11D0-B483-00C04FD90119}");
    using Base = IDispatch;
    // Every element of the page in document order.
    virtual HRESULT get_all(IHTMLElementCollection** all) = 0;
    // The body element (it answers IHTMLBodyElement); null for a page
    // without one, such as a frame set.
    virtual HRESULT get_body(IHTMLElement** body) = 0;
    virtual HRESULT get_selection(IHTMLSelectionObject** selection) = 0;
};

class IWebBrowser2 : public IDispatch {
public:
    static constexpr GUID kIid = com::guid("{D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}");
    using Base = IDispatch;
    // The document shown (it answers IHTMLDocument2 for a page).
    virtual HRESULT get_Document(IDispatch** document) = 0;
    // Runs a command; in and out may be null where the command takes or
    // gives nothing. OLECMDID_ZOOM gives the text size in out, and sets it
    // from a number in in.
    virtual HRESULT ExecWB(int32_t command, int32_t option, const Variant* in, Variant* out) = 0;
};

}  // namespace plat::html
