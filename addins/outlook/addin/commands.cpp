#include "commands.h"
#include "addin/ole.h"
#include "html_filter.h"
#include "mail_selection.h"
#include "plat/codepage.h"
#include "plat/sink.h"
#include "plat/thread.h"
#include "reading_pane.h"

namespace outlook {

using namespace plat::com;
using namespace plat::office;
using addin::OleCheck;
using Client = addin::TPXOutlookClientClass;

namespace {

// The reader's panels open once it has started: a reader started for them is
// given this long before it is asked, then asked at every step.
constexpr uint32_t kReaderStartMs = 3000;
constexpr uint32_t kInitializedPollMs = 500;
// Stop fails with this while nothing is read; that is no error to the user.
constexpr const char* kStopNotEnabled = "Stop is not enabled";

// What one click works with: the reader's client, the explorer window the
// button is in, and the filter that serves this command.
struct Command {
    Client& client;
    IOutlookExplorer& explorer;
    THtmlFilter& filter;
};

bool opensPanel(const std::string& name) {
    return name == "PXOptionsButton" || name == "VFOptionsButton" || name == "AboutButton";
}

bool readerInitialized(Client& client) {
    VARIANT_BOOL initialized = VARIANT_FALSE;
    OleCheck(client.Intf->Initialized(&initialized));
    return initialized != VARIANT_FALSE;
}

// A panel asked of a reader that is still starting would not open, so the
// panels wait for it; there is no bound, as for connecting.
void connect(Client& client, const std::string& name) {
    if (!opensPanel(name)) {
        client.PXServerConnect(false);
        return;
    }
    const bool wasRunning = client.IsRunning();
    client.PXServerConnect(false);
    if (!wasRunning) plat::sleepMs(kReaderStartMs);
    while (!readerInitialized(client)) plat::sleepMs(kInitializedPollMs);
}

// An explorer whose bar could not be installed has no drop-down to fill.
void reloadVoices(Client& client, TAddinExplorer* explorer) {
    if (!explorer || !explorer->VoiceComboBox) return;
    int32_t count = 0;
    OleCheck(explorer->VoiceComboBox->get_ListCount(&count));
    if (count < 2) client.LoadVoiceComboBox(*explorer->VoiceComboBox);
}

void speak(const Command& c) {
    std::string text = GetReadingPaneSelection(c.explorer);
    if (text.empty()) {
        CheckSelection(c.explorer);
        AddinLog("before selection loop:");
        const int32_t count = SelectionCount(c.explorer);
        for (int32_t i = 1; i <= count; ++i) text += MailBodyText(*SelectedMail(c.explorer, i)).text;
    }
    if (!text.empty()) c.client.Speak(c.filter.Filter(text));
}

void stop(Client& client) {
    try {
        client.Stop();
    } catch (const std::exception& e) {
        AddinLog(std::string("Stop Exception: ") + e.what());
        if (std::string(e.what()) != kStopNotEnabled) throw;
    }
}

void addOneArticle(const Command& c) {
    Ptr<IOutlookMailItem> mail = SelectedMail(c.explorer, 1);
    std::string text = GetReadingPaneSelection(c.explorer);
    if (text.empty()) text = MailBodyText(*mail).text;
    c.client.AddArticle(c.filter.Filter(text), MailSubject(*mail), "");
}

// In article mode each mail becomes an article titled by its subject (a
// plain body goes as it is); otherwise all the bodies are one text.
void addSeveralArticles(const Command& c, int32_t count) {
    const int32_t mode = c.client.GetArticleMode();
    AddinLog("Mode is " + std::to_string(mode));
    AddinLog("Count is " + std::to_string(count));
    std::string joined;
    for (int32_t i = 1; i <= count; ++i) {
        Ptr<IOutlookMailItem> mail = SelectedMail(c.explorer, i);
        MailText body = MailBodyText(*mail);
        if (mode == 0) {
            joined += body.text;
            continue;
        }
        c.client.AddArticle(body.html ? c.filter.Filter(body.text) : body.text, MailSubject(*mail), "");
    }
    if (mode == 0) c.client.AddText(c.filter.Filter(joined));
}

void addArticle(const Command& c) {
    CheckSelection(c.explorer);
    const int32_t count = SelectionCount(c.explorer);
    if (count == 1) addOneArticle(c);
    else addSeveralArticles(c, count);
}

void run(const std::string& name, const Command& c) {
    if (name == "SpeakButton") speak(c);
    else if (name == "StopButton") stop(c.client);
    else if (name == "AddArticleButton") addArticle(c);
    else if (name == "PXOptionsButton") c.client.ShowOptions();
    else if (name == "VFOptionsButton") c.client.ShowVoicesAndFileOptions();
    else if (name == "AboutButton") c.client.ShowAbout();
}

Ptr<IOutlookExplorer> explorerOf(const TAddinOutlookButton& button) {
    Ptr<IOutlookExplorer> explorer = button.Owner ? button.Owner->Explorer() : nullptr;
    if (!explorer) throw addin::Exception("The button belongs to no Outlook window");
    return explorer;
}

}  // namespace

void CommandBarEvent(TAddinOutlookButton& button) {
    AddinLog("Entered CommandBarEvent");
    AddinLog("AddinButton Data: " + button.Name);
    Client* client = TPXOutlookAddin::Client();
    std::unique_ptr<THtmlFilter> filter = THtmlFilter::Create();
    try {
        if (!client) throw addin::Exception("The add-in is not connected to Outlook");
        connect(*client, button.Name);
        reloadVoices(*client, button.Owner);
        run(button.Name, Command{*client, *explorerOf(button), *filter});
    } catch (const std::exception& e) {
        AddinLog(e.what());
        plat::messageBox(kErrorBoxCaption, e.what());
    }
    filter.reset();
    if (client) client->PXServerDisconnect();
}

void ComboBoxClickEvent(Ptr<ICommandBarControl> comboBox) {
    try {
        Client* client = TPXOutlookAddin::Client();
        if (!client) throw addin::Exception("The add-in is not connected to Outlook");
        Ptr<ICommandBarComboBox> box;
        if (!comboBox || FAILED(comboBox.as(&box))) throw addin::Exception("The control is no drop-down");
        client->PXServerConnect(false);
        client->LoadVoiceComboBox(*box);
        client->PXServerDisconnect();
        std::u16string caption;
        OleCheck(box->get_Text(&caption));
        client->Settings->SetValue("CurrentVoiceCaption", plat::toAnsiCodePage(caption));
        client->Settings->Save();
    } catch (const std::exception& e) {
        AddinLog(std::string("ComboBoxClickEvent exception: ") + e.what());
    }
}

}  // namespace outlook
