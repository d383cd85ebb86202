// The add-in object against FakeOutlook: the bar of every explorer window,
// its placement, what closing and disconnecting leave behind.
#include "pxoutlook_addin.h"
#include <algorithm>
#include <gtest/gtest.h>
#include "outlook_addin_fixture.h"
#include "plat/codepage.h"

namespace outlooktest {
namespace {

using outlook::TPXOutlookAddin;

// Brings the fakes' UTF-16 strings into the narrow form of the literals and the log.
std::string text(const std::u16string& s) { return plat::toAnsiCodePage(s); }

// One control as "kind caption [group] [face N style N] tag".
std::string describe(const FakeControl& c) {
    // Whatever is neither button nor popup is reported as a dropdown.
    const char* kind = c.type() == kControlButton ? "button" : c.type() == kControlPopup ? "popup" : "dropdown";
    std::string out = std::string(kind) + " '" + text(c.caption()) + "'";
    if (c.beginGroup()) out += " group";
    // A negative face id means no face, and then the style is printed only if it is not 0. The
    // first Stop button gives "button 'Stop' face 2998 style 3 tag 'Stop_1001'", the first popup
    // "popup 'Options' group tag 'Options_1003'".
    if (c.faceId() >= 0) out += " face " + std::to_string(c.faceId()) + " style " + std::to_string(c.style());
    else if (c.style() != 0) out += " style " + std::to_string(c.style());
    // Only the exception is printed, so an expected line without "kept" also asserts that the
    // control is temporary.
    if (!c.temporary()) out += " kept";
    return out + " tag '" + text(c.tag()) + "'";
}

// Keeps the order of the collection, so one comparison checks number, order and properties of the
// controls.
std::vector<std::string> describe(const plat::testing::FakeControls& controls) {
    std::vector<std::string> out;
    for (const Ptr<FakeControl>& c : controls.items()) out.push_back(describe(*c));
    return out;
}

// tag("Stop", 1001) is "Stop_1001"; the drop-down's empty caption leaves just "_1007" in the first
// explorer.
std::string tag(const char* caption, int n) { return std::string(caption) + "_" + std::to_string(n); }

// Compares whole messages; logMessages has already cut off what stands before the " - ".
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(OutlookAddinTest, EveryExplorerGetsOneBarWithTheControlsInOrder) {
    Ptr<FakeExplorer> first = outlook->addExplorer();
    Ptr<FakeExplorer> second = outlook->addExplorer();
    ASSERT_EQ(connect(), S_OK);

    ASSERT_EQ(outlookAddin->Explorers().size(), 2u);
    // The numbers follow the order of creation: the popup takes n + 3, its three buttons n + 4 to
    // n + 6, and only then the drop-down n + 7. A control created earlier or later shifts every
    // tag after it.
    int n = kFirstTagNumber;
    for (const Ptr<FakeExplorer>& explorer : {first, second}) {
        std::vector<Ptr<FakeCommandBar>> bars = addinBars(*explorer);
        ASSERT_EQ(bars.size(), 1u);
        const FakeCommandBar& bar = *bars[0];
        EXPECT_TRUE(bar.temporary());
        EXPECT_EQ(bar.position(), 1);  // the Position setting's default
        EXPECT_TRUE(bar.visible());
        EXPECT_EQ(describe(bar.controls()),
                  (std::vector<std::string>{
                      "button 'Parlatrix Speak' face 156 style 3 tag '" + tag("Parlatrix Speak", n) + "'",
                      "button 'Stop' face 2998 style 3 tag '" + tag("Stop", n + 1) + "'",
                      "button 'Add Article' group face 583 style 3 tag '" + tag("Add Article", n + 2) + "'",
                      "popup 'Options' group tag '" + tag("Options", n + 3) + "'",
                      "dropdown '' group tag '" + tag("", n + 7) + "'",
                  }));
        // Index 3 is the Options popup. Its buttons sit in a collection of their own, so the bar
        // itself holds five controls and not eight.
        const FakeControl& popup = *bar.controls().items()[3];
        ASSERT_NE(popup.popupControls(), nullptr);
        EXPECT_EQ(describe(*popup.popupControls()),
                  (std::vector<std::string>{
                      "button 'Parlatrix Options' tag '" + tag("Parlatrix Options", n + 4) + "'",
                      "button 'Voices and File Options' tag '" + tag("Voices and File Options", n + 5) + "'",
                      "button 'About' tag '" + tag("About", n + 6) + "'",
                  }));
        // Eight controls took one number each: the first explorer has 1000 to 1007, the second
        // starts at 1008.
        n += 8;
    }
    // all_of also holds for an empty list, but the tags compared above already show that numbers
    // were drawn.
    EXPECT_TRUE(std::all_of(bounds.begin(), bounds.end(), [](int32_t b) { return b == 2147483647; }));

    // The explorer objects know their buttons by name, and their bar.
    const outlook::TAddinExplorer& object = *outlookAddin->Explorers()[0];
    // Controls is a flat list in order of creation: the popup's three buttons stand beside it,
    // ahead of the drop-down.
    std::vector<std::string> names;
    for (const auto& button : object.Controls) {
        names.push_back(button->Name);
        EXPECT_EQ(button->Owner, &object);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SpeakButton", "StopButton", "AddArticleButton", "OptionsPopup",
                                               "PXOptionsButton", "VFOptionsButton", "AboutButton", "VoiceVomboBox"}));
    // The fake is cast to ICommandBar first because an object with several bases can have a
    // different address for each; the comparison is of raw addresses.
    EXPECT_EQ(static_cast<void*>(object.CommandBar.get()), static_cast<ICommandBar*>(addinBars(*first)[0].get()));

    const std::vector<std::string> log = logMessages();
    // Each message is looked up by itself, so other lines may come between and the order is not
    // checked.
    for (const char* line :
         {"Entered OnConnection", "Plugin Version: 1.000", "Entered OnNewExplorer", "Entered InstallExplorerToolbar",
          "Adding toolbar", "Pixels Per Inch: 96", "Exit OnConnection"}) {
        EXPECT_TRUE(contains(log, line)) << line;
    }
}

TEST_F(OutlookAddinTest, WithoutAReaderTheDropDownHoldsTheStoredCaption) {
    ASSERT_EQ(connect(), S_OK);
    // The width depends on the screen's scale when the bar is built: 180 at 96 pixels per inch,
    // 160 at 120. The scale is therefore set before each window opens, and each round uses a new
    // window.
    for (const auto& [pixelsPerInch, width] : {std::pair{96, 180}, std::pair{120, 160}}) {
        plat::setScreenPixelsPerInch(pixelsPerInch);
        Ptr<FakeExplorer> explorer = outlook->openExplorer();
        // The drop-down is created last, hence back().
        const FakeControl& dropDown = *addinBars(*explorer)[0]->controls().items().back();
        EXPECT_EQ(dropDown.width(), width);
        EXPECT_EQ(dropDown.comboBox().entries(), std::vector<std::u16string>{u"Parlatrix Voices"});
        // The index counts from 1, so this is the sole entry, selected.
        EXPECT_EQ(dropDown.comboBox().listIndex(), 1);
        EXPECT_EQ(dropDown.sinkCount(), 1u);
        EXPECT_TRUE(contains(logMessages(), "Pixels Per Inch: " + std::to_string(pixelsPerInch)));
        EXPECT_TRUE(contains(logMessages(), "Parlatrix server is not active"));
        outlook->closeExplorer(explorer);
    }
}

TEST_F(OutlookAddinTest, ARunningReaderFillsTheDropDownWithItsVoices) {
    reader.setVoices({u"Carmen", u"Jorge"}, 1);
    reader.setDefaultVoice(u"Jorge");
    // The reader has to run before connect(), since the drop-down is filled while the bar is being
    // built.
    reader.start();
    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    ASSERT_EQ(connect(), S_OK);
    const FakeControl& dropDown = *addinBars(*explorer)[0]->controls().items().back();
    EXPECT_EQ(dropDown.comboBox().entries(), (std::vector<std::u16string>{u"Carmen", u"Jorge"}));
    // The default voice is the second entry, so a drop-down that simply showed its first would
    // fail here.
    EXPECT_EQ(dropDown.comboBox().text(), u"Jorge");
    EXPECT_EQ(addin::textOf(TPXOutlookAddin::Client()->Settings->GetValue("CurrentVoiceCaption")), "Jorge");
    // One short connection: connected, asked, let go.
    EXPECT_EQ(reader.count("Voices"), 1);
    EXPECT_EQ(reader.calls().back(), "ClientCode(-1)");
    EXPECT_FALSE(TPXOutlookAddin::Client()->Intf);
}

TEST_F(OutlookAddinTest, ALeftOverBarIsReplacedNotDoubled) {
    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    Ptr<ICommandBar> leftOver;
    // The false makes it a bar that is not temporary, the kind Office keeps from one session to
    // the next.
    ASSERT_EQ(explorer->commandBars().Add(TPXOutlookAddin::kBarName, 1, Variant(), false, leftOver.put()), S_OK);
    ASSERT_EQ(explorer->commandBars().Add(u"Standard", 1, Variant(), false, Ptr<ICommandBar>().put()), S_OK);
    ASSERT_EQ(connect(), S_OK);
    std::vector<Ptr<FakeCommandBar>> bars = addinBars(*explorer);
    ASSERT_EQ(bars.size(), 1u);
    // leftOver still holds a reference, so the deleted bar stays alive. It can be asked for
    // deleted(), and the new bar cannot have been given its address.
    EXPECT_NE(static_cast<void*>(bars[0].get()), static_cast<void*>(leftOver.get()));
    EXPECT_TRUE(static_cast<FakeCommandBar*>(leftOver.get())->deleted());
    EXPECT_EQ(explorer->commandBars().items().size(), 2u);  // "Standard" stays
}

TEST_F(OutlookAddinTest, StoredPlacesAreUsedAndMinusOneLeavesOutlooksOwn) {
    // Must come before connect(), which places the bar from the stored values. The client is a
    // temporary and is gone at the end of this statement.
    settings()->SaveToolbarState(false, -1, 2, 4, -1);  // visible, left, position, row, top
    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    ASSERT_EQ(connect(), S_OK);
    const FakeCommandBar& bar = *addinBars(*explorer)[0];
    // Left and top were stored as -1, so the fake's own values remain, while row 4, position 2 and
    // the hidden state are applied.
    EXPECT_EQ(bar.left(), FakeCommandBar::kOutlookLeft);
    EXPECT_EQ(bar.top(), FakeCommandBar::kOutlookTop);
    EXPECT_EQ(bar.rowIndex(), 4);
    EXPECT_EQ(bar.position(), 2);
    EXPECT_FALSE(bar.visible());
}

TEST_F(OutlookAddinTest, ClosingAnExplorerStoresItsBarAndFreesItsObject) {
    Ptr<FakeExplorer> kept = outlook->addExplorer();
    Ptr<FakeExplorer> closed = outlook->addExplorer();
    ASSERT_EQ(connect(), S_OK);
    FakeCommandBar& bar = *addinBars(*closed)[0];
    // The four numbers differ from each other, so two values stored in each other's place would be
    // noticed below.
    bar.put_Left(300);
    bar.put_Top(20);
    bar.put_RowIndex(2);
    bar.put_Position(4);
    bar.put_Visible(false);
    outlook->closeExplorer(closed);

    ASSERT_EQ(outlookAddin->Explorers().size(), 1u);
    EXPECT_EQ(outlookAddin->Explorers()[0]->DefaultInterface(), static_cast<IOutlookExplorer*>(kept.get()));
    // The test's own Ptr keeps the closed window alive, so its sinks can still be counted.
    EXPECT_EQ(closed->sinkCount(), 0u);
    // Valid only while the add-in is connected: after OnDisconnection, Client() returns null.
    const addin::TPXOutlookClientClass* stored = TPXOutlookAddin::Client();
    // Index 2 is left, 3 top, 4 the row and 5 the position.
    EXPECT_EQ(addin::integerOf(stored->GetToolbarValue(2)), 300);
    EXPECT_EQ(addin::integerOf(stored->GetToolbarValue(3)), 20);
    EXPECT_EQ(addin::integerOf(stored->GetToolbarValue(4)), 2);
    EXPECT_EQ(addin::integerOf(stored->GetToolbarValue(5)), 4);
    EXPECT_FALSE(stored->GetToolbarVisible());
    const std::vector<std::string> log = logMessages();
    EXPECT_TRUE(contains(log, "Entered OnExplorerClose"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Exit OnExplorerClose");

    // A window opened later gets the stored place.
    Ptr<FakeExplorer> opened = outlook->openExplorer();
    ASSERT_EQ(addinBars(*opened).size(), 1u);
    EXPECT_EQ(addinBars(*opened)[0]->left(), 300);
    EXPECT_EQ(outlookAddin->Explorers().size(), 2u);
}

TEST_F(OutlookAddinTest, AFailedInstallIsLoggedAndItsCloseStoresNothing) {
    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    explorer->commandBars().failAdding(true);
    // The failure to add the bar stays inside the installation: the connection still succeeds, and
    // the explorer's object is listed without a CommandBar.
    ASSERT_EQ(connect(), S_OK);
    EXPECT_TRUE(addinBars(*explorer).empty());
    EXPECT_FALSE(outlookAddin->Explorers()[0]->CommandBar);
    const std::vector<std::string> log = logMessages();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.starts_with("InstallExplorerToolbar Exception: "); }));

    outlook->closeExplorer(explorer);
    EXPECT_TRUE(outlookAddin->Explorers().empty());
    const addin::TPXOutlookClientClass* stored = TPXOutlookAddin::Client();
    // Left -1, position 1 and visible are what the settings give when nothing was stored. Closing
    // a window without a bar must not overwrite them.
    EXPECT_EQ(addin::integerOf(stored->GetToolbarValue(2)), -1);
    EXPECT_EQ(addin::integerOf(stored->GetToolbarValue(5)), 1);
    EXPECT_TRUE(stored->GetToolbarVisible());
}

TEST_F(OutlookAddinTest, ActivationInstallsTheBarThatIsMissing) {
    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    explorer->commandBars().failAdding(true);
    ASSERT_EQ(connect(), S_OK);
    // Lifted only after connect(), so the explorer is known to the add-in but has no bar when it
    // is activated.
    explorer->commandBars().failAdding(false);
    explorer->activate();
    ASSERT_EQ(addinBars(*explorer).size(), 1u);
    // With its controls there, another activation builds nothing.
    explorer->activate();
    EXPECT_EQ(addinBars(*explorer).size(), 1u);
    // Five controls on the bar and three in the popup; a second build that appended its own would
    // make 16.
    EXPECT_EQ(outlookAddin->Explorers()[0]->Controls.size(), 8u);
    EXPECT_TRUE(contains(logMessages(), "Entered OnExplorerActivate"));
}

TEST_F(OutlookAddinTest, AClickReachesTheCommandHandlerWithTheButtonsName) {
    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    ASSERT_EQ(connect(), S_OK);
    const FakeCommandBar& bar = *addinBars(*explorer)[0];
    // Stop sits on the bar itself, About is the third button inside the popup, so the two clicks
    // show that both levels reach the same handler.
    EXPECT_FALSE(bar.controls().items()[1]->click());
    bar.controls().items()[3]->popupControls()->items()[2]->click();
    // The commands' own lines come between.
    std::vector<std::string> heard;
    for (const std::string& line : logMessages())
        if (line == "Entered CommandBarEvent" || line.starts_with("AddinButton Data: ")) heard.push_back(line);
    EXPECT_EQ(heard, (std::vector<std::string>{"Entered CommandBarEvent", "AddinButton Data: StopButton",
                                               "Entered CommandBarEvent", "AddinButton Data: AboutButton"}));
}

TEST_F(OutlookAddinTest, AfterDisconnectionNoEventReachesTheAddin) {
    Ptr<FakeExplorer> explorer = outlook->addExplorer();
    ASSERT_EQ(connect(), S_OK);
    // Held by a Ptr so that the controls can still be examined and clicked after the add-in has
    // let go of the bar.
    Ptr<FakeCommandBar> bar = addinBars(*explorer)[0];
    ASSERT_EQ(outlookAddin->OnDisconnection(0, nullptr), S_OK);
    EXPECT_EQ(TPXOutlookAddin::Client(), nullptr);
    EXPECT_TRUE(outlookAddin->Explorers().empty());
    // Taken after disconnecting, so the lines that disconnecting writes are already in it and any
    // further line makes a difference.
    const std::string logBefore = log();

    // Every sink is gone from Outlook's objects.
    EXPECT_EQ(explorer->sinkCount(), 0u);
    EXPECT_EQ(outlook->explorers().sinkCount(), 0u);
    EXPECT_EQ(outlook->sinkCount(), 0u);
    for (const Ptr<FakeControl>& c : bar->controls().items()) {
        EXPECT_EQ(c->sinkCount(), 0u) << text(c->caption());
    }

    // Click, change, new window and closed window each wrote to the log or changed the add-in's
    // state while it was connected; now the log must stay as it was.
    bar->controls().items()[0]->click();
    bar->controls().items().back()->change();
    outlook->openExplorer();
    outlook->closeExplorer(explorer);
    EXPECT_EQ(log(), logBefore);
    EXPECT_EQ(outlookAddin->OnDisconnection(0, nullptr), S_OK);  // a second time changes nothing
}

TEST_F(OutlookAddinTest, AHostThatIsNotOutlookFailsTheConnectionWithAMessage) {
    // A real object, but without Outlook's interface, so it fails in a different way from the null
    // pointer below.
    Ptr<FakeControl> notOutlook = make<FakeControl>(kControlButton, true);
    HRESULT hr = outlookAddin->OnConnection(static_cast<ICommandBarButton*>(notOutlook.get()), 0, nullptr, nullptr);
    EXPECT_EQ(hr, E_FAIL);
    // Both failures return E_FAIL, and only the message tells them apart. Each is taken before the
    // next call can set another.
    EXPECT_EQ(takeErrorMessage(hr), u"No such interface supported.");
    EXPECT_EQ(outlookAddin->OnConnection(nullptr, 0, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(takeErrorMessage(E_FAIL), u"Invalid pointer.");
    // These three succeed with a null argument and without a connection.
    for (HRESULT other : {outlookAddin->OnAddInsUpdate(nullptr), outlookAddin->OnStartupComplete(nullptr),
                          outlookAddin->OnBeginShutdown(nullptr)})
        EXPECT_EQ(other, S_OK);
}

}  // namespace
}  // namespace outlooktest
