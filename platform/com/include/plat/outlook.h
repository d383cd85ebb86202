// Outlook's object model as the Outlook add-in meets it: the host interface
// an add-in implements, the Application, its Explorers and their windows
// (with the items selected in them), and the Office command bars an explorer shows with their controls; the
// event interfaces of these objects and the DISPIDs of their events.
//
// The objects are dual interfaces: the add-in calls their methods through the
// table, and each one fires its events as dispatch calls (arguments reversed,
// as DispParams holds them) into the sinks advised at its connection point.
// Collections and bars are numbered from 1, as Office numbers them.
#pragma once
#include <cstdint>
#include <string>
#include "plat/band.h"  // IOleWindow, which an explorer answers for its window
#include "plat/dispatch.h"

namespace plat::office {

using com::HRESULT;

// ---- command bars -----------------------------------------------------------

class ICommandBarControls;

// The kinds of control a bar holds (the Type of Add and of a control).
inline constexpr int32_t kControlButton = 1;
inline constexpr int32_t kControlDropdown = 3;
inline constexpr int32_t kControlPopup = 10;
// A button's Style that shows its icon and its caption.
inline constexpr int32_t kButtonIconAndCaption = 3;

// What every control of a bar has.
class ICommandBarControl : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{000C0308-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Caption(std::u16string* caption) = 0;
    virtual HRESULT put_Caption(const std::u16string& caption) = 0;
    virtual HRESULT get_BeginGroup(bool* begins) = 0;
    virtual HRESULT put_BeginGroup(bool begins) = 0;
    virtual HRESULT get_Tag(std::u16string* tag) = 0;
    virtual HRESULT put_Tag(const std::u16string& tag) = 0;
    // One of the kControl... kinds.
    virtual HRESULT get_Type(int32_t* type) = 0;
    virtual HRESULT get_Width(int32_t* width) = 0;
    virtual HRESULT put_Width(int32_t width) = 0;
};

class ICommandBarButton : public ICommandBarControl {
public:
    static constexpr com::GUID kIid = com::guid("{000C030E-0000-0000-C000-000000000046}");
    using Base = ICommandBarControl;
    virtual HRESULT get_Style(int32_t* style) = 0;
    virtual HRESULT put_Style(int32_t style) = 0;
    // The number of the icon the button shows.
    virtual HRESULT get_FaceId(int32_t* faceId) = 0;
    virtual HRESULT put_FaceId(int32_t faceId) = 0;
};

// A control that opens a menu of controls of its own.
class ICommandBarPopup : public ICommandBarControl {
public:
    static constexpr com::GUID kIid = com::guid("{000C030A-0000-0000-C000-000000000046}");
    using Base = ICommandBarControl;
    virtual HRESULT get_Controls(ICommandBarControls** controls) = 0;
};

class ICommandBarControls : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{000C0306-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Count(int32_t* count) = 0;
    // The control at a number (1 to the count), or the first whose caption
    // equals a text; E_INVALIDARG when there is none.
    virtual HRESULT get_Item(const com::Variant& index, ICommandBarControl** control) = 0;
    // Adds a control of a kind at the end; E_INVALIDARG for a kind the bar
    // cannot hold. A temporary control is gone when the host closes.
    virtual HRESULT Add(int32_t type, bool temporary, ICommandBarControl** control) = 0;
};

class ICommandBar : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{000C0304-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Name(std::u16string* name) = 0;
    virtual HRESULT get_Controls(ICommandBarControls** controls) = 0;
    // Removes the bar from its window.
    virtual HRESULT Delete() = 0;
    virtual HRESULT get_Left(int32_t* left) = 0;
    virtual HRESULT put_Left(int32_t left) = 0;
    virtual HRESULT get_Top(int32_t* top) = 0;
    virtual HRESULT put_Top(int32_t top) = 0;
    virtual HRESULT get_RowIndex(int32_t* rowIndex) = 0;
    virtual HRESULT put_RowIndex(int32_t rowIndex) = 0;
    // The side of the window the bar docks at, or floating.
    virtual HRESULT get_Position(int32_t* position) = 0;
    virtual HRESULT put_Position(int32_t position) = 0;
    virtual HRESULT get_Visible(bool* visible) = 0;
    virtual HRESULT put_Visible(bool visible) = 0;
};

class ICommandBars : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{000C0302-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Count(int32_t* count) = 0;
    // The bar at a number, 1 to the count (else E_INVALIDARG).
    virtual HRESULT get_Item(int32_t index, ICommandBar** bar) = 0;
    // Adds a bar; menuBar may be empty (not given). A temporary bar is gone
    // when the host closes.
    virtual HRESULT Add(const std::u16string& name, int32_t position, const com::Variant& menuBar, bool temporary,
                        ICommandBar** bar) = 0;
};

// The events of a button: Click(the control as ICommandBarButton,
// CancelDefault by reference).
inline constexpr com::GUID kCommandBarButtonEvents = com::guid("{000C0351-0000-0000-C000-000000000046}");
inline constexpr com::DISPID kDispidClick = 1;
// The events of a drop-down: Change(the control).
inline constexpr com::GUID kCommandBarComboBoxEvents = com::guid("{000C0354-0000-0000-C000-000000000046}");
inline constexpr com::DISPID kDispidChange = 1;

// ---- Outlook ----------------------------------------------------------------

// Every Outlook item (mail, appointment, contact, ...) has a Class, which
// says its kind; it is read through the item's dispatch interface as the
// property of this DISPID, since items of other kinds answer no interface in
// common. A mail item's Class is kOlMail.
inline constexpr com::DISPID kDispidClass = 0xF00A;
inline constexpr int32_t kOlMail = 43;

class IOutlookMailItem : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{00063034-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Class(int32_t* itemClass) = 0;
    virtual HRESULT get_Subject(std::u16string* subject) = 0;
    // The plain text; a mail written in HTML has both bodies, a plain one
    // an empty HTMLBody.
    virtual HRESULT get_Body(std::u16string* body) = 0;
    virtual HRESULT get_HTMLBody(std::u16string* body) = 0;
};

// The items selected in an explorer.
class IOutlookSelection : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{00063087-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Count(int32_t* count) = 0;
    // The item at a number, 1 to the count (else E_INVALIDARG).
    virtual HRESULT Item(const com::Variant& index, com::IDispatch** item) = 0;
};

// An Outlook window that shows a folder. It answers band::IOleWindow for its
// window, the top of the window tree that holds its reading pane.
class IOutlookExplorer : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{00063003-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_CommandBars(ICommandBars** bars) = 0;
    // The window's title, such as "Inbox - Microsoft Outlook".
    virtual HRESULT get_Caption(std::u16string* caption) = 0;
    // The name of the view the folder is shown in; it fails where the
    // window shows no folder (Outlook Today).
    virtual HRESULT get_CurrentView(std::u16string* view) = 0;
    virtual HRESULT get_Selection(IOutlookSelection** selection) = 0;
};

class IOutlookExplorers : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{0006300A-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Count(int32_t* count) = 0;
    // The explorer at a number, 1 to the count (else E_INVALIDARG).
    virtual HRESULT Item(int32_t index, IOutlookExplorer** explorer) = 0;
};

class IOutlookApplication : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{00063001-0000-0000-C000-000000000046}");
    using Base = com::IDispatch;
    virtual HRESULT get_Explorers(IOutlookExplorers** explorers) = 0;
};

// The classes of the objects above, and the property pages an
// OptionsPagesAdd event hands over.
inline constexpr com::GUID kOutlookApplicationClass = com::guid("{0006F03A-0000-0000-C000-000000000046}");
inline constexpr com::GUID kOutlookExplorersClass = com::guid("{00063053-0000-0000-C000-000000000046}");
inline constexpr com::GUID kOutlookExplorerClass = com::guid("{00063050-0000-0000-C000-000000000046}");
inline constexpr com::GUID kCommandBarButtonClass = com::guid("{55F88891-7708-11D1-ACEB-006008961DA5}");
inline constexpr com::GUID kPropertyPagesIid = com::guid("{00063080-0000-0000-C000-000000000046}");

// The Application's events.
inline constexpr com::GUID kApplicationEvents = com::guid("{0006304E-0000-0000-C000-000000000046}");
inline constexpr com::DISPID kDispidItemSend = 0xF002;  // (item, Cancel by reference)
inline constexpr com::DISPID kDispidNewMail = 0xF003;
inline constexpr com::DISPID kDispidReminder = 0xF004;         // (item)
inline constexpr com::DISPID kDispidOptionsPagesAdd = 0xF005;  // (property pages)
inline constexpr com::DISPID kDispidStartup = 0xF006;
inline constexpr com::DISPID kDispidQuit = 0xF007;

// The Explorers' events.
inline constexpr com::GUID kExplorersEvents = com::guid("{00063078-0000-0000-C000-000000000046}");
inline constexpr com::DISPID kDispidNewExplorer = 0xF001;  // (the explorer)

// An explorer's events.
inline constexpr com::GUID kExplorerEvents = com::guid("{0006304F-0000-0000-C000-000000000046}");
inline constexpr com::DISPID kDispidActivate = 0xF001;
inline constexpr com::DISPID kDispidFolderSwitch = 0xF002;
inline constexpr com::DISPID kDispidBeforeFolderSwitch = 0xF003;  // (new folder, Cancel by reference)
inline constexpr com::DISPID kDispidViewSwitch = 0xF004;
inline constexpr com::DISPID kDispidBeforeViewSwitch = 0xF005;  // (new view, Cancel by reference)
inline constexpr com::DISPID kDispidDeactivate = 0xF006;
inline constexpr com::DISPID kDispidSelectionChange = 0xF007;
inline constexpr com::DISPID kDispidClose = 0xF008;

// ---- the add-in host --------------------------------------------------------

// What an Office add-in implements for its host. custom is the host's array
// of extra values (may be null); the modes say why the host connects or
// disconnects.
class IDTExtensibility2 : public com::IDispatch {
public:
    static constexpr com::GUID kIid = com::guid("{B65AD801-ABAF-11D0-BB8B-00A0C90F2744}");
    using Base = com::IDispatch;
    virtual HRESULT OnConnection(com::IDispatch* application, int32_t connectMode, com::IDispatch* addInInst,
                                 com::VariantArray* custom) = 0;
    virtual HRESULT OnDisconnection(int32_t removeMode, com::VariantArray* custom) = 0;
    virtual HRESULT OnAddInsUpdate(com::VariantArray* custom) = 0;
    virtual HRESULT OnStartupComplete(com::VariantArray* custom) = 0;
    virtual HRESULT OnBeginShutdown(com::VariantArray* custom) = 0;
};

}  // namespace plat::office
