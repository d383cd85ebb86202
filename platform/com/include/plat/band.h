// The interfaces between a browser and a tool band it hosts: the band
// answers the window, docking-window, band, site, input-object,
// persistence and context-menu interfaces; the host hands it a site that
// answers the input-object site, its window, a command target and a service
// provider through which the band finds the browser.
//
// Everything runs on the browser's user-interface thread.
#pragma once
#include <cstdint>
#include "plat/com.h"
#include "plat/window.h"

namespace plat::band {

using com::GUID;
using com::HRESULT;
using com::IUnknown;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// What the host asks of a band: dwMask says which fields it wants filled
// (a band leaves the others as they are).
inline constexpr uint32_t DBIM_MINSIZE = 0x0001;
inline constexpr uint32_t DBIM_MAXSIZE = 0x0002;
inline constexpr uint32_t DBIM_INTEGRAL = 0x0004;
inline constexpr uint32_t DBIM_ACTUAL = 0x0008;
inline constexpr uint32_t DBIM_TITLE = 0x0010;
inline constexpr uint32_t DBIM_MODEFLAGS = 0x0020;
inline constexpr uint32_t DBIM_BKCOLOR = 0x0040;
inline constexpr size_t kBandTitleChars = 256;

struct DESKBANDINFO {
    uint32_t dwMask = 0;
    Point ptMinSize;
    Point ptMaxSize;
    Point ptIntegral;
    Point ptActual;
    char16_t wszTitle[kBandTitleChars] = {};  // zero-terminated
    uint32_t dwModeFlags = 0;
    uint32_t crBkgnd = 0;
};

class IOleWindow : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{00000114-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT GetWindow(WindowHandle* window) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;
};

class IDockingWindow : public IOleWindow {
public:
    static constexpr GUID kIid = com::guid("{012DD920-7B26-11D0-8CA9-00A0C92DBFE8}");
    using Base = IOleWindow;
    virtual HRESULT ShowDW(bool show) = 0;
    virtual HRESULT CloseDW(uint32_t reserved) = 0;
    // border is the host's frame; null here, as nothing is laid out.
    virtual HRESULT ResizeBorderDW(const void* border, IUnknown* site, bool reserved) = 0;
};

class IDeskBand : public IDockingWindow {
public:
    static constexpr GUID kIid = com::guid("{EB0FE172-1A3A-11D0-89B3-00A0C90A90AC}");
    using Base = IDockingWindow;
    virtual HRESULT GetBandInfo(uint32_t bandId, uint32_t viewMode, DESKBANDINFO* info) = 0;
};

class IObjectWithSite : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{FC4801A3-2BA9-11CF-A229-00AA003D7352}");
    using Base = IUnknown;
    // A null site: the host lets go of the object.
    virtual HRESULT SetSite(IUnknown* site) = 0;
    virtual HRESULT GetSite(const GUID& iid, void** out) = 0;
};

class IInputObject : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{68284FAA-6A48-11D0-8C78-00C04FD918B4}");
    using Base = IUnknown;
    virtual HRESULT UIActivateIO(bool activate, const void* message) = 0;
    // S_OK when the object has the focus, else S_FALSE.
    virtual HRESULT HasFocusIO() = 0;
    // S_OK when the object handled the key message, else S_FALSE.
    virtual HRESULT TranslateAcceleratorIO(const void* message) = 0;
};

class IInputObjectSite : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{F1DB8392-7331-11D0-8C99-00A0C92DBFE8}");
    using Base = IUnknown;
    // The object tells its site that it gained or lost the focus.
    virtual HRESULT OnFocusChangeIS(IUnknown* object, bool focus) = 0;
};

class IServiceProvider : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{6D5140C1-7436-11CE-8034-00AA006009FA}");
    using Base = IUnknown;
    // The service's interface iid, or E_NOINTERFACE with *out null.
    virtual HRESULT QueryService(const GUID& service, const GUID& iid, void** out) = 0;
};

// The host's command target; the band only asks it for the service
// provider, so it offers no command here.
class IOleCommandTarget : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{B722BCCB-4E68-101B-A2BC-00AA00404770}");
    using Base = IUnknown;
};

// A stream the host hands for loading and saving an object's state; the
// band keeps no state, so nothing is read or written through it here.
class IStream : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{0000000C-0000-0000-C000-000000000046}");
    using Base = IUnknown;
};

class IPersist : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{0000010C-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT GetClassID(GUID* clsid) = 0;
};

class IPersistStreamInit : public IPersist {
public:
    static constexpr GUID kIid = com::guid("{7FD52380-4E07-101B-AE2D-08002B2EC713}");
    using Base = IPersist;
    // S_OK when there are changes to save, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
    virtual HRESULT InitNew() = 0;
};

// A menu handle of the host: the items a context menu adds go into it.
using MenuHandle = struct MenuRec*;

class IContextMenu : public IUnknown {
public:
    static constexpr GUID kIid = com::guid("{000214E4-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    // Adds items at index, numbered from firstCommand; a success code whose
    // low 16 bits count the items added.
    virtual HRESULT QueryContextMenu(MenuHandle menu, uint32_t index, uint32_t firstCommand, uint32_t lastCommand,
                                     uint32_t flags) = 0;
    // Runs the item the user chose; the command's details stay with the host.
    virtual HRESULT InvokeCommand(const void* commandInfo) = 0;
    virtual HRESULT GetCommandString(uintptr_t command, uint32_t type, uint32_t* reserved, char* name,
                                     uint32_t size) = 0;
};

}  // namespace plat::band
