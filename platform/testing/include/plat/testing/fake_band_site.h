// The site a browser gives a tool band: its window (the band's parent), the
// input-object site that records every focus change the band reports, and a
// command target whose service provider hands out a FakeBrowser. Made on
// the thread that plays the browser's user-interface thread.
#pragma once
#include <vector>
#include "plat/band.h"
#include "plat/testing/fake_dom.h"

namespace plat::testing {

class FakeBandSite final
    : public com::Object<band::IInputObjectSite, band::IOleWindow, band::IOleCommandTarget, band::IServiceProvider> {
public:
    // One OnFocusChangeIS: the object that called (as IUnknown) and its focus.
    struct FocusCall {
        const void* object;
        bool focus;
        friend bool operator==(const FocusCall&, const FocusCall&) = default;
    };

    FakeBandSite();
    ~FakeBandSite() override;

    WindowHandle window() const { return window_; }
    FakeBrowser& browser() const { return *browser_; }
    // Without a browser the service provider finds none.
    void removeBrowser() { browser_.reset(); }
    const std::vector<FocusCall>& focusCalls() const { return focusCalls_; }
    // The WM_PARENTNOTIFY messages the site's window received: their WParam.
    const std::vector<uint32_t>& parentNotifications() const { return notifications_; }

    com::HRESULT OnFocusChangeIS(com::IUnknown* object, bool focus) override;
    com::HRESULT GetWindow(WindowHandle* window) override;
    com::HRESULT ContextSensitiveHelp(bool enterMode) override;
    com::HRESULT QueryService(const com::GUID& service, const com::GUID& iid, void** out) override;

private:
    static intptr_t windowProc(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user);

    WindowHandle window_;
    com::Ptr<FakeBrowser> browser_;
    std::vector<FocusCall> focusCalls_;
    std::vector<uint32_t> notifications_;
};

}  // namespace plat::testing
