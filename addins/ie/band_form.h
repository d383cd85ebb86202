// The band's window: a tool bar with Speak, Stop, Add Article, zoom and
// options buttons and a voice box, the options and speak menus, the band's
// settings and its debug log. It runs on the browser's user-interface
// thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "addin/base_registry.h"
#include "plat/forms.h"
#include "plat/html.h"

namespace ie {

// The band's settings: their section below "Software\OrlamoTech" and names.
inline constexpr const char* kSettingsSection = "Parlatrix\\IEPlugin";
inline constexpr const char* kCurrentVoiceCaption = "CurrentVoiceCaption";
inline constexpr const char* kHighlightCurrentWord = "HighlightCurrentWord";
inline constexpr const char* kSpeakOptionIndex = "SpeakOptionIndex";

// The name the debug log is called after (in the reader's folder), and the
// version it starts with.
inline constexpr const char* kModuleFileName = "PXForIE.dll";
inline constexpr const char* kPluginVersion = "1.075";

class TBandForm : public plat::forms::Form {
public:
    // Builds the controls and menus as a child window of parent, then runs
    // FormCreate.
    explicit TBandForm(plat::WindowHandle parent);
    ~TBandForm() override;

    // Clears the state, loads the settings, shows the stored voice caption
    // and opens the debug log in the reader's folder.
    void FormCreate();
    // The close step: the settings go (they were saved at each change).
    void PerformShutdown();
    // The trimmed string value name of the reader's key under
    // HKEY_CURRENT_USER; empty when it is missing or cannot be read.
    static std::string ReadParlatrixValue(const std::string& name);
    // Appends text to the debug log while the reader's folder is known.
    void Log(const std::string& text);

    void VoiceComboBoxChange();
    void HighlightCurrentWord1Click();
    void PopupMenu2Popup();

    // The controls, named as the user sees them.
    plat::forms::ImageList ImageList1;
    plat::forms::CoolBar CoolBar1;
    plat::forms::ToolBar ToolBar1;
    plat::forms::ToolButton* SpeakButton = nullptr;
    plat::forms::ToolButton* StopButton = nullptr;
    plat::forms::ToolButton* AddArticleButton = nullptr;
    plat::forms::ToolButton* ZoomInButton = nullptr;
    plat::forms::ToolButton* ZoomOutButton = nullptr;
    plat::forms::ToolButton* OptionsButton = nullptr;
    plat::forms::ComboBox* VoiceComboBox = nullptr;

    plat::forms::PopupMenu PopupMenu1{"PopupMenu1"};
    plat::forms::MenuItem* mnuParlatrixOptions = nullptr;
    plat::forms::MenuItem* mnuVoicesOptions = nullptr;
    plat::forms::MenuItem* mnuShowPXWindow = nullptr;
    plat::forms::MenuItem* HighlightCurrentWord1 = nullptr;
    plat::forms::MenuItem* mnuAbout = nullptr;

    plat::forms::PopupMenu PopupMenu2{"PopupMenu2"};
    plat::forms::MenuItem* SpeakOption0 = nullptr;
    plat::forms::MenuItem* SpeakOption1 = nullptr;
    plat::forms::MenuItem* SpeakOption2 = nullptr;

    // The form's state.
    uint8_t Connected = 0;
    plat::com::Ptr<plat::html::IHTMLTxtRange> LastRange;  // of the last command
    std::u16string LastText;                              // the text last sent
    bool LastTextAllAnsi = false;
    std::unique_ptr<addin::TIEClientBandRegClass> Settings;
    std::string ApplicationDir;
    plat::com::Ptr<plat::html::IWebBrowser2> Browser;  // handed by the band object

private:
    void buildToolBar();
    void buildMenus();
    void createSettings();
    void openLogInReaderFolder();
    // The type of the page's selection ("Text", "None", ...); empty when
    // there is no page or it cannot be asked.
    std::string selectionType() const;
    // Runs an event handler: an exception is logged with the handler's name
    // and shown in a box.
    template <class Step>
    void guarded(const char* handler, Step step);
};

}  // namespace ie
