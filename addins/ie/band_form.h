// The band's window: a tool bar with Speak, Stop, Add Article, zoom and
// options buttons and a voice box, the options and speak menus, the band's
// settings and its debug log. It runs on the browser's user-interface
// thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "addin/base_registry.h"
#include "addin/exception.h"
#include "parlatrix_intf.h"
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

// The reader is busy with another text.
class EServerBusy : public addin::Exception {
public:
    EServerBusy() : Exception("Parlatrix is currently busy.  Wait and try again.") {}
};

// The page offers no text to read (no page shown, or a page without a
// body); the exception carries the reason, the user sees
// kPageNotSupportedMessage.
class EPageNotSupported : public addin::Exception {
public:
    using Exception::Exception;
};
extern const char* const kPageNotSupportedMessage;

// True when every character of Text is at most U+00FF or lies in the general
// punctuation block (U+2000 to U+20FF), which the reader reads in 8-bit
// text.
bool StringIsAllAnsi(const std::u16string& Text);

class TBandForm : public plat::forms::Form {
public:
    // A step that runs once the reader is initialised.
    using Command = std::function<void()>;
    // A command: its click handler and step, what each logs and shows of an
    // exception (a log prefix, a box prefix) and the step.
    struct CommandSteps {
        const char* handler;
        const char* step;
        const char* stepLogPrefix;
        const char* stepBoxPrefix;
        const char* handlerLogPrefix;
        const char* handlerBoxPrefix;
        void (TBandForm::*run)();
    };

    // Builds the controls and menus as a child window of parent, then runs
    // FormCreate.
    explicit TBandForm(plat::WindowHandle parent);
    ~TBandForm() override;

    // Clears the state, loads the settings, shows the stored voice caption
    // and opens the debug log in the reader's folder.
    void FormCreate();
    // The close step: the settings go (they were saved at each change) and
    // a connected reader is let go.
    void PerformShutdown();
    // The trimmed string value name of the reader's key under
    // HKEY_CURRENT_USER; empty when it is missing or cannot be read.
    static std::string ReadParlatrixValue(const std::string& name);
    // Appends text to the debug log while the reader's folder is known.
    void Log(const std::string& text);

    void VoiceComboBoxChange();
    void HighlightCurrentWord1Click();
    void PopupMenu2Popup();

    // ---- the reader connection ----
    // Connects to the running reader; without one, MustRun raises
    // EServerNotActive and otherwise the reader is started.
    void ConnectServer(bool MustRun);
    // Connects (starting the reader when none runs) and runs command once
    // the reader is initialised: at once, on the reader's event 1, or when
    // the started reader posts WM_PX_SERVERINITIALIZED.
    void ConnectAndRun(const Command& command);
    void PXServerConnect(bool MustRun, const Command& command);
    // WM_PX_SERVERINITIALIZED from the reader the band started: the pending
    // command runs.
    void ServerInitializedMessage();
    // The first step of every command on a ready reader: the band
    // introduces itself and fills the voice box while it shows the
    // placeholder caption.
    void ParlatrixServerInitialized();
    // Lets the reader of a command go; errors are swallowed.
    void PXServerDisconnect();
    // Fills the voice box with the reader's voices and selects Previous,
    // else the reader's default voice, else the first; an empty list leaves
    // the box as it was.
    void LoadVoiceComboBox(const std::string& Previous);

    // ---- the commands: each click handler runs its step on a ready reader ----
    void SpeakButtonClick();
    void AddArticleButtonClick();
    void mnuShowPXWindowClick();
    void mnuAboutClick();
    void mnuParlatrixOptionsClick();
    void mnuVoicesOptionsClick();
    void VoiceComboBoxDropDown();
    void DoSpeak();
    void DoAddArticle();
    void DoShowPXWindow();
    void DoAboutPX();
    void DoPXOptions();
    void DoVoiceOptions();
    void DoVoiceComboBoxDropDown();
    // ---- the page ----
    // The inner text of the first element whose tag name is Tag (ignoring
    // case); empty when there is none.
    std::u16string GetTagValue(const std::string& Tag);
    // WM_PX_WORDPOSITION: selects and shows the word spoken at a 0-based
    // offset (WParam) of the text last sent, of LParam characters or, with
    // LParam 0, up to the next blank or punctuation.
    void WordPositionHandler(uintptr_t WParam, intptr_t LParam);
    // WM_PX_SERVERIDLE: the reading has ended, the highlight goes.
    void ServerIdleMessage();
    // The page's text one size larger or smaller, within the browser's
    // sizes.
    void ZoomInButtonClick();
    void ZoomOutButtonClick();

    // These need a running reader and stay quiet without one.
    void StopButtonClick();
    void OptionsButtonClick();
    // The user chooses a speak option (by its index), then speaks.
    void SpeakOptionClick(int32_t index);

    // The controls, under the names the form's resources give them.
    plat::forms::ImageList ImageList1;  // the tool bar's button images
    plat::forms::CoolBar CoolBar1;
    plat::forms::ToolBar ToolBar1;
    plat::forms::ToolButton* SpeakButton = nullptr;
    plat::forms::ToolButton* StopButton = nullptr;
    plat::forms::ToolButton* AddArticleButton = nullptr;
    plat::forms::ToolButton* ZoomInButton = nullptr;
    plat::forms::ToolButton* ZoomOutButton = nullptr;
    plat::forms::ToolButton* OptionsButton = nullptr;
    plat::forms::ComboBox* VoiceComboBox = nullptr;

    plat::forms::PopupMenu PopupMenu1{"PopupMenu1"};  // the options menu that OptionsButton opens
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
    std::unique_ptr<TParlatrixIntf> ParlatrixIntf1;    // of the connection under way

private:
    void buildToolBar();
    void buildMenus();
    void createSettings();
    void openLogInReaderFolder();
    void wireCommands();
    // Starts the reader with this form's window to tell when it is ready.
    void startReader();
    // The wrapper of the connection under way; EServerNotActive without one.
    TParlatrixIntf& wrapper() const;
    // The click handler's frame of a command, and the frame of its step.
    void runCommand(const CommandSteps& command);
    void runStep(const CommandSteps& command, const Command& action);
    void fillVoiceBox(const std::vector<std::u16string>& voices, const std::string& previous,
                      const std::string& defaultVoice);
    // The type of the page's selection ("Text", "None", ...); empty when
    // there is no page or it cannot be asked.
    std::string selectionType() const;
    int32_t speakOptionIndex() const;

    // ---- the page (band_page.cpp) ----
    void wirePageCommands();
    // The actions of DoSpeak and DoAddArticle on the connected reader.
    void speakPage();
    void addArticleFromPage();
    // The document the browser shows; null when it shows no page.
    plat::com::Ptr<plat::html::IHTMLDocument2> page() const;
    // The range of the page's text selection (its type logged); null
    // without a page or a text selection.
    plat::com::Ptr<plat::html::IHTMLTxtRange> selectionRange(plat::html::IHTMLDocument2* document);
    // A range over the body's text; EPageNotSupported (logged) when there
    // is none.
    plat::com::Ptr<plat::html::IHTMLTxtRange> bodyRange(plat::html::IHTMLDocument2* document);
    // Asks the reader to post its word positions and idle message here.
    void notifyThisWindow(addin::IParlatrixIntf& reader);
    void zoom(int32_t step, const char* failurePrefix);
    // Runs an event handler: an exception is logged with the handler's name
    // and shown in a box.
    template <class Step>
    void guarded(const char* handler, Step step);
};

}  // namespace ie
