/*
 * Stands in for the browser frame that hosts a toolbar band, recording focus changes and parent
 * notifications and giving out a fake browser as a service. The window carries this object as its
 * user pointer, so the destructor destroys it.
 */
#include "plat/testing/fake_band_site.h"

namespace plat::testing {

using com::HRESULT;

FakeBandSite::FakeBandSite() : window_(windowCreate(windowProc, this)), browser_(com::make<FakeBrowser>()) {}

FakeBandSite::~FakeBandSite() { windowDestroy(window_); }

intptr_t FakeBandSite::windowProc(WindowHandle, uint32_t msg, uintptr_t wparam, intptr_t, void* user) {
    if (msg == kWmParentNotify)
        static_cast<FakeBandSite*>(user)->notifications_.push_back(static_cast<uint32_t>(wparam));
    return 0;
}

HRESULT FakeBandSite::OnFocusChangeIS(com::IUnknown* object, bool focus) {
    focusCalls_.push_back({object, focus});
    return com::S_OK;
}

HRESULT FakeBandSite::GetWindow(WindowHandle* window) {
    if (!window) return com::E_POINTER;
    *window = window_;
    return com::S_OK;
}

HRESULT FakeBandSite::ContextSensitiveHelp(bool) { return com::E_NOTIMPL; }

HRESULT FakeBandSite::QueryService(const com::GUID& service, const com::GUID& iid, void** out) {
    if (!out) return com::E_POINTER;
    *out = nullptr;
    // Just the browser application service is known; which interfaces it offers is left to the
    // browser's own QueryInterface.
    if (service != html::SID_SWebBrowserApp || !browser_) return com::E_NOINTERFACE;
    return browser_->QueryInterface(iid, out);
}

}  // namespace plat::testing
