/*
 * Runs the band's buttons and menus against the reader, a separate program reached through a
 * wrapper that is made anew for each connection. A click goes to runCommand, which connects and
 * leaves the matching Do method as the pending command. Once the reader is ready, that method
 * calls runStep, which announces the band, does the work and disconnects. If the reader must be
 * started first, the command waits in the wrapper for the reader's event or window message. The
 * stored choices live in Settings, which PerformShutdown destroys, so handlers that may run later
 * test it first.
 */
#include "band_form.h"
#include <exception>
#include "addin/file_utils.h"
#include "addin/px_client.h"
#include "addin/reader_contract.h"
#include "addin/registry_enhanced.h"
#include "addin/text.h"
#include "addin/utils.h"
#include "addin/voice_combo_box.h"
#include "plat/codepage.h"
#include "plat/files.h"
#include "plat/shell.h"
#include "plat/sink.h"
#include "plat/thread.h"

namespace ie {

using plat::forms::ButtonStyle;
using plat::forms::ComboStyle;

namespace {

constexpr const char* kErrorBoxCaption = "Error";

// The form and its bar, as the user sees them.
constexpr int32_t kClientWidth = 384;
constexpr int32_t kClientHeight = 31;
constexpr const char* kFontName = "MS Sans Serif";
constexpr int32_t kBandMinHeight = 30;
constexpr int32_t kButtonWidth = 33;
constexpr int32_t kVoiceBoxWidth = 145;
constexpr int32_t kImageCount = 6;

// The speak options of PopupMenu2, by SpeakOptionIndex.
constexpr int32_t kSpeakOptionCount = 3;

// The time between two questions whether the reader is initialised.
constexpr uint32_t kPollMs = 250;

constexpr const char* kShowReaderWindow = "Show Parlatrix Window";
constexpr const char* kHideReaderWindow = "Hide Parlatrix Window";
constexpr const char* kStopNotEnabled = "Stop is not enabled";

// The trimmed string value name of key; empty when it is missing or cannot
// be read.
std::string readRegistryText(addin::TRootKey root, const std::string& key, const std::string& name) {
    try {
        addin::TRegistryEnhanced reg;
        reg.RootKey = root;
        reg.Access = addin::TAccess::kRead;
        reg.Key = key;
        const addin::Variant value = reg.ReadValue(name);
        // A value of another type, such as a number, counts as missing.
        const std::string* text = std::get_if<std::string>(&value);
        return text ? addin::Trim(*text) : std::string();
    } catch (const std::exception&) {
        return "";
    }
}

// The list of the voice box changes as one batch, however it ends.
class BatchUpdate {
public:
    explicit BatchUpdate(plat::forms::ComboBox& box) : box_(box) { box_.beginUpdate(); }
    ~BatchUpdate() { box_.endUpdate(); }
    BatchUpdate(const BatchUpdate&) = delete;
    BatchUpdate& operator=(const BatchUpdate&) = delete;

private:
    plat::forms::ComboBox& box_;
};

// The reader's text as the form shows it.
std::string textOfVariant(const plat::com::Variant& value) {
    // The reader may answer with a reference to a string, so the variant is followed before it is
    // read. Anything but a string becomes an empty text.
    const std::u16string* text = value.deref().asString();
    return text ? plat::toAnsiCodePage(*text) : std::string();
}

// What the user sees of a step's failure: a busy reader and a page that
// cannot be read are told in their own words.
std::string stepFailureText(const TBandForm::CommandSteps& command, const std::exception& e) {
    // The caller catches plain std::exception, so the real type is asked for here. Any other
    // failure gets the command's own prefix.
    if (dynamic_cast<const EServerBusy*>(&e)) return e.what();
    if (dynamic_cast<const EPageNotSupported*>(&e)) return kPageNotSupportedMessage;
    return command.stepBoxPrefix + std::string(e.what());
}

}  // namespace

// The commands, by click handler: what the step logs and shows of an
// exception, then what the handler does (while connecting or starting the
// reader).
const TBandForm::CommandSteps kSpeak{
    "SpeakButtonClick",  "DoSpeak",           "DoSpeak Exception: ", "Speak Exception: ",
    "Speak Exception: ", "Speak Exception: ", &TBandForm::DoSpeak};
const TBandForm::CommandSteps kAddArticle{"AddArticleButtonClick",   "DoAddArticle",
                                          "Add Article Exception: ", "Add Article Exception: ",
                                          "Add Article Exception: ", "Add Article Exception: ",
                                          &TBandForm::DoAddArticle};
// An empty box prefix shows the user the bare message, while the log still says which command
// failed.
const TBandForm::CommandSteps kShowPXWindow{"mnuShowPXWindowClick",
                                            "DoShowPXWindow",
                                            "mnuShowPXWindowClick Exception: ",
                                            "",
                                            "mnuShowPXWindowClick Exception: ",
                                            "",
                                            &TBandForm::DoShowPXWindow};
const TBandForm::CommandSteps kAboutPX{
    "mnuAboutClick", "DoAboutPX", "DoAboutPX Exception: ", "", "mnuAboutClick Exception: ", "", &TBandForm::DoAboutPX};
const TBandForm::CommandSteps kPXOptions{"mnuParlatrixOptionsClick",
                                         "DoPXOptions",
                                         "mnuParlatrixOptionsClick Exception: ",
                                         "",
                                         "mnuParlatrixOptionsClick Exception: ",
                                         "",
                                         &TBandForm::DoPXOptions};
const TBandForm::CommandSteps kVoiceOptions{
    "mnuVoicesOptionsClick",   "DoVoiceOptions", "", "", "mnuVoicesOptionsClick Exception: ", "",
    &TBandForm::DoVoiceOptions};
const TBandForm::CommandSteps kVoiceComboBoxDropDown{"VoiceComboBoxDropDown",
                                                     "DoVoiceComboBoxDropDown",
                                                     "VoiceComboBox Exception: ",
                                                     "VoiceComboBox Exception: ",
                                                     "VoiceComboBoxDropDown Exception: ",
                                                     "",
                                                     &TBandForm::DoVoiceComboBoxDropDown};

TBandForm::TBandForm(plat::WindowHandle parent)
    : Form(parent), CoolBar1(*this, "CoolBar1"), ToolBar1(*this, "ToolBar1") {
    name = "BandForm";
    borderStyle = plat::forms::BorderStyle::None;
    clientWidth = kClientWidth;
    clientHeight = kClientHeight;
    font.name = kFontName;
    // The order matters: wireCommands uses the buttons and menu items that the two build methods
    // create, and FormCreate fills the voice box and sets a check mark on one of those items.
    buildToolBar();
    buildMenus();
    wireCommands();
    FormCreate();
}

TBandForm::~TBandForm() = default;

void TBandForm::buildToolBar() {
    ImageList1.name = "ImageList1";
    ImageList1.count = kImageCount;
    CoolBar1.width = kClientWidth;
    CoolBar1.height = kClientHeight;
    CoolBar1.bands.push_back({&ToolBar1, kBandMinHeight, true});
    ToolBar1.width = kClientWidth;
    ToolBar1.height = kBandMinHeight;
    ToolBar1.buttonWidth = kButtonWidth;
    ToolBar1.flat = true;
    ToolBar1.showHints = false;
    ToolBar1.images = &ImageList1;
    SpeakButton = &ToolBar1.addButton("SpeakButton", ButtonStyle::DropDown, 0);
    SpeakButton->dropdownMenu = &PopupMenu2;
    StopButton = &ToolBar1.addButton("StopButton", ButtonStyle::Button, 1);
    ToolBar1.addSeparator();
    AddArticleButton = &ToolBar1.addButton("AddArticleButton", ButtonStyle::Button, 2);
    ToolBar1.addSeparator();
    ZoomInButton = &ToolBar1.addButton("ZoomInButton", ButtonStyle::Button, 4);
    ZoomOutButton = &ToolBar1.addButton("ZoomOutButton", ButtonStyle::Button, 5);
    ToolBar1.addSeparator();
    OptionsButton = &ToolBar1.addButton("OptionsButton", ButtonStyle::Button, 3);
    VoiceComboBox = &ToolBar1.addComboBox("VoiceComboBox");
    // The user can only pick an entry, not type one, so the stored caption comes from the list.
    VoiceComboBox->style = ComboStyle::DropDownList;
    VoiceComboBox->width = kVoiceBoxWidth;
    VoiceComboBox->onChange = [this] { VoiceComboBoxChange(); };
}

void TBandForm::buildMenus() {
    mnuParlatrixOptions = &PopupMenu1.add("mnuParlatrixOptions", "Parlatrix Options");
    mnuVoicesOptions = &PopupMenu1.add("mnuVoicesOptions", "Voices and Files Options");
    mnuShowPXWindow = &PopupMenu1.add("mnuShowPXWindow", "Show Parlatrix Window");
    PopupMenu1.addSeparator();
    HighlightCurrentWord1 = &PopupMenu1.add("HighlightCurrentWord1", "Highlight Current Word");
    HighlightCurrentWord1->onClick = [this] { HighlightCurrentWord1Click(); };
    PopupMenu1.addSeparator();
    mnuAbout = &PopupMenu1.add("mnuAbout", "About");

    SpeakOption0 = &PopupMenu2.add("SpeakOption0", "Speak Highlighted Text");
    SpeakOption1 = &PopupMenu2.add("SpeakOption1", "Speak From Cursor");
    SpeakOption2 = &PopupMenu2.add("SpeakOption2", "Speak Entire Page");
    // The code that checks an option does not clear the former one; it relies on the three being
    // radio items for that.
    for (plat::forms::MenuItem* option : {SpeakOption0, SpeakOption1, SpeakOption2}) option->radioItem = true;
    PopupMenu2.onPopup = [this] { PopupMenu2Popup(); };
}

void TBandForm::FormCreate() {
    Connected = 0;
    LastRange.reset();
    LastText.clear();
    LastTextAllAnsi = false;
    ApplicationDir.clear();
    // Must come before the voice box and the check mark are set, since both show stored values.
    createSettings();
    // The reader is not asked for its voices yet, so the list holds just the stored caption. The
    // real list comes when the box is dropped down, or at the first connection if the caption is
    // still the general one.
    VoiceComboBox->items = {addin::textOf(Settings->GetValue(kCurrentVoiceCaption))};
    VoiceComboBox->select(0);
    openLogInReaderFolder();
    // Stands after the log is opened; earlier the line would be dropped, because Log writes
    // nothing while ApplicationDir is empty.
    Log(std::string("PXForIE Plugin version: ") + kPluginVersion);
    HighlightCurrentWord1->checked = addin::booleanOf(Settings->GetValue(kHighlightCurrentWord));
}

// The stored voice caption defaults to the reader's voice for the band, else
// the reader's default voice, else the caption that leaves the choice to it.
void TBandForm::createSettings() {
    // The first non-empty text wins, so the general caption is reached only when both registry
    // values are missing, blank or unreadable.
    std::string voice = ReadParlatrixValue(addin::kCurrentVoiceValue);
    if (voice.empty()) voice = ReadParlatrixValue(addin::kDefaultVoiceNameValue);
    if (voice.empty()) voice = addin::TPXClientClass::kReaderVoicesCaption;
    Settings = std::make_unique<addin::TIEClientBandRegClass>();
    Settings->Section = kSettingsSection;
    Settings->AddItem(kCurrentVoiceCaption, addin::TRegLocation::kSection, "", voice, addin::kRegString);
    Settings->AddItem(kHighlightCurrentWord, addin::TRegLocation::kSection, "", true, addin::kRegBool);
    Settings->AddItem(kSpeakOptionIndex, addin::TRegLocation::kSection, "", int32_t{0}, addin::kRegInt);
    // The items must be added before this call, as they tell it which values to read.
    Settings->Load();
}

// The log lives in the reader's folder; without an existing one nothing is
// logged and no old log is rotated.
void TBandForm::openLogInReaderFolder() {
    ApplicationDir = ReadParlatrixValue(addin::kApplicationDirValue);
    // The registry may still name a folder that no longer exists. It is then treated as if none
    // were named, which turns the log off.
    if (!ApplicationDir.empty() && !addin::FileHasAttributes(ApplicationDir, plat::kFileAttributeDirectory))
        ApplicationDir.clear();
    if (ApplicationDir.empty()) return;
    // Both "/opt/px" and "/opt/px/" give "/opt/px/" followed by the module's file name.
    const char* separator = ApplicationDir.back() == '/' ? "" : "/";
    // The log's name is derived from the module name, so pointing that at the reader's folder puts
    // the log there.
    addin::UtilsClass::SetModuleName(ApplicationDir + separator + kModuleFileName);
    // Runs before the first line is written, so each form starts a new log and the previous one
    // becomes the first older copy.
    addin::UtilsClass::RotateLogs();
}

void TBandForm::PerformShutdown() {
    Log("Entered PerformShutdown");
    showHints = false;
    // Messages still waiting are handled while the settings and the wrapper exist; after the next
    // two lines their handlers would find neither.
    processMessages();
    Settings.reset();
    PXServerDisconnect();
}

std::string TBandForm::ReadParlatrixValue(const std::string& name) {
    return readRegistryText(addin::TRootKey::hkCurrentUser, addin::kParlatrixKey, name);
}

void TBandForm::Log(const std::string& text) {
    // Without a folder the module name was not set by this form, so writing would put a log
    // somewhere else.
    if (ApplicationDir.empty()) return;
    try {
        addin::UtilsClass::Log(text);
    } catch (const std::exception&) {
        // The log is a help for support; the band works without it.
    }
}

// Wraps handlers that work without a connection, so that an exception does not leave a window
// callback. The log names the handler; the box shows only the message.
template <class Step>
void TBandForm::guarded(const char* handler, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        Log(std::string(handler) + " Exception: " + e.what());
        plat::messageBox(kErrorBoxCaption, e.what());
    }
}

void TBandForm::VoiceComboBoxChange() {
    guarded("VoiceComboBoxChange", [this] {
        if (!Settings) return;
        Settings->SetValue(kCurrentVoiceCaption, VoiceComboBox->text());
        Settings->Save();
    });
}

void TBandForm::HighlightCurrentWord1Click() {
    guarded("HighlightCurrentWord1Click", [this] {
        // The mark flips even when the settings are gone; only the saving is skipped.
        HighlightCurrentWord1->checked = !HighlightCurrentWord1->checked;
        if (!Settings) return;
        Settings->SetValue(kHighlightCurrentWord, HighlightCurrentWord1->checked);
        Settings->Save();
    });
}

// Speaking the highlighted text or from the cursor needs a text selection.
void TBandForm::PopupMenu2Popup() {
    guarded("PopupMenu2Popup", [this] {
        const int32_t option = speakOptionIndex();
        plat::forms::MenuItem* options[kSpeakOptionCount] = {SpeakOption0, SpeakOption1, SpeakOption2};
        // The index comes from the registry and may be anything. A stored 7, for instance, checks
        // no option instead of reading past the array.
        if (option >= 0 && option < kSpeakOptionCount) options[option]->setChecked(true);
        // No page, no selection or a selection of another kind disables the first two options.
        // Speaking the entire page stays available.
        const bool text = addin::sameText(selectionType(), "text");
        SpeakOption0->enabled = text;
        SpeakOption1->enabled = text;
    });
}

int32_t TBandForm::speakOptionIndex() const {
    // Without settings the answer is 0, the same as the default given in createSettings.
    return Settings ? addin::integerOf(Settings->GetValue(kSpeakOptionIndex)) : 0;
}

std::string TBandForm::selectionType() const {
    // Each failure on the way to the type gives an empty string, which PopupMenu2Popup takes as no
    // text selected.
    const plat::com::Ptr<plat::html::IHTMLDocument2> document = page();
    plat::com::Ptr<plat::html::IHTMLSelectionObject> selection;
    if (!document || plat::com::FAILED(document->get_selection(selection.put())) || !selection) return "";
    std::u16string type;
    if (plat::com::FAILED(selection->get_type(&type))) return "";
    // Selection types are ASCII words.
    return std::string(type.begin(), type.end());
}

void TBandForm::wireCommands() {
    SpeakButton->onClick = [this] { SpeakButtonClick(); };
    StopButton->onClick = [this] { StopButtonClick(); };
    AddArticleButton->onClick = [this] { AddArticleButtonClick(); };
    OptionsButton->onClick = [this] { OptionsButtonClick(); };
    VoiceComboBox->onDropDown = [this] { VoiceComboBoxDropDown(); };
    mnuParlatrixOptions->onClick = [this] { mnuParlatrixOptionsClick(); };
    mnuVoicesOptions->onClick = [this] { mnuVoicesOptionsClick(); };
    mnuShowPXWindow->onClick = [this] { mnuShowPXWindowClick(); };
    mnuAbout->onClick = [this] { mnuAboutClick(); };
    plat::forms::MenuItem* options[kSpeakOptionCount] = {SpeakOption0, SpeakOption1, SpeakOption2};
    // The index is captured by value, so each option keeps its own number after the loop has
    // ended.
    for (int32_t i = 0; i < kSpeakOptionCount; ++i) options[i]->onClick = [this, i] { SpeakOptionClick(i); };
    // This message comes from a reader that startReader launched with this window's number in its
    // arguments.
    onMessage(addin::WM_PX_SERVERINITIALIZED, [this](uintptr_t, intptr_t) {
        ServerInitializedMessage();
        return intptr_t{0};
    });
    wirePageCommands();
}

// ---- the reader connection ----

void TBandForm::ConnectServer(bool MustRun) { PXServerConnect(MustRun, nullptr); }

void TBandForm::ConnectAndRun(const Command& command) { PXServerConnect(false, command); }

// There are three outcomes. A reader that is not running is started, with the command left
// pending, or refused if MustRun is set. A ready reader runs the command before this method
// returns. A running reader that is not yet ready keeps the command for its event, and only a call
// without both command and MustRun waits here.
void TBandForm::PXServerConnect(bool MustRun, const Command& command) {
    Log("Before ParlatrixIntf1.Connect");
    // An older wrapper may still wait for the reader with its command; it
    // goes first, so that no command runs twice.
    ParlatrixIntf1.reset();
    ParlatrixIntf1 = std::make_unique<TParlatrixIntf>();
    // Set before connecting, because the reader's event may arrive while Connect or Initialized is
    // still under way.
    ParlatrixIntf1->OnServerInitialized = command;
    if (!TParlatrixIntf::ReaderRunning()) {
        if (MustRun) throw addin::EServerNotActive();
        startReader();
        // There is nothing to connect to yet; ServerInitializedMessage connects when the new
        // reader reports.
        return;
    }
    Log("connecting to running instance");
    ParlatrixIntf1->Connect();
    Log("After ParlatrixIntf1.Connect");
    const bool ready = ParlatrixIntf1->Initialized();
    // The reader's event 1 may have run the command (and ended the
    // connection) while it was asked: only a command still pending runs.
    const Command pending = ParlatrixIntf1 ? ParlatrixIntf1->OnServerInitialized : nullptr;
    // A copy of the command is run and not the wrapper's own, because the command clears that one
    // and finally destroys the wrapper. Running it in place would destroy it during its own call.
    if (ready) {
        if (pending) pending();
    } else if (!MustRun && !command) {
        // The band cannot work without an initialised reader: it waits for
        // one as long as it takes.
        while (!ParlatrixIntf1->Initialized()) plat::sleepMs(kPollMs);
    }
    Log("Exit PXServerConnect");
}

// The command stays pending in the wrapper until the reader says it is
// ready; a reader that cannot be started drops it.
void TBandForm::startReader() {
    Log("creating new instance");
    // The empty name reads the key's default value, which holds the path of the program.
    const std::string path = readRegistryText(addin::TRootKey::hkClassesRoot, addin::ParlatrixLocalServerKey(), "");
    // The window's number tells the reader whom to notify. Window number 1234 gives "-auto
    // -handle=1234".
    const std::string arguments = "-auto -handle=" + std::to_string(plat::windowNumber(handle()));
    Log("PX Path  : " + path);
    Log("Arguments: " + arguments);
    // An empty path is tested first, so the shell is not asked to open nothing, and the error text
    // can tell a missing installation from a failed start.
    if (path.empty() || !plat::shellExecute({"open", path, arguments, plat::ShowCommand::Normal})) {
        // With the wrapper gone, a late message finds no command to run after the user was told of
        // the failure.
        ParlatrixIntf1.reset();
        throw addin::Exception("Parlatrix could not be started: " + (path.empty() ? "it is not installed" : path));
    }
}

void TBandForm::ServerInitializedMessage() {
    Log("Received initialized message from server");
    // Without a wrapper the command has run already, on the reader's event.
    if (!ParlatrixIntf1) return;
    try {
        // When the reader was started there was no connection, so it is made now, before the
        // command needs it.
        ParlatrixIntf1->Connect();
        // Copied out of the wrapper for the same reason as in PXServerConnect: the command ends by
        // destroying it.
        const Command pending = ParlatrixIntf1->OnServerInitialized;
        if (pending) pending();
    } catch (const std::exception& e) {
        Log(std::string("ServerInitializedMessage Exception: ") + e.what());
        plat::messageBox(kErrorBoxCaption, e.what());
    }
}

TParlatrixIntf& TBandForm::wrapper() const {
    // Throws the same exception as a reader that is not running, so callers need no null test and
    // StopButtonClick stays quiet in both cases.
    if (!ParlatrixIntf1) throw addin::EServerNotActive();
    return *ParlatrixIntf1;
}

void TBandForm::ParlatrixServerInitialized() {
    Log("Server Initialized");
    // Set before the first call to the reader, because PXServerDisconnect does nothing while it is
    // 0. A failing call below is thus still followed by a proper release.
    Connected = 1;
    addin::OleCheck(wrapper().reader().ClientCode(addin::kParlatrixClientCode));
    // The command is under way by now; a later event from the reader must not run it a second
    // time.
    wrapper().OnServerInitialized = nullptr;
    // Only the general caption is replaced by a real voice. A voice already chosen stays, and the
    // reader is spared the question.
    if (VoiceComboBox->text() != addin::TPXClientClass::kReaderVoicesCaption) return;
    // The general caption normally equals no voice name, so the reader's default voice is selected
    // and then stored. If the reader has no voices, the caption stays and is stored again.
    LoadVoiceComboBox(VoiceComboBox->text());
    if (!Settings) return;
    Settings->SetValue(kCurrentVoiceCaption, VoiceComboBox->text());
    Settings->Save();
}

// A reader that has gone away is let go all the same.
void TBandForm::PXServerDisconnect() {
    // Connected is 0 until ParlatrixServerInitialized has run, so a wrapper still waiting for a
    // starting reader is left alone with its command.
    if (!Connected) return;
    try {
        Log("PXServerDisconnect: Disconnecting");
        if (ParlatrixIntf1) addin::OleCheck(ParlatrixIntf1->reader().ClientCode(addin::kParlatrixClientGone));
    } catch (const std::exception&) {
        // Nothing is left to tell a reader that cannot be reached.
    }
    ParlatrixIntf1.reset();
    Connected = 0;
}

void TBandForm::LoadVoiceComboBox(const std::string& Previous) {
    Log("LoadVoiceComboBox");
    try {
        addin::IParlatrixIntf& reader = wrapper().reader();
        plat::com::Variant answer;
        addin::OleCheck(reader.DefaultVoice(&answer));
        const std::string defaultVoice = textOfVariant(answer);
        Log("Default Voice: " + defaultVoice);
        // The batch closes when this block is left, also when the next call throws, so the box
        // cannot stay in its updating state.
        BatchUpdate batch(*VoiceComboBox);
        addin::OleCheck(reader.Voices(&answer));
        fillVoiceBox(addin::voiceNames(answer), Previous, defaultVoice);
        Log("LoadVoiceComboBox exit: " + VoiceComboBox->text());
    } catch (const std::exception& e) {
        Log(std::string("LoadVoiceComboBox Exception: ") + e.what());
        // Passed on so that the running command can tell the user; here it is only logged.
        throw;
    }
}

// The last entry equal to Previous, else to the default voice, else the
// first is selected. Without voices the box keeps the caption it shows.
void TBandForm::fillVoiceBox(const std::vector<std::u16string>& voices, const std::string& previous,
                             const std::string& defaultVoice) {
    // Must stand before the list is cleared, otherwise the shown caption would be lost.
    if (voices.empty()) return;
    // -1 stands for not found, since 0 is the valid index of the first entry.
    int32_t previousIndex = -1, defaultIndex = -1;
    VoiceComboBox->items.clear();
    // With Carmen, Jorge and Lucia, previous Jorge and default Lucia, previousIndex becomes 1 and
    // defaultIndex 2, and entry 1 is selected. A repeated name overwrites the index, so its last
    // place counts.
    for (const std::u16string& voice : voices) {
        const int32_t index = static_cast<int32_t>(VoiceComboBox->items.size());
        VoiceComboBox->items.push_back(plat::toAnsiCodePage(voice));
        // Compares the converted text, because previous and defaultVoice are in the same code
        // page. The comparison heeds case.
        if (VoiceComboBox->items.back() == previous) previousIndex = index;
        if (VoiceComboBox->items.back() == defaultVoice) defaultIndex = index;
    }
    VoiceComboBox->select(previousIndex >= 0 ? previousIndex : defaultIndex >= 0 ? defaultIndex : 0);
}

// ---- the commands ----

void TBandForm::runCommand(const CommandSteps& command) {
    try {
        Log(command.handler);
        // The function may be kept until long after this call, when a new reader reports, so it
        // holds its own copy of the method pointer.
        ConnectAndRun([this, run = command.run] { (this->*run)(); });
    } catch (const std::exception& e) {
        Log(command.handlerLogPrefix + std::string(e.what()));
        plat::messageBox(kErrorBoxCaption, command.handlerBoxPrefix + std::string(e.what()));
    }
}

void TBandForm::runStep(const CommandSteps& command, const Command& action) {
    try {
        Log(command.step);
        // Has to come first: it marks the connection as made and announces the band to the reader.
        ParlatrixServerInitialized();
        if (action) action();
    } catch (const std::exception& e) {
        Log(command.stepLogPrefix + std::string(e.what()));
        plat::messageBox(kErrorBoxCaption, stepFailureText(command, e));
    }
    // Stands behind the try block, so the reader is released after a success and after a failure
    // alike. After a failure the message box is closed first.
    PXServerDisconnect();
}

void TBandForm::SpeakButtonClick() { runCommand(kSpeak); }
void TBandForm::AddArticleButtonClick() { runCommand(kAddArticle); }
void TBandForm::mnuShowPXWindowClick() { runCommand(kShowPXWindow); }
void TBandForm::mnuAboutClick() { runCommand(kAboutPX); }
void TBandForm::mnuParlatrixOptionsClick() { runCommand(kPXOptions); }
void TBandForm::mnuVoicesOptionsClick() { runCommand(kVoiceOptions); }
void TBandForm::VoiceComboBoxDropDown() { runCommand(kVoiceComboBoxDropDown); }

void TBandForm::DoSpeak() {
    runStep(kSpeak, [this] { speakPage(); });
}
void TBandForm::DoAddArticle() {
    runStep(kAddArticle, [this] { addArticleFromPage(); });
}

void TBandForm::DoShowPXWindow() {
    runStep(kShowPXWindow, [this] {
        addin::IParlatrixIntf& reader = wrapper().reader();
        plat::com::VARIANT_BOOL hidden = plat::com::VARIANT_FALSE;
        addin::OleCheck(reader.get_WindowHidden(&hidden));
        // The reader's answer is tested for zero or not zero, because the true value of this type
        // is -1 and not 1.
        hidden = hidden ? plat::com::VARIANT_FALSE : plat::com::VARIANT_TRUE;
        addin::OleCheck(reader.put_WindowHidden(hidden));
        // The caption names what the next click will do: a window just hidden makes it offer to
        // show the window.
        mnuShowPXWindow->caption = hidden ? kShowReaderWindow : kHideReaderWindow;
    });
}

void TBandForm::DoAboutPX() {
    runStep(kAboutPX, [this] { addin::OleCheck(wrapper().reader().ShowAbout()); });
}

void TBandForm::DoPXOptions() {
    runStep(kPXOptions, [this] { addin::OleCheck(wrapper().reader().ShowOptions()); });
}

void TBandForm::DoVoiceOptions() {
    runStep(kVoiceOptions, [this] { addin::OleCheck(wrapper().reader().ShowVoicesAndFileOptions()); });
}

void TBandForm::DoVoiceComboBoxDropDown() {
    // The shown text is passed as the previous choice, so the selection survives the refill if the
    // reader still has that voice.
    runStep(kVoiceComboBoxDropDown, [this] { LoadVoiceComboBox(VoiceComboBox->text()); });
}

// An idle reader, or none, is no reason to bother the user.
void TBandForm::StopButtonClick() {
    try {
        Log("StopButtonClick");
        // Insists on a running reader: starting one merely to stop it would make no sense.
        ConnectServer(true);
        ParlatrixServerInitialized();
        addin::OleCheck(wrapper().reader().Stop());
        Log("After stop");
    } catch (const addin::EServerNotActive& e) {
        // This handler must stand before the general one, which would otherwise catch the same
        // exception and show a box.
        Log(std::string("Stop Exception: ") + e.what());
    } catch (const std::exception& e) {
        Log(std::string("Stop Exception: ") + e.what());
        // The reader reports idleness as an ordinary error, told apart only by its text. Making
        // one side a std::string compares the characters, not two pointers.
        if (e.what() != std::string(kStopNotEnabled))
            plat::messageBox(kErrorBoxCaption, std::string("Stop Exception: ") + e.what());
    }
    PXServerDisconnect();
}

// Without a running reader its window counts as hidden.
void TBandForm::OptionsButtonClick() {
    try {
        Log("OptionsButtonClick");
        // Only the missing reader is caught in the inner block. Other errors go to the outer one,
        // which reports them and leaves the menu closed.
        bool running = true;
        try {
            ConnectServer(true);
            ParlatrixServerInitialized();
        } catch (const addin::EServerNotActive&) {
            running = false;
        }
        // Starts as hidden, so that without a reader the menu offers to show the window, a command
        // that starts the reader.
        plat::com::VARIANT_BOOL hidden = plat::com::VARIANT_TRUE;
        if (running) addin::OleCheck(wrapper().reader().get_WindowHidden(&hidden));
        mnuShowPXWindow->caption = hidden ? kShowReaderWindow : kHideReaderWindow;
        const plat::forms::Point button = OptionsButton->screenPosition();
        // Adds the form's height to the button's top edge, so the menu opens below the band: a
        // button at 100 with a height of 31 gives 131.
        PopupMenu1.popup({button.x, button.y + clientHeight});
    } catch (const std::exception& e) {
        Log(std::string("OptionsButtonClickHandler Exception: ") + e.what());
        plat::messageBox(kErrorBoxCaption, e.what());
    }
    // Reached on all paths; it does nothing if the connection was never made.
    PXServerDisconnect();
}

// The choice is kept only while a choice among all three is offered.
void TBandForm::SpeakOptionClick(int32_t index) {
    // PopupMenu2Popup set this flag when the menu opened. With no text selected only the entire
    // page can be picked, and that forced pick must not replace the stored preference.
    if (SpeakOption0->enabled) {
        plat::forms::MenuItem* options[kSpeakOptionCount] = {SpeakOption0, SpeakOption1, SpeakOption2};
        options[index]->setChecked(true);
        if (Settings) {
            // Stored before speaking starts, because speakOptionIndex reads the choice back from
            // the settings.
            Settings->SetValue(kSpeakOptionIndex, index);
            Settings->Save();
        }
    }
    // Picking an option also speaks at once, whether or not the choice was kept.
    SpeakButtonClick();
}

}  // namespace ie
