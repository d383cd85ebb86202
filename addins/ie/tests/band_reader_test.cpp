// The band's commands with the reader application: connecting to a running
// reader or starting one through the launcher, running each command once the
// reader is ready, what the commands log and show when they fail, the voice
// box, and letting the reader go.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "addin/ole.h"
#include "addin/testing/fake_launcher.h"
#include "addin/testing/fake_reader.h"
#include "band_fixture.h"
#include "band_form.h"
#include "plat/shell.h"
#include "plat/thread.h"

namespace {

using addin::testing::FakeReader;
using addin::testing::FakeReaderLauncher;
using ie::TBandForm;

// Each test gets a fake reader, a launcher that starts that same reader, and a sleeper that
// records waits instead of sleeping. Tests drive the form directly, without the band object, and
// read the outcome from the reader's call list, the log lines and the message boxes the base
// fixture collects.
class BandReaderTest : public ietest::BandTest {
protected:
    // The sleeper keeps a pointer to this fixture. It is set in the constructor body, when the
    // members, sleeps among them, already exist.
    BandReaderTest() {
        plat::setSleeper([this](uint32_t ms) { sleeps.push_back(ms); });
    }
    // The sleeper is process-wide and writes into sleeps. Left in place, it would push into a
    // destroyed vector when a later test waits.
    ~BandReaderTest() override { plat::setSleeper(nullptr); }

    // The browser is assigned by hand because no band is there to fetch it from the site. The form
    // is not connected to a reader yet.
    std::unique_ptr<TBandForm> makeForm() {
        auto form = std::make_unique<TBandForm>(site->window());
        form->Browser = plat::com::Ptr<plat::html::IWebBrowser2>(&site->browser());
        return form;
    }
    // The form holds a connection to the running reader, as during a command.
    static void connect(TBandForm& form) {
        // Only the interface is made and connected. The form's Connected flag is not set here, so
        // a test that depends on it sets it itself.
        form.ParlatrixIntf1 = std::make_unique<ie::TParlatrixIntf>();
        form.ParlatrixIntf1->Connect();
    }
    // The log's lines from the first that equals first on.
    std::vector<std::string> logFrom(const std::string& first) const {
        // The match is on the whole line, and the first match counts. If no line equals first, the
        // result is empty, so callers index it with at(), which throws, or compare the whole
        // vector.
        std::vector<std::string> lines = logLines();
        auto at = std::find(lines.begin(), lines.end(), first);
        return {at, lines.end()};
    }
    // The window number ties the command line to one form, so the expected text has to be built
    // from the form that was clicked.
    static std::string arguments(const TBandForm& form) {
        return "-auto -handle=" + std::to_string(plat::windowNumber(form.handle()));
    }

    // The reader is declared before the launcher, which takes a reference to it. Members are built
    // in this order and destroyed in reverse, so the launcher does not outlive its reader.
    FakeReader reader;
    FakeReaderLauncher launcher{reader};
    std::vector<uint32_t> sleeps;
};

TEST_F(BandReaderTest, CommandWithoutAReaderStartsItAndRunsWhenItSaysItIsReady) {
    auto form = makeForm();
    // With no reader running, the click only launches one and leaves the command pending. The
    // command runs later, from the message loop.
    form->mnuAbout->click();
    // This is an ASSERT because the next line takes element 0, which must exist.
    ASSERT_EQ(launcher.requests().size(), 1u);
    const plat::ShellRequest& request = launcher.requests()[0];
    EXPECT_EQ(request.verb, "open");
    EXPECT_EQ(request.file, FakeReaderLauncher::kReaderPath);
    EXPECT_EQ(request.parameters, arguments(*form));
    EXPECT_EQ(request.show, plat::ShowCommand::Normal);
    EXPECT_EQ(reader.count("ShowAbout"), 0) << "the reader has not said it is ready yet";

    // Delivering the queued message runs the pending command, so the count goes from 0 to 1 here
    // and not during the click.
    TBandForm::processMessages();  // the reader's WM_PX_SERVERINITIALIZED
    EXPECT_EQ(reader.count("ShowAbout"), 1);
    EXPECT_TRUE(reader.panel(addin::kAboutTitle));
    // The placeholder caption asks for the voices first.
    EXPECT_EQ(reader.calls(),
              (std::vector<std::string>{"ClientCode(6601)", "DefaultVoice", "Voices", "ShowAbout", "ClientCode(-1)"}));
    // The order shows the path: launch, ready message, command, voice loading, release. No voices
    // or default voice were set on the fake, so the default is logged as empty and the box still
    // shows its caption at the exit line.
    EXPECT_EQ(logFrom("mnuAboutClick"),
              (std::vector<std::string>{
                  "mnuAboutClick", "Before ParlatrixIntf1.Connect", "creating new instance",
                  std::string("PX Path  : ") + FakeReaderLauncher::kReaderPath, "Arguments: " + arguments(*form),
                  "Received initialized message from server", "DoAboutPX", "Server Initialized", "LoadVoiceComboBox",
                  "Default Voice: ", "LoadVoiceComboBox exit: Parlatrix Voices", "PXServerDisconnect: Disconnecting"}));
    // The connection lasts for one command: afterwards both the flag and the interface are
    // cleared.
    EXPECT_EQ(form->Connected, 0);
    EXPECT_FALSE(form->ParlatrixIntf1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BandReaderTest, RunningReaderRunsTheCommandAtOnceOrOnItsEvent) {
    // With 0 the reader is ready at the first poll and the command runs inside the click. With 1
    // that poll fails, so the command stays pending until the reader's event.
    for (int polls : {0, 1}) {
        SCOPED_TRACE(polls);
        // The reader is shared by both rounds, so it is stopped and its calls are cleared.
        // Otherwise the counts below would add up across rounds.
        reader.goAway();
        reader.clearCalls();
        reader.initializeAfterPolls(polls);
        reader.start();
        auto form = makeForm();
        form->mnuParlatrixOptions->click();
        EXPECT_EQ(reader.count("ShowOptions"), polls == 0 ? 1 : 0);
        // In the round with 0 polls the command has already run. The event must not run it again,
        // so the count stays at 1.
        reader.initialize();  // event 1
        EXPECT_EQ(reader.count("ShowOptions"), 1);
        EXPECT_TRUE(launcher.requests().empty());
        EXPECT_EQ(form->Connected, 0);
        // One call on connecting and one on release make 2. A higher count would mean that waiting
        // for the event opened a second connection.
        EXPECT_EQ(reader.count("ClientCode"), 2) << "hello and good-bye";
    }
}

// A second click while the reader is not ready yet replaces the first: the
// command runs once when the reader is ready.
TEST_F(BandReaderTest, TwoClicksWhileTheReaderStartsRunTheCommandOnce) {
    // In the first round the click has to launch the reader; in the second it is already running
    // but not ready.
    for (bool launched : {true, false}) {
        SCOPED_TRACE(launched);
        reader.goAway();
        reader.clearCalls();
        reader.initializeAfterPolls(2);
        // The start counter runs on through both rounds, so the test compares the difference with
        // this value.
        const int starts = reader.starts();
        if (!launched) reader.start();
        auto form = makeForm();
        form->mnuVoicesOptions->click();
        form->mnuVoicesOptions->click();
        // The reader's event is raised and then queued messages are delivered. Whichever of the
        // two arrives, the command may run only once in total.
        reader.initialize();
        TBandForm::processMessages();
        EXPECT_EQ(reader.count("ShowVoicesAndFileOptions"), 1);
        // In the launched round the single start comes from the first click, so the second click
        // launched nothing. In the other round it is the explicit start above.
        EXPECT_EQ(reader.starts() - starts, 1);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(BandReaderTest, StopIsQuietWithoutAReaderOrWhileNothingIsRead) {
    // The three cases differ in where Stop ends: there is no reader to connect to, the reader
    // refuses because it is idle, or it really stops. None of them may show a box.
    struct Case {
        const char* name;
        bool running, busy;
        std::string lastLog;
    } cases[] = {
        {"no reader", false, false, "Stop Exception: Parlatrix server is not active"},
        {"idle reader", true, false, "PXServerDisconnect: Disconnecting"},
        {"reading", true, true, "PXServerDisconnect: Disconnecting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reader.goAway();
        reader.clearCalls();
        if (c.running) reader.start();
        reader.setBusy(c.busy);
        auto form = makeForm();
        form->StopButton->click();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(reader.running(), c.running) << "Stop starts no reader";
        // An idle reader still receives the call. It is the reader that refuses, not the form that
        // holds the call back.
        EXPECT_EQ(reader.count("Stop"), c.running ? 1 : 0);
        EXPECT_FALSE(reader.busy());
        EXPECT_EQ(logLines().back(), c.lastLog);
        std::vector<std::string> log = logLines();
        // The counts cover one case only: the idle case expects the "not enabled" line once, and
        // the reading case after it expects it zero times.
        EXPECT_EQ(std::count(log.begin(), log.end(), "After stop"), c.busy ? 1 : 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "Stop Exception: Stop is not enabled"),
                  c.running && !c.busy ? 1 : 0);
    }
    EXPECT_TRUE(launcher.requests().empty());
}

TEST_F(BandReaderTest, OptionsButtonNamesTheReaderWindowAndOpensItsMenuBelowTheForm) {
    // The caption offers the next action. Only a running reader with a visible window gives
    // "Hide"; a hidden window and a missing reader both give "Show".
    struct Case {
        bool running, hidden;
        std::string caption;
    } cases[] = {
        {false, false, "Show Parlatrix Window"},
        {true, true, "Show Parlatrix Window"},
        {true, false, "Hide Parlatrix Window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + (c.running ? " running" : ""));
        reader.goAway();
        if (c.running) reader.start();
        reader.setWindowHidden(c.hidden);
        auto form = makeForm();
        // An origin away from zero makes screen coordinates differ from form coordinates, so a
        // menu placed with the wrong kind would be noticed.
        form->origin = {100, 200};
        // A caption that no case expects proves that the button click writes it, even where the
        // result equals the text of the case before.
        form->mnuShowPXWindow->caption = "?";
        form->OptionsButton->click();
        EXPECT_EQ(form->mnuShowPXWindow->caption, c.caption);
        ASSERT_TRUE(form->PopupMenu1.shownAt);
        const plat::forms::Point button = form->OptionsButton->screenPosition();
        // The menu opens at the button's own x and 31 below its y. For a button at screen position
        // (110, 205) that would be (110, 236).
        EXPECT_EQ(*form->PopupMenu1.shownAt, (plat::forms::Point{button.x, button.y + 31}));
        EXPECT_EQ(reader.running(), c.running);
        // Asking for the window's state must not leave a connection open behind the menu.
        EXPECT_EQ(form->Connected, 0);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(launcher.requests().empty());
}

TEST_F(BandReaderTest, ShowWindowEntryTogglesTheReaderWindowAndItsCaption) {
    reader.start();
    reader.setWindowHidden(true);
    auto form = makeForm();
    // The caption changes together with the window: once the window is visible the entry offers to
    // hide it, and the second click reverses both.
    form->mnuShowPXWindow->click();
    EXPECT_FALSE(reader.windowHidden());
    EXPECT_EQ(form->mnuShowPXWindow->caption, "Hide Parlatrix Window");
    form->mnuShowPXWindow->click();
    EXPECT_TRUE(reader.windowHidden());
    EXPECT_EQ(form->mnuShowPXWindow->caption, "Show Parlatrix Window");
}

TEST_F(BandReaderTest, FirstCommandFillsThePlaceholderVoiceBoxAndStoresTheVoice) {
    reader.setVoices({u"Jorge", u"Carmen"});
    reader.setDefaultVoice(u"Carmen");
    reader.start();
    auto form = makeForm();
    ASSERT_EQ(form->VoiceComboBox->text(), "Parlatrix Voices");
    // The command itself has nothing to do with voices. The box is filled on the way because it
    // still shows the placeholder caption.
    form->mnuAbout->click();
    EXPECT_EQ(form->VoiceComboBox->items, (std::vector<std::string>{"Jorge", "Carmen"}));
    // Carmen is second in the list, so it is the default voice that decides here and not the
    // position.
    EXPECT_EQ(form->VoiceComboBox->text(), "Carmen");
    EXPECT_EQ(storedSetting(ie::kCurrentVoiceCaption), "Carmen");
    form->mnuAbout->click();
    EXPECT_EQ(reader.count("Voices"), 1) << "a chosen voice is not asked for again";
}

TEST_F(BandReaderTest, LoadVoiceComboBoxSelectsThePreviousElseTheDefaultElseTheFirst) {
    // A match on the previous voice wins, then one on the default, then index 0. With duplicate
    // names the last match is selected: Jorge in {Jorge, Carmen, Jorge} gives 2. "Nadie" with
    // default "Otro" matches nothing and gives 0.
    struct Case {
        std::string previous;
        std::u16string defaultVoice;
        std::vector<std::u16string> voices;
        std::vector<std::string> items;
        int32_t selected;
    } cases[] = {
        {"Carmen", u"Jorge", {u"Jorge", u"Carmen"}, {"Jorge", "Carmen"}, 1},
        {"Nadie", u"Carmen", {u"Jorge", u"Carmen"}, {"Jorge", "Carmen"}, 1},
        {"Nadie", u"Otro", {u"Jorge", u"Carmen"}, {"Jorge", "Carmen"}, 0},
        {"carmen", u"", {u"Jorge", u"Carmen"}, {"Jorge", "Carmen"}, 0},  // case-sensitive
        {"Jorge", u"", {u"Jorge", u"Carmen", u"Jorge"}, {"Jorge", "Carmen", "Jorge"}, 2},
        {"Nadie", u"Carmen", {u"Carmen", u"Jorge", u"Carmen"}, {"Carmen", "Jorge", "Carmen"}, 2},
        {"Parlatrix Voices", u"Jorge", {}, {"Parlatrix Voices"}, 0},  // no voices: the caption stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        reader.goAway();
        reader.setVoices(c.voices);
        reader.setDefaultVoice(c.defaultVoice);
        reader.start();
        auto form = makeForm();
        // LoadVoiceComboBox is called directly here, so the connection a command would have opened
        // must be made first.
        connect(*form);
        form->LoadVoiceComboBox(c.previous);
        EXPECT_EQ(form->VoiceComboBox->items, c.items);
        EXPECT_EQ(form->VoiceComboBox->itemIndex, c.selected);
        // The box is changed inside a single update batch, even when the reader offers no voices.
        EXPECT_EQ(form->VoiceComboBox->batches(), 1);
        EXPECT_EQ(logLines().back(), "LoadVoiceComboBox exit: " + form->VoiceComboBox->text());
    }
}

TEST_F(BandReaderTest, LoadVoiceComboBoxLogsAndPassesOnAFailure) {
    reader.start();
    auto form = makeForm();
    connect(*form);
    // Leaving after the connection is made keeps the form's interface in place, so the failure
    // comes from the next call on it and not from connecting.
    reader.goAway();
    EXPECT_THROW(form->LoadVoiceComboBox("Jorge"), addin::EOleException);
    EXPECT_EQ(logLines().back(), "LoadVoiceComboBox Exception: The object invoked has disconnected from its clients.");
    // A failure must not leave the box in the middle of an update, and its old entry must survive.
    EXPECT_FALSE(form->VoiceComboBox->updating());
    EXPECT_EQ(form->VoiceComboBox->items, std::vector<std::string>{"Parlatrix Voices"});
}

// A step fails on a reader that has gone away; a click handler fails when
// the reader cannot be started.
TEST_F(BandReaderTest, CommandsLogAndShowTheirFailures) {
    const std::string lost = "The object invoked has disconnected from its clients.";
    const std::string notStarted = "Parlatrix could not be started: /elsewhere/Parlatrix.exe";
    using Click = void (*)(TBandForm&);
    // Each row pairs a control with the step it leads to, since the two report failures
    // separately. The strings are prefixes to the error text; an empty one means that the bare
    // error text is expected.
    struct Case {
        Click click;
        void (TBandForm::*step)();
        std::string stepLog, stepBox, handlerLog, handlerBox;
    } cases[] = {
        {[](TBandForm& f) { f.SpeakButton->click(); }, &TBandForm::DoSpeak,
         "DoSpeak Exception: ", "Speak Exception: ", "Speak Exception: ", "Speak Exception: "},
        {[](TBandForm& f) { f.AddArticleButton->click(); }, &TBandForm::DoAddArticle,
         "Add Article Exception: ", "Add Article Exception: ", "Add Article Exception: ", "Add Article Exception: "},
        {[](TBandForm& f) { f.mnuShowPXWindow->click(); }, &TBandForm::DoShowPXWindow,
         "mnuShowPXWindowClick Exception: ", "", "mnuShowPXWindowClick Exception: ", ""},
        {[](TBandForm& f) { f.mnuAbout->click(); }, &TBandForm::DoAboutPX, "DoAboutPX Exception: ", "",
         "mnuAboutClick Exception: ", ""},
        {[](TBandForm& f) { f.mnuParlatrixOptions->click(); }, &TBandForm::DoPXOptions,
         "mnuParlatrixOptionsClick Exception: ", "", "mnuParlatrixOptionsClick Exception: ", ""},
        {[](TBandForm& f) { f.mnuVoicesOptions->click(); }, &TBandForm::DoVoiceOptions, "", "",
         "mnuVoicesOptionsClick Exception: ", ""},
        {[](TBandForm& f) { f.VoiceComboBox->userDropDown(); }, &TBandForm::DoVoiceComboBoxDropDown,
         "VoiceComboBox Exception: ", "VoiceComboBox Exception: ", "VoiceComboBoxDropDown Exception: ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handlerLog);
        // Both halves of a round compare the complete list of boxes, so it is emptied before each.
        boxes.clear();
        reader.start();
        auto form = makeForm();
        connect(*form);
        reader.goAway();
        (form.get()->*c.step)();
        // The failure has to be the line right after "Server Initialized". If that line were
        // missing, at(1) would throw instead of reading past the end.
        EXPECT_EQ(logFrom("Server Initialized").at(1), c.stepLog + lost);
        EXPECT_EQ(boxes, std::vector<std::string>{c.stepBox + lost});
        // A failed step releases the connection just as a successful one does.
        EXPECT_EQ(form->Connected, 0);
        EXPECT_FALSE(form->ParlatrixIntf1);

        boxes.clear();
        // The launcher finds the reader through this key. Pointing it elsewhere makes the start
        // fail, and the error text quotes this path.
        plat::reg::setString(plat::reg::Root::ClassesRoot, addin::ParlatrixLocalServerKey(), "",
                             "/elsewhere/Parlatrix.exe");
        c.click(*form);
        EXPECT_EQ(logLines().back(), c.handlerLog + notStarted);
        EXPECT_EQ(boxes, std::vector<std::string>{c.handlerBox + notStarted});
        EXPECT_FALSE(form->ParlatrixIntf1) << "the dropped command cannot run later";
        // The reader's usual path is put back, so the changed one applies only to the click above.
        plat::reg::setString(plat::reg::Root::ClassesRoot, addin::ParlatrixLocalServerKey(), "",
                             FakeReaderLauncher::kReaderPath);
    }
}

TEST_F(BandReaderTest, SpeakOptionIsStoredWhileAllOptionsAreOfferedThenSpeaks) {
    // With a text selection, entry 1 is stored as "1". With selection type "None", clicking entry
    // 2 still expects "0", so that choice is not stored.
    struct Case {
        std::u16string selection;
        int clicked;
        std::string stored;
    } cases[] = {{u"Text", 1, "1"}, {u"None", 2, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        // Each case has its own registry, so an option stored by one cannot show up in the next.
        // The application directory is therefore written again, before the form is made. The form
        // is declared later and so is destroyed before the registry.
        testsupport::TempRegistry fresh;
        setParlatrixValue(addin::kApplicationDirValue, dir.path());
        reader.start();
        site->browser().document().setSelection(c.selection, {0, 0});
        auto form = makeForm();
        // Dropping the menu down comes before the click because that is when the entries are
        // matched to the page's selection.
        form->SpeakButton->dropDown();
        form->PopupMenu2.items[c.clicked]->click();
        EXPECT_EQ(storedSetting(ie::kSpeakOptionIndex), c.stored);
        const std::vector<std::string> speak = logFrom("SpeakButtonClick");
        // Choosing an entry goes on into the speak button's own click handler, and the log must
        // show that it reached the speaking step.
        EXPECT_NE(std::find(speak.begin(), speak.end(), "DoSpeak"), speak.end());
    }
}

TEST_F(BandReaderTest, ConnectingWithoutACommandWaitsForTheReaderAsLongAsItTakes) {
    reader.initializeAfterPolls(4);
    reader.start();
    auto form = makeForm();
    form->ConnectServer(false);
    // A reader set to be ready after four polls costs three pauses of 250 ms. The sleeper only
    // records them, so the test itself does not wait.
    EXPECT_EQ(sleeps, (std::vector<uint32_t>(3, 250)));
    EXPECT_EQ(logLines().back(), "Exit PXServerConnect");
}

TEST_F(BandReaderTest, ShutdownLetsAConnectedReaderGo) {
    reader.start();
    auto form = makeForm();
    connect(*form);
    // The flag is set by hand because connect() leaves it alone.
    form->Connected = 1;
    form->PerformShutdown();
    // The release call must be the last thing the reader hears, and the form must drop its
    // interface too.
    EXPECT_EQ(reader.calls().back(), "ClientCode(-1)");
    EXPECT_FALSE(form->ParlatrixIntf1);
    EXPECT_EQ(form->Connected, 0);
    EXPECT_EQ(logLines().back(), "PXServerDisconnect: Disconnecting");
}

}  // namespace
