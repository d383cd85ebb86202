// The reader client against the stand-in reader: connecting, starting,
// reconnecting, disconnecting, the panels, the work handed over and the voice
// drop-down, with the debug log's lines.
#include <gtest/gtest.h>
#include "addin/px_outlook_client.h"
#include "addin/testing/fake_reader.h"
#include "addin_fixture.h"
#include "plat/codepage.h"
#include "plat/registry.h"
#include "plat/testing/fake_combo_box.h"

namespace px_client_reader_test {
using namespace addin;
using addin::testing::FakeReader;

namespace {

using Lines = std::vector<std::string>;

// Text of the error that a call on a vanished reader raises. The expected log lines below append
// it to the client's own prefixes, so it must match the thrown message exactly.
const char* const kDisconnected = "The object invoked has disconnected from its clients.";

// Runs a client against the fake reader held in the fixture. Waits are recorded in sleeps instead
// of being slept, so tests with thousands of polls finish at once. Clients are locals of the test
// bodies and are therefore destroyed before the fake they talk to.
class ReaderClientTest : public addintest::AddinTest {
protected:
    ReaderClientTest() {
        plat::setSleeper([this](uint32_t ms) { sleeps.push_back(ms); });
    }
    // The installed sleeper captures this, so it has to be taken out before the fixture's members
    // go. A destructor's body runs before its members are destroyed, which gives that order.
    ~ReaderClientTest() override { plat::setSleeper(nullptr); }

    // ASSERT_ macros need a function returning void and leave only that function, so after a
    // failed registry write the calling test still carries on.
    void setApplicationDir() {
        ASSERT_EQ(plat::reg::createKey(plat::reg::Root::CurrentUser, kParlatrixKey), plat::reg::Status::Ok);
        ASSERT_EQ(plat::reg::setString(plat::reg::Root::CurrentUser, kParlatrixKey, kApplicationDirValue, dir.path()),
                  plat::reg::Status::Ok);
    }
    // A client with its log in the test's folder; the log's lines are
    // counted from here on.
    std::unique_ptr<TPXOutlookClientClass> create() {
        // The folder must be in the registry before the client is created, because creation
        // already rotates the log and writes the first lines about the settings. markLog() then
        // skips those lines, so logged() starts with what the test itself causes.
        setApplicationDir();
        auto client = TPXClientClass::Create<TPXOutlookClientClass>("Parlatrix\\OutlookPlugin", "PXForOutlook.dll");
        markLog();
        return client;
    }
    void markLog() { logMark_ = log().size(); }
    // The messages logged since the mark, without their time.
    Lines logged() const {
        // Cuts the text after the mark into records. The prefix is 22 characters long, so for
        // "07/03/2026 09:05:04 - Initialized" starting at 0 the CRLF is found at 33, the message
        // is the 11 characters from 22 on, and the next record starts at 35.
        Lines lines;
        const std::string text = log().substr(logMark_);
        const std::string prefix = "07/03/2026 09:05:04 - ";
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            // An EXPECT_ and not an ASSERT_, since a function that returns a value cannot use the
            // fatal macros. The whole text is printed because one odd record usually needs its
            // neighbours to be understood.
            EXPECT_EQ(text.compare(at, prefix.size(), prefix), 0) << text;
            lines.push_back(text.substr(at + prefix.size(), end - at - prefix.size()));
            at = end + 2;
        }
        return lines;
    }

    FakeReader fake;
    // The requested waits in milliseconds, in call order; its size is the number of waits.
    std::vector<uint32_t> sleeps;

private:
    // Length of the log at the last markLog(). At 0, logged() would return the whole log,
    // including the lines written while the client was created.
    size_t logMark_ = 0;
};

TEST_F(ReaderClientTest, ConnectsToTheRunningReader) {
    fake.start();
    auto client = create();
    int connected = 0;
    client->PXServerConnect(false, [&](void* sender) {
        // The connect callback is called with a null sender, so handlers passed here must not use
        // it.
        EXPECT_EQ(sender, nullptr);
        ++connected;
    });

    EXPECT_EQ(connected, 1);
    EXPECT_EQ(client->Connected, 1);
    EXPECT_EQ(client->Intf, fake.server());
    // The one start is the test's own fake.start(); the client attached to that reader and started
    // none.
    EXPECT_EQ(fake.starts(), 1);
    EXPECT_TRUE(sleeps.empty());
    // The reader is asked twice whether it is initialised before the client announces itself with
    // its code.
    EXPECT_EQ(fake.calls(), (Lines{"Initialized", "Initialized", "ClientCode(6601)"}));
    EXPECT_EQ(logged(), (Lines{"Entered PXServerConnect", "Before ParlatrixIntf1.Connect", "found running instance",
                               "After ParlatrixIntf1.Connect", "Server already initialized",
                               "Starting Client INitialization", "Base Client Initialization",
                               "Outlook Client Initialization", "Initialized", "Exit PXServerConnect"}));

    // Connected already: the connection is tested and kept.
    fake.clearCalls();
    markLog();
    client->PXServerConnect(true, [&](void*) { ++connected; });
    EXPECT_EQ(connected, 2);
    // On a kept connection one Initialized call serves as the test, and the client code is sent
    // again. The callback runs here too, which is why the count above reaches 2.
    EXPECT_EQ(fake.calls(), (Lines{"Initialized", "ClientCode(6601)"}));
    EXPECT_EQ(logged(), (Lines{"Entered PXServerConnect", "Testing Connection", "Already connected"}));
}

TEST_F(ReaderClientTest, StartsAReaderAndPollsUntilItIsInitialised) {
    fake.initializeAfterPolls(3);
    auto client = create();
    // Creating a client neither starts nor attaches to a reader; only the connect below does.
    EXPECT_FALSE(client->IsRunning());
    client->PXServerConnect(false);

    EXPECT_TRUE(client->IsRunning());
    EXPECT_EQ(fake.starts(), 1);
    // One wait of 250 ms for each of the three polls, 750 ms in all if they were really slept.
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{250, 250, 250}));
    EXPECT_EQ(client->Connected, 1);
    // The reader's event came during the last poll and initialised the client.
    EXPECT_EQ(logged(), (Lines{"Entered PXServerConnect", "Before ParlatrixIntf1.Connect", "creating new instance",
                               "After ParlatrixIntf1.Connect", "Starting Client INitialization",
                               "Base Client Initialization", "Outlook Client Initialization", "Initialized",
                               "Server already initialized", "Exit PXServerConnect"}));
}

// Pins that the polling has no upper limit. At the 250 ms a wait seen in the previous test, 5000
// waits would take 1250 seconds, so this test depends on the recording sleeper.
TEST_F(ReaderClientTest, WaitsWithoutABoundForAReaderThatStaysUninitialised) {
    fake.initializeAfterPolls(5000);
    auto client = create();
    client->PXServerConnect(false);
    EXPECT_EQ(sleeps.size(), 5000u);
    EXPECT_EQ(client->Connected, 1);
}

// A second connect finds the held reader dead, drops it and starts another within the same call.
// The caller sees no exception, only the log tells of the loss.
TEST_F(ReaderClientTest, ReconnectsAfterTheReaderWentAway) {
    auto client = create();
    client->PXServerConnect(false);
    fake.goAway();
    markLog();
    client->PXServerConnect(false);

    // One start for the first connect and one for the reconnect.
    EXPECT_EQ(fake.starts(), 2);
    EXPECT_EQ(client->Connected, 1);
    EXPECT_EQ(client->Intf, fake.server());
    // The order shows the recovery path: the connection test fails, the disconnect fails as well
    // because it also talks to the dead reader, and that second failure is only logged. If it were
    // passed on, the steps from "Before ParlatrixIntf1.Connect" on would not be reached.
    const Lines expected{"Entered PXServerConnect",
                         "Testing Connection",
                         std::string("Detected connection lost: ") + kDisconnected,
                         "Attempting to reconnect",
                         "PXServerDisconnect",
                         std::string("Disconnect Exception: ") + kDisconnected,
                         "Before ParlatrixIntf1.Connect",
                         "creating new instance",
                         "After ParlatrixIntf1.Connect",
                         "Server already initialized",
                         "Starting Client INitialization",
                         "Base Client Initialization",
                         "Outlook Client Initialization",
                         "Initialized",
                         "Exit PXServerConnect"};
    EXPECT_EQ(logged(), expected);
}

TEST_F(ReaderClientTest, AClientListensToTheReaderWhileItLivesAndOnlyToTheReaderItHolds) {
    auto client = create();
    client->PXServerConnect(false);
    EXPECT_EQ(fake.eventSinks(), 1u);
    client->PXServerConnect(false);
    // A repeated connect must not register a second sink, or each reader event would reach the
    // client twice.
    EXPECT_EQ(fake.eventSinks(), 1u);
    client.reset();
    // Destroying the client removes its sink even without a PXServerDisconnect call, so the reader
    // is not left with a sink that points to a dead client.
    EXPECT_EQ(fake.eventSinks(), 0u);
}

TEST_F(ReaderClientTest, MustRunWithNoReaderRunningRaises) {
    auto client = create();
    // True means that the reader must already be running. The client then raises instead of
    // starting one, and the checks below show that it holds no interface afterwards.
    EXPECT_THROW(client->PXServerConnect(true), EServerNotActive);
    EXPECT_EQ(fake.starts(), 0);
    EXPECT_FALSE(client->Intf);
    EXPECT_EQ(client->Connected, 0);
}

TEST_F(ReaderClientTest, DisconnectingLetsAnInitialisedReaderGoAndKeepsAnUninitialisedOne) {
    auto client = create();
    client->PXServerConnect(false);
    fake.clearCalls();
    client->PXServerDisconnect();
    EXPECT_FALSE(client->Intf);
    EXPECT_EQ(client->Connected, 0);
    EXPECT_EQ(fake.eventSinks(), 0u);
    // Disconnecting first asks whether the reader is initialised. Only after a yes does it send
    // the code -1 and release the interface and the event sink.
    EXPECT_EQ(fake.calls(), (Lines{"Initialized", "ClientCode(-1)"}));

    fake.goAway();
    fake.initializeAfterPolls(10);
    fake.start();
    // The interface is assigned by hand because PXServerConnect would poll until the reader is
    // initialised, and the case needs one that is not.
    client->Intf = fake.server();
    fake.clearCalls();
    client->PXServerDisconnect();
    EXPECT_EQ(client->Intf, fake.server());
    // With the answer no, the client code -1 is not sent and the interface stays held.
    EXPECT_EQ(fake.calls(), (Lines{"Initialized"}));

    // Nothing held: nothing to do.
    client->Intf.reset();
    client->PXServerDisconnect();
    // With no interface the method logs its entry line and returns, so that line is the last one
    // in the log.
    EXPECT_TRUE(logged().back() == "PXServerDisconnect");
}

TEST_F(ReaderClientTest, ThePendingCallbackRunsOnceTheReaderIsInitialisedAndStaysOnAFailure) {
    auto client = create();
    int pending = 0;
    client->PendingCallback = [&](void*) { ++pending; };
    client->PXServerConnect(false);
    // Connecting runs the pending callback once and then clears it, so a later initialisation does
    // not repeat it.
    EXPECT_EQ(pending, 1);
    EXPECT_FALSE(client->PendingCallback);

    client->PendingCallback = [&](void*) { ++pending; };
    client->Connected = 0;
    fake.goAway();
    markLog();
    // Calls the event handler directly, with an interface that is held but dead. The handler logs
    // the failure and does not let it out, and the callback is kept because it has not run.
    client->ParlatrixIntf1ServerInitialized();
    EXPECT_EQ(pending, 1);
    EXPECT_TRUE(client->PendingCallback);
    EXPECT_EQ(logged(), Lines{std::string("ParlatrixIntf1ServerInitialized Exception: ") + kDisconnected});
}

TEST_F(ReaderClientTest, HandsTextAndArticlesToTheConnectedReader) {
    auto client = create();
    // Speaking does not connect by itself. GetArticleMode, tested below, does.
    EXPECT_THROW(client->Speak("Hola"), EServerNotActive);
    client->PXServerConnect(false);
    fake.clearCalls();

    client->Settings->SetValue("CurrentVoiceCaption", std::string("Jorge"));
    client->Speak("Hola");
    client->SpeakWithVoice("Hola", "Parlatrix Voices");
    client->Stop();
    client->AddText("Uno");
    // The hex escape ends at the "t", which is no hex digit, so the title holds the single byte
    // 0xED followed by "tulo". The recorded call must show the same byte.
    client->AddArticle("Cuerpo", "T\xEDtulo", "");
    // Speak sends the caption from the settings, here Jorge. SpeakWithVoice with the placeholder
    // "Parlatrix Voices" sends an empty voice instead, even though Jorge is still set.
    EXPECT_EQ(fake.calls(), (Lines{"SpeakText(Hola, Jorge)", "SpeakText(Hola, )", "Stop", "AddText(Uno)",
                                   "AddArticle(Cuerpo, T\xEDtulo, )"}));

    fake.finishReading();
    // Caught by hand because both the message and the error code are checked. ADD_FAILURE covers
    // the case where nothing is thrown.
    try {
        client->Stop();
        ADD_FAILURE() << "Stop while idle passed";
    } catch (const EOleException& e) {
        EXPECT_STREQ(e.what(), "Stop is not enabled");
        EXPECT_EQ(e.ErrorCode, plat::com::E_FAIL);
    }
    fake.goAway();
    // Handing over work does not reconnect: the loss reaches the caller as an exception, unlike in
    // PXServerConnect.
    EXPECT_THROW(client->AddText("Dos"), EOleDisconnected);
}

TEST_F(ReaderClientTest, ArticleModeConnectsFirst) {
    fake.setArticleMode(1);
    auto client = create();
    EXPECT_EQ(client->GetArticleMode(), 1);
    EXPECT_EQ(fake.starts(), 1);
    EXPECT_EQ(client->Connected, 1);
}

// One panel as the tests need it: the client method that opens it, the window title under which
// the fake is searched, and the call name under which the fake counts. The pointer is to a member
// of the base class and is applied to the Outlook client.
struct Panel {
    void (TPXClientClass::*show)();
    const char* title;
    const char* call;
};
const Panel kPanels[] = {
    {&TPXClientClass::ShowOptions, kOptionsTitle, "ShowOptions"},
    {&TPXClientClass::ShowVoicesAndFileOptions, kVoicesAndFileOptionsTitle, "ShowVoicesAndFileOptions"},
    {&TPXClientClass::ShowAbout, kAboutTitle, "ShowAbout"},
};

TEST_F(ReaderClientTest, APanelWithoutARunningReaderStartsOneAndStaysClosed) {
    for (const Panel& p : kPanels) {
        // Each pass must begin without a reader, and the pass before has left one running.
        fake.goAway();
        auto client = create();
        ((*client).*p.show)();
        EXPECT_TRUE(fake.running()) << p.call;
        // The client starts and connects to a reader but does not forward the request, so the
        // panel has to be asked for a second time.
        EXPECT_EQ(fake.count(p.call), 0) << p.call;
        EXPECT_EQ(fake.panel(p.title), nullptr) << p.call;
        EXPECT_EQ(client->Connected, 1) << p.call;
    }
}

TEST_F(ReaderClientTest, APanelOfARunningReaderComesForwardRestoredWhenMinimised) {
    fake.start();
    // A window with a procedure that does nothing, used only to cover the panels so that coming
    // forward can be observed.
    plat::WindowHandle other = plat::windowCreate(
        [](plat::WindowHandle, uint32_t, uintptr_t, intptr_t, void*) -> intptr_t { return 0; }, nullptr);
    for (const Panel& p : kPanels) {
        auto client = create();
        ((*client).*p.show)();
        plat::WindowHandle panel = fake.panel(p.title);
        ASSERT_NE(panel, nullptr) << p.call;
        EXPECT_EQ(plat::windowOnTop(), panel) << p.call;

        // Opened again while minimised and hidden behind another window.
        plat::windowMinimise(panel);
        plat::windowBringToTop(other);
        ((*client).*p.show)();
        EXPECT_FALSE(plat::windowIsMinimised(panel)) << p.call;
        EXPECT_EQ(plat::windowOnTop(), panel) << p.call;

        // This time the panel is covered but not minimised, so bringing it forward must work
        // without a restore.
        plat::windowBringToTop(other);
        ((*client).*p.show)();
        EXPECT_EQ(plat::windowOnTop(), panel) << p.call;
        // Every one of the three requests goes to the reader, also while the panel is already
        // open.
        EXPECT_EQ(fake.count(p.call), 3) << p.call;
    }
    plat::windowDestroy(other);
}

// One selection case. The box's previous text wins if it is among the voices, then the reader's
// default voice, then the first entry. With default Pablo and the voices Carmen and Jorge, a
// previous text that is not listed leads to Carmen.
struct BoxCase {
    const char* name;
    std::u16string previous;  // the box's text before
    std::vector<std::u16string> voices;
    std::u16string defaultVoice;
    std::string selected;  // the entry the log names
    // False when the previous text was kept or the list is empty. The setting then stays as it
    // was.
    bool stored;           // the selection became CurrentVoiceCaption
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BoxCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class LoadVoiceComboBoxTest : public ReaderClientTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(LoadVoiceComboBoxTest, SelectsAndRemembersTheVoice) {
    const BoxCase& c = GetParam();
    fake.setVoices(c.voices, 1);
    fake.setDefaultVoice(c.defaultVoice);
    auto client = create();
    // A value that none of the cases selects, so an untouched setting can be told from a written
    // one.
    client->Settings->SetValue("CurrentVoiceCaption", std::string("Earlier"));
    client->PXServerConnect(false);
    auto box = plat::com::make<plat::testing::FakeComboBox>();
    box->setText(c.previous);
    markLog();

    client->LoadVoiceComboBox(*box);
    EXPECT_EQ(box->entries(), c.voices);
    // A selection that changed the voice replaces "Earlier"; otherwise "Earlier" must survive in
    // this client.
    EXPECT_EQ(textOf(client->Settings->GetValue("CurrentVoiceCaption")), c.stored ? c.selected : "Earlier");
    EXPECT_EQ(logged(), (Lines{"LoadVoiceComboBox", "Default Voice: " + plat::toAnsiCodePage(c.defaultVoice),
                               "LoadVoiceComboBox exit: " + c.selected}));
    // A second client loads its settings afresh, which shows what was saved. Where nothing was
    // stored it reads the default caption, so "Earlier" lived only in the first client.
    auto reloaded = TPXClientClass::Create<TPXOutlookClientClass>("Parlatrix\\OutlookPlugin", "PXForOutlook.dll");
    EXPECT_EQ(textOf(reloaded->Settings->GetValue("CurrentVoiceCaption")), c.stored ? c.selected : "Parlatrix Voices");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LoadVoiceComboBoxTest, ::testing::Values(
    BoxCase{"Previous", u"Jorge", {u"Carmen", u"Jorge"}, u"Carmen", "Jorge", false},
    BoxCase{"Default", u"Parlatrix Voices", {u"Carmen", u"Jorge"}, u"Jorge", "Jorge", true},
    BoxCase{"Neither", u"Parlatrix Voices", {u"Carmen", u"Jorge"}, u"Pablo", "Carmen", true},
    BoxCase{"EmptyList", u"Jorge", {}, u"Carmen", "", false}),
    [](const auto& c) { return std::string(c.param.name); });
// clang-format on

TEST_F(ReaderClientTest, LoadVoiceComboBoxLogsAndPassesOnAFailure) {
    fake.setDefaultVoice(u"Carmen");
    auto client = create();
    auto box = plat::com::make<plat::testing::FakeComboBox>();
    // Loading the box does not connect either; without an interface it raises.
    EXPECT_THROW(client->LoadVoiceComboBox(*box), EServerNotActive);
    client->PXServerConnect(false);
    fake.goAway();
    markLog();
    EXPECT_THROW(client->LoadVoiceComboBox(*box), EOleDisconnected);
    // The failure is logged and then thrown on, and the exit line is missing because the method is
    // left early.
    EXPECT_EQ(logged(), (Lines{"LoadVoiceComboBox", std::string("LoadVoiceComboBox Exception: ") + kDisconnected}));
}

TEST_F(ReaderClientTest, NothingIsLoggedWithoutAReaderFolder) {
    // Calls Create directly, because the fixture's create() would write the folder that this test
    // needs to be absent.
    auto client = TPXClientClass::Create<TPXOutlookClientClass>("Parlatrix\\OutlookPlugin", "PXForOutlook.dll");
    client->PXServerConnect(false);
    client->PXServerDisconnect();
    // Connecting and disconnecting work as usual when there is nowhere to log to.
    EXPECT_EQ(client->Connected, 0);
    EXPECT_EQ(log().find("PXServerConnect"), std::string::npos) << log();
    EXPECT_EQ(log().find("PXServerDisconnect"), std::string::npos) << log();
}

}  // namespace
}  // namespace px_client_reader_test
