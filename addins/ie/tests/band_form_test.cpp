// The band form: its settings and their defaults, its debug log, and the
// handlers of the voice box, the highlighting entry and the speak menu.
#include "band_form.h"
#include <memory>
#include <optional>
#include "band_fixture.h"

namespace {

using ie::TBandForm;

class BandFormTest : public ietest::BandTest {
protected:
    // The form reads its settings from the registry while it is built, so a test has to store them
    // before this call. Browser is set only once the constructor has returned.
    std::unique_ptr<TBandForm> makeForm() {
        auto form = std::make_unique<TBandForm>(site->window());
        form->Browser = plat::com::Ptr<plat::html::IWebBrowser2>(&site->browser());
        return form;
    }
};

// The caption is the first of these that has text: the band's own stored choice, the reader's
// current voice, its default voice, the placeholder. A value of blanks counts as missing and the
// rest is trimmed, so a current voice of " \t" with a default of " Carmen" gives "Carmen".
TEST_F(BandFormTest, VoiceCaptionComesFromTheReadersVoicesElseThePlaceholder) {
    struct Case {
        std::optional<std::string> bandVoice, defaultVoice, stored;
        std::string caption;
    } cases[] = {
        {" Jorge ", "Carmen", std::nullopt, "Jorge"},
        {std::nullopt, "Carmen", std::nullopt, "Carmen"},
        {" \t", " Carmen", std::nullopt, "Carmen"},
        {std::nullopt, std::nullopt, std::nullopt, "Parlatrix Voices"},
        {"", " ", std::nullopt, "Parlatrix Voices"},
        {"Jorge", "Carmen", "Paulina", "Paulina"},  // the box's own last choice wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // A new registry for each case, so that a voice set by an earlier one can't stand in for a
        // value left out here. The reader's folder has to be set in it again.
        testsupport::TempRegistry fresh;
        setParlatrixValue(addin::kApplicationDirValue, dir.path());
        if (c.bandVoice) setParlatrixValue(addin::kCurrentVoiceValue, *c.bandVoice);
        if (c.defaultVoice) setParlatrixValue(addin::kDefaultVoiceNameValue, *c.defaultVoice);
        if (c.stored) storeSetting(ie::kCurrentVoiceCaption, *c.stored);
        auto form = makeForm();
        EXPECT_EQ(form->VoiceComboBox->items, std::vector<std::string>{c.caption});
        EXPECT_EQ(form->VoiceComboBox->itemIndex, 0);
        EXPECT_EQ(form->VoiceComboBox->text(), c.caption);
    }
}

TEST_F(BandFormTest, ControlsAndMenusAreBuilt) {
    auto form = makeForm();
    EXPECT_EQ(plat::windowParent(form->handle()), site->window());
    EXPECT_EQ(form->clientWidth, 384);
    EXPECT_EQ(form->clientHeight, 31);
    EXPECT_EQ(form->font.name, "MS Sans Serif");
    // Order matters here, and the unnamed entries with image -1 divide the groups. The image
    // indexes don't follow the button order: OptionsButton comes last with 3, after the zoom
    // buttons with 4 and 5.
    std::vector<std::pair<std::string, int32_t>> buttons;
    for (const auto& b : form->ToolBar1.buttons) buttons.emplace_back(b->name, b->imageIndex);
    EXPECT_EQ(buttons, (std::vector<std::pair<std::string, int32_t>>{{"SpeakButton", 0},
                                                                     {"StopButton", 1},
                                                                     {"", -1},
                                                                     {"AddArticleButton", 2},
                                                                     {"", -1},
                                                                     {"ZoomInButton", 4},
                                                                     {"ZoomOutButton", 5},
                                                                     {"", -1},
                                                                     {"OptionsButton", 3}}));
    std::vector<std::string> captions;
    for (const auto& item : form->PopupMenu1.items) captions.push_back(item->caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Parlatrix Options", "Voices and Files Options", "Show Parlatrix Window", "-",
                                        "Highlight Current Word", "-", "About"}));
    EXPECT_TRUE(form->HighlightCurrentWord1->checked) << "highlighting is on by default";
}

// Building the form is what moves the earlier log to PXForIE1.dbg and starts a new one, which then
// holds the version line alone.
TEST_F(BandFormTest, LogIsRotatedInAnExistingReaderFolder) {
    dir.write("PXForIE.dbg", "old log\r\n");
    auto form = makeForm();
    EXPECT_EQ(dir.read("PXForIE1.dbg"), "old log\r\n");
    EXPECT_EQ(logLines(), std::vector<std::string>{"PXForIE Plugin version: 1.075"});
    EXPECT_EQ(form->ApplicationDir, dir.path());
}

// A path that doesn't exist, a path to a plain file and one of blanks must all leave
// ApplicationDir empty. The old log lies in the fixture's folder, which the registry no longer
// names, so it has to stay as written and get no PXForIE1.dbg beside it.
TEST_F(BandFormTest, WithoutAReaderFolderNothingIsLoggedOrRotated) {
    for (const std::string& folder : {dir.file("missing"), dir.write("afile", "x"), std::string("  ")}) {
        SCOPED_TRACE(folder);
        setParlatrixValue(addin::kApplicationDirValue, folder);
        dir.write("PXForIE.dbg", "old log\r\n");
        auto form = makeForm();
        EXPECT_EQ(form->ApplicationDir, "");
        form->Log("something");
        EXPECT_EQ(log(), "old log\r\n");
        EXPECT_EQ(dir.read("PXForIE1.dbg"), "");
    }
}

// A missing value, a value that is a number and a missing key all read as empty text, without an
// exception, so a caller can't tell them apart.
TEST_F(BandFormTest, ReadParlatrixValueGivesTrimmedTextOnly) {
    EXPECT_EQ(TBandForm::ReadParlatrixValue("Nothing"), "");
    setParlatrixValue("Voice", "  Jorge\t");
    EXPECT_EQ(TBandForm::ReadParlatrixValue("Voice"), "Jorge");
    plat::reg::setDword(plat::reg::Root::CurrentUser, addin::kParlatrixKey, "Number", 7);
    EXPECT_EQ(TBandForm::ReadParlatrixValue("Number"), "");
    // Stands in for the fixture's registry to the end of the test, so the Voice stored above is
    // out of reach.
    testsupport::TempRegistry empty;
    EXPECT_EQ(TBandForm::ReadParlatrixValue("Voice"), "") << "no reader key at all";
}

TEST_F(BandFormTest, VoiceChoiceIsStored) {
    auto form = makeForm();
    // With no voices stored the box holds just its placeholder, so the choices are put in by hand.
    // userSelect acts as the user would, and the handler it runs must store the chosen text, not
    // its index.
    form->VoiceComboBox->items = {"Jorge", "Carmen"};
    form->VoiceComboBox->userSelect(1);
    EXPECT_EQ(storedSetting(ie::kCurrentVoiceCaption), "Carmen");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BandFormTest, HighlightEntryTogglesAndStoresItsCheck) {
    // The stored value goes against the default, which is on, so the first check below proves that
    // the setting is read. After that each click flips the check and stores it at once as "true"
    // or "false".
    storeSetting(ie::kHighlightCurrentWord, "false");
    auto form = makeForm();
    EXPECT_FALSE(form->HighlightCurrentWord1->checked);
    form->HighlightCurrentWord1->click();
    EXPECT_TRUE(form->HighlightCurrentWord1->checked);
    EXPECT_EQ(storedSetting(ie::kHighlightCurrentWord), "true");
    form->HighlightCurrentWord1->click();
    EXPECT_FALSE(form->HighlightCurrentWord1->checked);
    EXPECT_EQ(storedSetting(ie::kHighlightCurrentWord), "false");
}

// The stored number picks the checked entry, and 7, which has no entry, checks none. The check
// doesn't depend on the entry being enabled: "1" with no selection leaves entry 1 checked but
// disabled. The type is compared without regard to case, and a control selection doesn't count as
// text.
TEST_F(BandFormTest, SpeakMenuChecksTheStoredOptionAndNeedsATextSelection) {
    struct Case {
        std::string storedOption;
        std::u16string selection;
        int checked;  // -1: none
        bool firstTwoEnabled;
    } cases[] = {
        {"0", u"Text", 0, true},  {"1", u"TEXT", 1, true},     {"2", u"text", 2, true},
        {"1", u"None", 1, false}, {"0", u"Control", 0, false}, {"7", u"Text", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedOption + " " + std::string(c.selection.begin(), c.selection.end()));
        storeSetting(ie::kSpeakOptionIndex, c.storedOption);
        // The span is empty in each case, yet "Text" enables the first two entries: the menu goes
        // by the selection's type alone.
        site->browser().document().setSelection(c.selection, {0, 0});
        auto form = makeForm();
        form->SpeakButton->dropDown();  // the arrow of the Speak button opens the menu
        EXPECT_EQ(form->PopupMenu2.timesShown, 1);
        const plat::forms::MenuItem* options[] = {form->SpeakOption0, form->SpeakOption1, form->SpeakOption2};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(options[i]->checked, i == c.checked) << i;
        EXPECT_EQ(form->SpeakOption0->enabled, c.firstTwoEnabled);
        EXPECT_EQ(form->SpeakOption1->enabled, c.firstTwoEnabled);
        EXPECT_TRUE(form->SpeakOption2->enabled);
    }
}

TEST_F(BandFormTest, SpeakMenuOpensBelowTheSpeakButton) {
    auto form = makeForm();
    // The menu's place is worked out from the form's origin: 100, 200 gives 100, 230, which is the
    // same left edge and 30 further down.
    form->origin = {100, 200};
    form->SpeakButton->dropDown();
    ASSERT_TRUE(form->PopupMenu2.shownAt);
    EXPECT_EQ(*form->PopupMenu2.shownAt, (plat::forms::Point{100, 230}));
}

// PerformShutdown frees Settings while the form and its controls live on, so a handler that can
// still run has to cope with a null Settings. The value read at the end was never stored, which
// storedSetting gives as empty.
TEST_F(BandFormTest, ShutdownLogsAndFreesTheSettings) {
    auto form = makeForm();
    form->PerformShutdown();
    EXPECT_FALSE(form->Settings);
    EXPECT_EQ(logLines().back(), "Entered PerformShutdown");
    // A late click finds no settings and stores nothing.
    form->HighlightCurrentWord1->click();
    EXPECT_EQ(storedSetting(ie::kHighlightCurrentWord), "");
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
