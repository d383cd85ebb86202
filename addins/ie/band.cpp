/*
 * Answers the calls a browser makes to a band in its tool bar and lends it one form as the window.
 * SetSite takes what the band needs from the host: the parent window, the focus site and the
 * browser object. GetWindow then makes the form under that parent, hands it the browser and wraps
 * its window procedure to notice focus. CloseDW shuts the form down, and a later GetWindow makes a
 * new one. The remaining methods give fixed answers or keep the focus flag that HasFocusIO
 * reports.
 */
#include "band.h"
#include <algorithm>
#include <iterator>

namespace ie {

using namespace plat::com;
using namespace plat::band;

// The count is made on first use, so it exists before the first object that counts on it. Band
// objects and the factory's locks share it.
ModuleCount& moduleCount() {
    static ModuleCount count;
    return count;
}

TPXBandClass::TPXBandClass() : Object(&moduleCount()) {}

// The form's window goes with the form, and with it the wrapped procedure
// that points at this object.
TPXBandClass::~TPXBandClass() { form_.reset(); }

// The log belongs to the form, so calls that arrive before the first GetWindow or after CloseDW
// leave no line.
void TPXBandClass::logEntered(const std::string& method) const {
    if (form_) form_->Log("TPXBandClass: Entered " + method);
}

namespace {

const char* trueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

HRESULT TPXBandClass::GetBandInfo(uint32_t bandId, uint32_t, DESKBANDINFO* info) {
    logEntered("GetBandInfo");
    bandId_ = bandId;
    if (!info) return E_POINTER;
    // The host sets a bit for each field it wants, and only those are filled. The mask handed back
    // tells it which answers count.
    const uint32_t mask = info->dwMask;
    if (mask & DBIM_MINSIZE) info->ptMinSize = kBandMinSize;
    if (mask & DBIM_MAXSIZE) info->ptMaxSize = kBandMaxSize;
    if (mask & DBIM_INTEGRAL) info->ptIntegral = kBandIntegral;
    if (mask & DBIM_ACTUAL) info->ptActual = kBandActualSize;
    if (mask & DBIM_TITLE) {
        const std::u16string_view title = kBandTitle;
        // The array is zeroed first because the copy writes no terminator. The title must stay
        // shorter than the array, since the copy goes by the title's own length.
        std::fill(std::begin(info->wszTitle), std::end(info->wszTitle), u'\0');
        std::copy(title.begin(), title.end(), info->wszTitle);
    }
    if (mask & DBIM_MODEFLAGS) info->dwModeFlags = 0;
    // The band has no background colour of its own.
    info->dwMask = mask & ~DBIM_BKCOLOR;
    return S_OK;
}

HRESULT TPXBandClass::GetWindow(plat::WindowHandle* window) {
    logEntered("GetWindow");
    if (!window) return E_POINTER;
    *window = nullptr;
    if (!form_) {
        auto form = std::make_unique<TBandForm>(parentWindow_);
        if (!form->handle()) return E_FAIL;  // the parent window is gone
        form->Browser = browser_;
        formProc_ = plat::windowSubclass(form->handle(), {BandWindowProc, this});
        // Stored only once the window exists and is wrapped, so a failed attempt leaves form_
        // empty and the next call tries again.
        form_ = std::move(form);
    }
    *window = form_->handle();
    return S_OK;
}

intptr_t TPXBandClass::BandWindowProc(plat::WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                      void* user) {
    TPXBandClass& band = *static_cast<TPXBandClass*>(user);
    // A click on a control inside the form goes to that control, and the form hears of it through
    // this message. It is still passed on below, so the form's own handling is unchanged.
    if (msg == plat::kWmParentNotify) {
        band.hasFocus_ = true;
        band.FocusChange(true);
    }
    return plat::callWindowProc(band.formProc_, w, msg, wparam, lparam);
}

void TPXBandClass::FocusChange(bool focus) {
    logEntered(std::string("FocusChange - ") + trueOrFalse(focus));
    // The site is kept as an IInputObjectSite; a host without that interface leaves site_ empty
    // and is not told.
    if (site_) site_->OnFocusChangeIS(unknown(), focus);
}

HRESULT TPXBandClass::SetSite(IUnknown* site) {
    logEntered("SetSite");
    // The old host is let go before the new one is asked, so an interface the new site lacks ends
    // up null and not as a pointer to the former host. A null site only detaches the band.
    releaseSite();
    if (!site) return S_OK;
    site->QueryInterface(IInputObjectSite::kIid, site_.putVoid());
    Ptr<IOleWindow> siteWindow;
    if (SUCCEEDED(site->QueryInterface(IOleWindow::kIid, siteWindow.putVoid())) && siteWindow)
        siteWindow->GetWindow(&parentWindow_);
    site->QueryInterface(IOleCommandTarget::kIid, commandTarget_.putVoid());
    Ptr<IServiceProvider> services;
    // The browser object is reached in steps: the site's command target is asked for its service
    // provider, and that for the browser service. If one step fails, browser_ stays empty.
    if (commandTarget_ && SUCCEEDED(commandTarget_.as(&services)) && services)
        services->QueryService(plat::html::SID_SWebBrowserApp, plat::html::IWebBrowser2::kIid, browser_.putVoid());
    // Serves a form that already exists; one made later gets the browser in GetWindow.
    if (form_) form_->Browser = browser_;
    return S_OK;
}

// Without a site the band holds nothing of its host's, its form neither.
void TPXBandClass::releaseSite() {
    site_.reset();
    commandTarget_.reset();
    browser_.reset();
    parentWindow_ = nullptr;
    if (form_) form_->Browser.reset();
}

HRESULT TPXBandClass::GetSite(const GUID& iid, void** out) {
    logEntered("GetSite");
    if (!out) return E_POINTER;
    *out = nullptr;
    return site_ ? site_->QueryInterface(iid, out) : E_FAIL;
}

HRESULT TPXBandClass::GetClassID(GUID* clsid) {
    logEntered("GetClassID");
    if (!clsid) return E_POINTER;
    *clsid = CLSID_PXBand;
    return S_OK;
}

HRESULT TPXBandClass::ShowDW(bool show) {
    logEntered(std::string("ShowDW - ") + trueOrFalse(show));
    // Being shown counts as gaining the focus and being hidden as losing it. Only the flag and the
    // site learn of it here; the form is not touched.
    hasFocus_ = show;
    FocusChange(show);
    return S_OK;
}

HRESULT TPXBandClass::CloseDW(uint32_t) {
    logEntered("CloseDW");
    if (form_) {
        // The form must still have its window here, because the shutdown handles waiting messages
        // and takes leave of the reader.
        form_->PerformShutdown();
        form_.reset();
    }
    return S_OK;
}

HRESULT TPXBandClass::ResizeBorderDW(const void*, IUnknown*, bool) {
    logEntered("ResizeBorderDW");
    return E_NOTIMPL;
}

HRESULT TPXBandClass::ContextSensitiveHelp(bool) {
    logEntered("ContextSensitiveHelp");
    return E_NOTIMPL;
}

HRESULT TPXBandClass::UIActivateIO(bool activate, const void*) {
    logEntered("UIActivateIO");
    hasFocus_ = activate;
    // The flag above is set even without a form, so HasFocusIO can answer yes before the window
    // exists.
    if (activate && form_) form_->setFocus();
    return S_OK;
}

// S_FALSE is a success code too, so a caller has to compare with S_OK and not merely test for
// success.
HRESULT TPXBandClass::HasFocusIO() { return hasFocus_ ? S_OK : S_FALSE; }

HRESULT TPXBandClass::TranslateAcceleratorIO(const void*) {
    logEntered("TranslateAccelerator");
    // Says that the key was not used, which leaves it to the host.
    return S_FALSE;
}

HRESULT TPXBandClass::IsDirty() {
    logEntered("IsDirty");
    return S_FALSE;
}

HRESULT TPXBandClass::Load(IStream*) {
    logEntered("Load");
    return S_OK;
}

HRESULT TPXBandClass::Save(IStream*, bool) {
    logEntered("Save");
    return S_OK;
}

HRESULT TPXBandClass::GetSizeMax(uint64_t*) {
    logEntered("GetSizeMax");
    return E_NOTIMPL;
}

HRESULT TPXBandClass::InitNew() {
    logEntered("InitNew");
    return E_NOTIMPL;
}

// A success code whose low word is the count of items added: none.
HRESULT TPXBandClass::QueryContextMenu(MenuHandle, uint32_t, uint32_t, uint32_t, uint32_t) { return S_OK; }

HRESULT TPXBandClass::InvokeCommand(const void*) { return E_FAIL; }

HRESULT TPXBandClass::GetCommandString(uintptr_t, uint32_t, uint32_t*, char*, uint32_t) {
    logEntered("GetCommandString");
    return S_OK;
}

}  // namespace ie
