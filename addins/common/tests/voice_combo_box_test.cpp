// Filling the voice drop-down: which entry is selected, and what an empty
// voice list leaves.
#include "addin/voice_combo_box.h"
#include <gtest/gtest.h>
#include "plat/testing/fake_combo_box.h"

namespace voice_combo_box_test {
using namespace addin;
using plat::com::S_OK;

namespace {

struct FillCase {
    const char* name;
    std::u16string previous;  // the box's text before filling
    std::vector<std::u16string> voices;
    std::u16string defaultVoice;
    int32_t selectedIndex;  // 0: nothing selected
    std::u16string text;    // what the box shows afterwards
};

// Names a case by its name alone in the test's listing.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class VoiceBoxFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(VoiceBoxFillTest, SelectsTheVoiceTheUserHadElseTheDefaultElseTheFirst) {
    const FillCase& c = GetParam();
    auto box = plat::com::make<plat::testing::FakeComboBox>();
    box->AddItem(u"Old entry", 1);
    box->setText(c.previous);

    VoiceBoxFill fill;
    ASSERT_EQ(fillVoiceBox(*box, c.voices, c.defaultVoice, fill), S_OK);

    EXPECT_EQ(box->entries(), c.voices);
    EXPECT_EQ(box->listIndex(), c.selectedIndex);
    EXPECT_EQ(box->text(), c.text);
    EXPECT_EQ(fill.previous, c.previous);
    if (c.selectedIndex == 0) EXPECT_FALSE(fill.selected.has_value());
    else EXPECT_EQ(fill.selected, c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VoiceBoxFillTest, ::testing::Values(
    FillCase{"Previous", u"Jorge", {u"Carmen", u"Jorge", u"Lucia"}, u"Carmen", 2, u"Jorge"},
    FillCase{"Default", u"Parlatrix Voices", {u"Carmen", u"Jorge", u"Lucia"}, u"Lucia", 3, u"Lucia"},
    FillCase{"Neither", u"Parlatrix Voices", {u"Carmen", u"Jorge"}, u"Pablo", 1, u"Carmen"},
    FillCase{"CaseSensitive", u"jorge", {u"Carmen", u"Jorge"}, u"JORGE", 1, u"Carmen"},
    FillCase{"LaterEqualEntryWins", u"Jorge", {u"Jorge", u"Carmen", u"Jorge"}, u"", 3, u"Jorge"},
    FillCase{"EmptyList", u"Jorge", {}, u"Carmen", 0, u"Jorge"}),
    [](const auto& c) { return std::string(c.param.name); });
// clang-format on

}  // namespace
}  // namespace voice_combo_box_test
