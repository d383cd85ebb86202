#include "band_form.h"
#include <exception>
#include "addin/file_utils.h"
#include "addin/px_client.h"
#include "addin/reader_contract.h"
#include "addin/registry_enhanced.h"
#include "addin/text.h"
#include "addin/utils.h"
#include "plat/files.h"
#include "plat/sink.h"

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

}  // namespace

TBandForm::TBandForm(plat::WindowHandle parent)
    : Form(parent), CoolBar1(*this, "CoolBar1"), ToolBar1(*this, "ToolBar1") {
    name = "BandForm";
    borderStyle = plat::forms::BorderStyle::None;
    clientWidth = kClientWidth;
    clientHeight = kClientHeight;
    font.name = kFontName;
    buildToolBar();
    buildMenus();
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
    for (plat::forms::MenuItem* option : {SpeakOption0, SpeakOption1, SpeakOption2}) option->radioItem = true;
    PopupMenu2.onPopup = [this] { PopupMenu2Popup(); };
}

void TBandForm::FormCreate() {
    Connected = 0;
    LastRange.reset();
    LastText.clear();
    LastTextAllAnsi = false;
    ApplicationDir.clear();
    createSettings();
    VoiceComboBox->items = {addin::textOf(Settings->GetValue(kCurrentVoiceCaption))};
    VoiceComboBox->select(0);
    openLogInReaderFolder();
    Log(std::string("PXForIE Plugin version: ") + kPluginVersion);
    HighlightCurrentWord1->checked = addin::booleanOf(Settings->GetValue(kHighlightCurrentWord));
}

// The stored voice caption defaults to the reader's voice for the band, else
// the reader's default voice, else the caption that leaves the choice to it.
void TBandForm::createSettings() {
    std::string voice = ReadParlatrixValue(addin::kCurrentVoiceValue);
    if (voice.empty()) voice = ReadParlatrixValue(addin::kDefaultVoiceNameValue);
    if (voice.empty()) voice = addin::TPXClientClass::kReaderVoicesCaption;
    Settings = std::make_unique<addin::TIEClientBandRegClass>();
    Settings->Section = kSettingsSection;
    Settings->AddItem(kCurrentVoiceCaption, addin::TRegLocation::kSection, "", voice, addin::kRegString);
    Settings->AddItem(kHighlightCurrentWord, addin::TRegLocation::kSection, "", true, addin::kRegBool);
    Settings->AddItem(kSpeakOptionIndex, addin::TRegLocation::kSection, "", int32_t{0}, addin::kRegInt);
    Settings->Load();
}

// The log lives in the reader's folder; without an existing one nothing is
// logged and no old log is rotated.
void TBandForm::openLogInReaderFolder() {
    ApplicationDir = ReadParlatrixValue(addin::kApplicationDirValue);
    if (!ApplicationDir.empty() && !addin::FileHasAttributes(ApplicationDir, plat::kFileAttributeDirectory))
        ApplicationDir.clear();
    if (ApplicationDir.empty()) return;
    const char* separator = ApplicationDir.back() == '/' ? "" : "/";
    addin::UtilsClass::SetModuleName(ApplicationDir + separator + kModuleFileName);
    addin::UtilsClass::RotateLogs();
}

void TBandForm::PerformShutdown() {
    Log("Entered PerformShutdown");
    showHints = false;
    processMessages();
    Settings.reset();
}

std::string TBandForm::ReadParlatrixValue(const std::string& name) {
    try {
        addin::TRegistryEnhanced reg;
        reg.RootKey = addin::TRootKey::hkCurrentUser;
        reg.Access = addin::TAccess::kRead;
        reg.Key = addin::kParlatrixKey;
        const addin::Variant value = reg.ReadValue(name);
        const std::string* text = std::get_if<std::string>(&value);
        return text ? addin::Trim(*text) : std::string();
    } catch (const std::exception&) {
        return "";
    }
}

void TBandForm::Log(const std::string& text) {
    if (ApplicationDir.empty()) return;
    try {
        addin::UtilsClass::Log(text);
    } catch (const std::exception&) {
        // The log is a help for support; the band works without it.
    }
}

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
        HighlightCurrentWord1->checked = !HighlightCurrentWord1->checked;
        if (!Settings) return;
        Settings->SetValue(kHighlightCurrentWord, HighlightCurrentWord1->checked);
        Settings->Save();
    });
}

// Speaking the highlighted text or from the cursor needs a text selection.
void TBandForm::PopupMenu2Popup() {
    guarded("PopupMenu2Popup", [this] {
        const int32_t option = Settings ? addin::integerOf(Settings->GetValue(kSpeakOptionIndex)) : 0;
        plat::forms::MenuItem* options[kSpeakOptionCount] = {SpeakOption0, SpeakOption1, SpeakOption2};
        if (option >= 0 && option < kSpeakOptionCount) options[option]->setChecked(true);
        const bool text = addin::sameText(selectionType(), "text");
        SpeakOption0->enabled = text;
        SpeakOption1->enabled = text;
    });
}

std::string TBandForm::selectionType() const {
    using plat::com::Ptr;
    if (!Browser) return "";
    Ptr<plat::com::IDispatch> document;
    if (plat::com::FAILED(Browser->get_Document(document.put())) || !document) return "";
    Ptr<plat::html::IHTMLDocument2> page;
    Ptr<plat::html::IHTMLSelectionObject> selection;
    if (plat::com::FAILED(document.as(&page)) || plat::com::FAILED(page->get_selection(selection.put())) || !selection)
        return "";
    std::u16string type;
    if (plat::com::FAILED(selection->get_type(&type))) return "";
    // Selection types are ASCII words.
    return std::string(type.begin(), type.end());
}

}  // namespace ie
