/*
 * Connects the add-in to Outlook and gives each explorer window a command bar. OnConnection makes
 * the one client of the module, then wraps the windows already open and listens for new ones; both
 * ways lead through OnNewExplorer to buildToolbar. Button clicks and drop-down changes go on to
 * the handlers of commands.h. Each explorer object owns its buttons and its event sink, and must
 * be gone before the client is freed. Failures while building a bar or in window events are
 * logged, so the host goes on without that bar.
 */
#include "pxoutlook_addin.h"
#include <algorithm>
#include "addin/ole.h"
#include "commands.h"
#include "plat/codepage.h"
#include "plat/screen.h"

namespace outlook {

using namespace plat::com;
using namespace plat::office;
using addin::OleCheck;

namespace {

// A static inside a function, so it exists at first use. It is empty until a connection and again
// after disconnect.
std::unique_ptr<addin::TPXOutlookClientClass>& moduleClient() {
    static std::unique_ptr<addin::TPXOutlookClientClass> client;
    return client;
}

// The controls of the bar, in the order they are added. A face id of -1
// means none; the popup's entries go into the Options popup.
struct ControlSpec {
    const char16_t* caption;
    // CommandBarEvent chooses the command by comparing this name, so a change here needs the same
    // change there.
    const char* name;
    int32_t type;
    bool beginGroup;
    int32_t faceId;
    bool inPopup;
};
// The popup's row must come before the rows with inPopup set, because buildToolbar puts those into
// the popup's controls, which it obtains when it adds the popup.
constexpr ControlSpec kControls[] = {
    {u"Parlatrix Speak", "SpeakButton", kControlButton, false, 156, false},
    {u"Stop", "StopButton", kControlButton, false, 2998, false},
    {u"Add Article", "AddArticleButton", kControlButton, true, 583, false},
    {u"Options", "OptionsPopup", kControlPopup, true, -1, false},
    {u"Parlatrix Options", "PXOptionsButton", kControlButton, false, -1, true},
    {u"Voices and File Options", "VFOptionsButton", kControlButton, false, -1, true},
    {u"About", "AboutButton", kControlButton, false, -1, true},
    {u"", "VoiceVomboBox", kControlDropdown, true, -1, false},
};

// The drop-down is narrower on a screen of other than 96 pixels per inch.
constexpr int32_t kStandardPixelsPerInch = 96;
// At 96 pixels per inch the box is 180 wide; at 120, or any other value, it is 160.
constexpr int32_t kComboBoxWidth = 180;
constexpr int32_t kComboBoxWidthOther = 160;
// Tags end in a random number below this.
constexpr int32_t kTagNumberBound = 2147483647;

// The toolbar kinds of GetToolbarValue.
constexpr int32_t kLeftValue = 2, kTopValue = 3, kRowIndexValue = 4, kPositionValue = 5;

// The object held as I; EOleException when it does not answer I.
template <class I, class T>
Ptr<I> query(const Ptr<T>& object) {
    Ptr<I> out;
    OleCheck(object.as(&out));
    return out;
}

// Runs a method of the host interface: an exception becomes E_FAIL with its
// message as error info.
template <class F>
HRESULT guarded(F body) {
    // The host calls through a COM interface, so no C++ exception may leave the method.
    try {
        body();
        return S_OK;
    } catch (const std::exception& e) {
        setErrorInfo(plat::fromAnsiCodePage(e.what()));
        return E_FAIL;
    }
}

// The client of a connected add-in.
addin::TPXOutlookClientClass& connectedClient() {
    addin::TPXOutlookClientClass* client = TPXOutlookAddin::Client();
    if (!client) throw addin::Exception("The add-in is not connected to Outlook");
    return *client;
}

}  // namespace

// Add-in objects are created on this count, and DllCanUnloadNow answers from it.
ModuleCount& AddinModule() {
    static ModuleCount count;
    return count;
}

void AddinLog(const std::string& text) {
    // Without a client the text is dropped, so logging is allowed before connecting and after
    // disconnecting.
    if (addin::TPXOutlookClientClass* client = TPXOutlookAddin::Client()) client->Log(text);
}

// ---- explorer objects ------------------------------------------------------

TAddinExplorer::~TAddinExplorer() {
    // Events of the drop-down are cut off first, then the buttons are freed, and the window's own
    // connection goes last.
    DisconnectComboBoxSink();
    Controls.clear();
    Detach();
}

void TAddinExplorer::ConnectComboBoxSink(std::unique_ptr<TEventSink> sink, IUnknown* comboBox) {
    DisconnectComboBoxSink();
    // The explorer object owns the sink; the connection is handed only a plain pointer, so the
    // sink is stored before it is connected.
    sink_ = std::move(sink);
    sinkCookie_ = InterfaceConnect(comboBox, kCommandBarComboBoxEvents, sink_.get(), &sinkPoint_);
}

void TAddinExplorer::DisconnectComboBoxSink() {
    // The connection is ended before the sink is freed, or a late change event could reach a dead
    // object. This also runs when nothing was connected yet.
    InterfaceDisconnect(&sinkPoint_, &sinkCookie_);
    sink_.reset();
}

// ---- the add-in object -----------------------------------------------------

TPXOutlookAddin::TPXOutlookAddin() : Object(&AddinModule()) {}

TPXOutlookAddin::~TPXOutlookAddin() { explorers_.clear(); }

addin::TPXOutlookClientClass* TPXOutlookAddin::Client() { return moduleClient().get(); }

HRESULT TPXOutlookAddin::OnConnection(IDispatch* application, int32_t, IDispatch*, VariantArray*) {
    return guarded([&] { connect(application); });
}

HRESULT TPXOutlookAddin::OnDisconnection(int32_t, VariantArray*) {
    return guarded([&] { disconnect(); });
}

// The bars are built from OnConnection and from new windows, so the three later notices have no
// work to do.
HRESULT TPXOutlookAddin::OnAddInsUpdate(VariantArray*) { return S_OK; }
HRESULT TPXOutlookAddin::OnStartupComplete(VariantArray*) { return S_OK; }
HRESULT TPXOutlookAddin::OnBeginShutdown(VariantArray*) { return S_OK; }

void TPXOutlookAddin::connect(IDispatch* application) {
    // The client comes before the first AddinLog, whose text would otherwise be lost. One that
    // already exists is kept.
    if (!moduleClient())
        moduleClient() = addin::TPXClientClass::Create<addin::TPXOutlookClientClass>(kSettingsSection, kDllName);
    AddinLog("Entered OnConnection");
    AddinLog(std::string("Plugin Version: ") + kVersion);
    applicationWrapper_ = std::make_unique<TOutlookApplication>(application);
    application_ = Ptr<IDispatch>(application);
    Ptr<IOutlookExplorers> explorers;
    OleCheck(query<IOutlookApplication>(application_)->get_Explorers(explorers.put()));
    explorersWrapper_ = std::make_unique<TOutlookExplorers>(explorers.get());
    // Covers windows opened later; the loop below handles those already open, numbered from 1 to
    // the count.
    explorersWrapper_->OnNewExplorer = [this](TOutlookExplorers&, Ptr<IOutlookExplorer> explorer) {
        OnNewExplorer(std::move(explorer));
    };
    int32_t count = 0;
    OleCheck(explorers->get_Count(&count));
    for (int32_t i = 1; i <= count; ++i) {
        Ptr<IOutlookExplorer> explorer;
        OleCheck(explorers->Item(i, explorer.put()));
        OnNewExplorer(explorer);
    }
    AddinLog("Exit OnConnection");
}

void TPXOutlookAddin::disconnect() {
    // The explorer objects go first: once they are detached no Close, Click
    // or change of Outlook reaches the client freed below.
    explorers_.clear();
    // With this wrapper gone no new window can be announced, so no bar is built once the client is
    // freed.
    explorersWrapper_.reset();
    applicationWrapper_.reset();
    moduleClient().reset();
    application_.reset();
}

void TPXOutlookAddin::OnNewExplorer(Ptr<IOutlookExplorer> explorer) {
    AddinLog("Entered OnNewExplorer");
    auto wrapped = std::make_unique<TAddinExplorer>(explorer.get());
    wrapped->OnActivate = [this](TOutlookExplorer& sender) { OnExplorerActivate(sender); };
    wrapped->OnClose = [this](TOutlookExplorer& sender) { OnExplorerClose(sender); };
    // Stored before the bar is built, since the buttons keep a pointer to this object. The list
    // holds owning pointers, so the object stays where it is when the list grows.
    explorers_.push_back(std::move(wrapped));
    InstallExplorerToolbar(*explorers_.back());
}

void TPXOutlookAddin::OnExplorerActivate(TOutlookExplorer& sender) {
    try {
        AddinLog("Entered OnExplorerActivate");
        // The cast holds because OnNewExplorer sets this handler on TAddinExplorer objects only.
        auto& explorer = static_cast<TAddinExplorer&>(sender);
        // A bar whose building failed before its first control was added is tried again each time
        // the window is activated.
        if (explorer.Controls.empty()) InstallExplorerToolbar(explorer);
    } catch (const std::exception& e) {
        AddinLog(std::string("OnExplorerActivate Exception: ") + e.what());
    }
}

void TPXOutlookAddin::OnExplorerClose(TOutlookExplorer& sender) {
    AddinLog("Entered OnExplorerClose");
    // The sender is matched by address; one that is not in the list is ignored.
    auto it = std::find_if(explorers_.begin(), explorers_.end(),
                           [&sender](const std::unique_ptr<TAddinExplorer>& e) { return e.get() == &sender; });
    if (it == explorers_.end()) return;
    // A bar that was never installed has no state to remember.
    if (const Ptr<ICommandBar>& bar = (*it)->CommandBar) {
        // Handled here so that a failed read skips only the saving: the explorer object is still
        // removed below.
        try {
            int32_t top = 0, rowIndex = 0, position = 0, left = 0;
            bool visible = false;
            OleCheck(bar->get_Top(&top));
            OleCheck(bar->get_RowIndex(&rowIndex));
            OleCheck(bar->get_Position(&position));
            OleCheck(bar->get_Left(&left));
            OleCheck(bar->get_Visible(&visible));
            // Reached only when all five values were read, so a partly read state is never saved.
            // The arguments are not in the order of the reads above.
            if (addin::TPXOutlookClientClass* client = Client())
                client->SaveToolbarState(visible, left, position, rowIndex, top);
        } catch (const std::exception& e) {
            AddinLog(std::string("OnExplorerClose Exception: ") + e.what());
        }
    }
    // Frees the object whose event is running: nothing of it is touched after.
    explorers_.erase(it);
    AddinLog("Exit OnExplorerClose");
}

void TPXOutlookAddin::InstallExplorerToolbar(TAddinExplorer& explorer) {
    // The failure stops here so that one window without a bar does not break off OnConnection's
    // loop over the others.
    try {
        buildToolbar(explorer);
    } catch (const std::exception& e) {
        AddinLog(std::string("InstallExplorerToolbar Exception: ") + e.what());
    }
}

void TPXOutlookAddin::buildToolbar(TAddinExplorer& explorer) {
    AddinLog("Entered InstallExplorerToolbar");
    addin::TPXOutlookClientClass& client = connectedClient();
    Ptr<ICommandBars> bars;
    OleCheck(query<IOutlookExplorer>(Ptr<IDispatch>(explorer.DefaultInterface()))->get_CommandBars(bars.put()));
    // A bar left over from an earlier run is replaced, not doubled.
    int32_t count = 0;
    OleCheck(bars->get_Count(&count));
    Ptr<ICommandBar> leftOver;
    for (int32_t i = 1; i <= count; ++i) {
        Ptr<ICommandBar> bar;
        std::u16string name;
        OleCheck(bars->get_Item(i, bar.put()));
        OleCheck(bar->get_Name(&name));
        if (name == kBarName) leftOver = bar;
    }
    // Deleted after the loop, because removing a bar during it would shift the numbers still to be
    // visited.
    if (leftOver) OleCheck(leftOver->Delete());

    AddinLog("Adding toolbar");
    Ptr<ICommandBar> bar;
    // The stored position is needed here already, as it is an argument of Add; the other stored
    // places are set once the controls are in. The true marks the bar as temporary to Office.
    OleCheck(bars->Add(kBarName, addin::integerOf(client.GetToolbarValue(kPositionValue)), Variant(), true, bar.put()));
    Ptr<ICommandBarControls> barControls, popupControls;
    OleCheck(bar->get_Controls(barControls.put()));
    Ptr<ICommandBarControl> comboControl;
    for (const ControlSpec& spec : kControls) {
        // popupControls is null until the popup's row has been handled, hence the order of the
        // table.
        ICommandBarControls& controls = spec.inPopup ? *popupControls : *barControls;
        TAddinOutlookButton& button =
            AddCommandBarControl(explorer, controls, spec.caption, spec.beginGroup, spec.type, spec.name, spec.faceId);
        if (spec.type == kControlPopup)
            OleCheck(query<ICommandBarPopup>(button.Control())->get_Controls(popupControls.put()));
        if (spec.type == kControlDropdown) comboControl = button.Control();
    }

    Ptr<ICommandBarComboBox> comboBox = query<ICommandBarComboBox>(comboControl);
    // Filled before the sink is connected, so the changes made here do not come back as
    // ComboBoxClickEvent.
    fillVoiceComboBox(*comboBox);
    explorer.ConnectComboBoxSink(std::make_unique<TEventSink>(ComboBoxClickEvent), comboControl.get());

    // Stored places of -1 leave the bar where Outlook puts it.
    for (auto [kind, put] : {std::pair{kLeftValue, &ICommandBar::put_Left}, std::pair{kTopValue, &ICommandBar::put_Top},
                             std::pair{kRowIndexValue, &ICommandBar::put_RowIndex}}) {
        // For example, a stored left of 40 or 0 is applied, while -1 is skipped.
        int32_t value = addin::integerOf(client.GetToolbarValue(kind));
        if (value >= 0) OleCheck(((*bar).*put)(value));
    }
    OleCheck(bar->put_Visible(client.GetToolbarVisible()));
    // Both are set last, so they are non-null only for a finished bar. OnExplorerClose and the
    // reload of voices in CommandBarEvent test them for that reason.
    explorer.CommandBar = bar;
    explorer.VoiceComboBox = comboBox;
}

void TPXOutlookAddin::fillVoiceComboBox(ICommandBarComboBox& comboBox) {
    addin::TPXOutlookClientClass& client = connectedClient();
    OleCheck(comboBox.Clear());
    const int32_t pixelsPerInch = plat::screenPixelsPerInch();
    AddinLog("Pixels Per Inch: " + std::to_string(pixelsPerInch));
    Ptr<ICommandBarControl> control;
    OleCheck(comboBox.QueryInterface(ICommandBarControl::kIid, control.putVoid()));
    OleCheck(control->put_Width(pixelsPerInch == kStandardPixelsPerInch ? kComboBoxWidth : kComboBoxWidthOther));
    const std::string caption = addin::textOf(client.Settings->GetValue("CurrentVoiceCaption"));
    // The stored caption becomes entry 1 and is selected, so the box shows the user's voice before
    // any list is loaded. If loading fails, the count stays at 1, and the next command, which
    // reloads below 2, fills the box.
    OleCheck(comboBox.AddItem(plat::fromAnsiCodePage(caption), 1));
    OleCheck(comboBox.put_ListIndex(1));
    // Without a running reader the box keeps only the stored caption.
    try {
        client.PXServerConnect(true);
        client.LoadVoiceComboBox(comboBox);
        client.PXServerDisconnect();
    } catch (const std::exception& e) {
        AddinLog(e.what());
    }
}

TAddinOutlookButton& TPXOutlookAddin::AddCommandBarControl(TAddinExplorer& explorer, ICommandBarControls& bar,
                                                           const std::u16string& caption, bool beginGroup,
                                                           int32_t controlType, const std::string& name,
                                                           int32_t faceId) {
    Ptr<ICommandBarControl> control;
    // A control that already has this caption is reused; one is added only when the lookup fails
    // or yields nothing.
    if (FAILED(bar.get_Item(Variant::string(caption), control.put())) || !control)
        OleCheck(bar.Add(controlType, true, control.put()));
    OleCheck(control->put_Caption(caption));
    OleCheck(control->put_BeginGroup(beginGroup));
    const std::string number = std::to_string(plat::randomBelow(kTagNumberBound));
    // The random number tells apart controls of the same caption in different windows, for example
    // "Stop_1234" and "Stop_98765".
    OleCheck(control->put_Tag(caption + u"_" + plat::fromAnsiCodePage(number)));
    if (faceId >= 0) {
        // Asked only when there is a face id: the popup and the drop-down have -1 and need not
        // answer the button interface.
        Ptr<ICommandBarButton> button = query<ICommandBarButton>(control);
        OleCheck(button->put_Style(kButtonIconAndCaption));
        OleCheck(button->put_FaceId(faceId));
    }
    auto made = std::make_unique<TAddinOutlookButton>(control.get());
    made->Name = name;
    // A plain pointer is enough, since the explorer owns the button through Controls and so
    // outlives it.
    made->Owner = &explorer;
    made->OnClick = [](TOutlookCommandBarButton& sender, Ptr<ICommandBarButton>, bool&) {
        // The cast holds because this handler is set only on the object made just above.
        CommandBarEvent(static_cast<TAddinOutlookButton&>(sender));
    };
    explorer.Controls.push_back(std::move(made));
    // The reference stays valid while further controls are added, as the list stores pointers and
    // not the buttons themselves.
    return *explorer.Controls.back();
}

}  // namespace outlook
