// The browser band: the COM object a browser places in its tool bar area.
// It answers the host's band, docking-window, site, input-object,
// persistence and context-menu interfaces and hosts one band form as its
// window. Everything runs on the browser's user-interface thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "band_form.h"
#include "plat/band.h"
#include "plat/html.h"

namespace ie {

// The band's class.
inline constexpr plat::com::GUID CLSID_PXBand = plat::com::guid("{F7A5AAE8-6E31-4F32-AC0F-E35DB531CF67}");

// What the band tells its host in GetBandInfo.
inline constexpr plat::band::Point kBandMinSize{384, 30};
inline constexpr plat::band::Point kBandMaxSize{65, 384};
inline constexpr plat::band::Point kBandIntegral{1, 1};
inline constexpr plat::band::Point kBandActualSize{65, 384};
inline constexpr const char16_t* kBandTitle = u"Parlatrix";

// The count of the module's live objects and locks.
plat::com::ModuleCount& moduleCount();

class TPXBandClass final
    : public plat::com::Object<plat::band::IDeskBand, plat::band::IObjectWithSite, plat::band::IInputObject,
                               plat::band::IPersistStreamInit, plat::band::IContextMenu> {
public:
    using HRESULT = plat::com::HRESULT;
    using GUID = plat::com::GUID;

    TPXBandClass();
    ~TPXBandClass() override;

    // IOleWindow, IDockingWindow, IDeskBand. GetWindow makes the form on its
    // first call.
    HRESULT GetWindow(plat::WindowHandle* window) override;
    HRESULT ContextSensitiveHelp(bool enterMode) override;
    HRESULT ShowDW(bool show) override;
    HRESULT CloseDW(uint32_t reserved) override;
    HRESULT ResizeBorderDW(const void* border, plat::com::IUnknown* site, bool reserved) override;
    HRESULT GetBandInfo(uint32_t bandId, uint32_t viewMode, plat::band::DESKBANDINFO* info) override;

    // IObjectWithSite
    HRESULT SetSite(plat::com::IUnknown* site) override;
    HRESULT GetSite(const GUID& iid, void** out) override;

    // IInputObject
    HRESULT UIActivateIO(bool activate, const void* message) override;
    HRESULT HasFocusIO() override;
    HRESULT TranslateAcceleratorIO(const void* message) override;

    // IPersist, IPersistStreamInit: the band keeps no state.
    HRESULT GetClassID(GUID* clsid) override;
    HRESULT IsDirty() override;
    HRESULT Load(plat::band::IStream* stream) override;
    HRESULT Save(plat::band::IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(uint64_t* size) override;
    HRESULT InitNew() override;

    // IContextMenu: the band adds nothing to the host's menu.
    HRESULT QueryContextMenu(plat::band::MenuHandle menu, uint32_t index, uint32_t firstCommand, uint32_t lastCommand,
                             uint32_t flags) override;
    HRESULT InvokeCommand(const void* commandInfo) override;
    HRESULT GetCommandString(uintptr_t command, uint32_t type, uint32_t* reserved, char* name, uint32_t size) override;

    // Tells the site that the band gained or lost the focus.
    void FocusChange(bool focus);

    // The form while it exists (between the first GetWindow and CloseDW).
    TBandForm* form() const { return form_.get(); }
    uint32_t bandId() const { return bandId_; }

private:
    // The form's window procedure as the band wraps it: a click inside the
    // band gives it the focus.
    static intptr_t BandWindowProc(plat::WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user);
    // Writes "TPXBandClass: Entered " + method to the form's log.
    void logEntered(const std::string& method) const;
    void releaseSite();

    uint32_t bandId_ = 0;
    bool hasFocus_ = false;
    std::unique_ptr<TBandForm> form_;
    plat::WindowHandle parentWindow_ = nullptr;
    plat::com::Ptr<plat::band::IInputObjectSite> site_;
    plat::com::Ptr<plat::band::IOleCommandTarget> commandTarget_;
    plat::com::Ptr<plat::html::IWebBrowser2> browser_;
    plat::WindowProcedure formProc_;  // the form's own procedure, which BandWindowProc wraps
};

}  // namespace ie
