// The engine's own prosodic labels of a phoneme list.
#include "phonetics/prosodic_labels.h"
#include <gtest/gtest.h>
#include <vector>
#include "core/text/labels.h"
#include "phonetics/tests/phoneme_fixture.h"

namespace {

// In the final statement the leading pause is skipped, the closing one gets W, and the stress is
// at index 2. Index 4 gets W, index 3 gets C and index 1 gets F; index 2 is not written, so the
// label expected there is the 0 handed in. The question has the same phonemes and differs only in
// its modality.
TEST(DefaultProsodicLabels, LabelsFollowTheStressThePauseAndTheModality) {
    const uint8_t N = FON_LABEL_NONE;
    const struct {
        const char* what;
        std::vector<const char*> names;
        std::vector<uint8_t> marks;  // the labels handed in: FON_LABEL_Y marks a word end
        // Only 'I' is told apart. The statements without "@" still count as not final, hence V for
        // the single phoneme.
        char modality;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"final statement",
         {"#", "p", "`a", "p", "a", "@"},
         {0, 0, 0, 0, 0, 0},
         'D',
         {N, FON_LABEL_F, FON_LABEL_P, FON_LABEL_C, FON_LABEL_W, FON_LABEL_W}},
        {"question",
         {"#", "p", "`a", "p", "a", "@"},
         {0, 0, 0, 0, 0, 0},
         'I',
         {N, FON_LABEL_F, FON_LABEL_P, FON_LABEL_S, FON_LABEL_U, FON_LABEL_U}},
        {"word end after the stress",
         {"p", "`a", "p", "a"},
         {0, 0, FON_LABEL_Y, 0},
         'D',
         {FON_LABEL_F, 0, FON_LABEL_A, FON_LABEL_U}},
        {"stress on the first phoneme",
         {"`a", "p", "a", "#"},
         {0, 0, 0, 0},
         'D',
         {FON_LABEL_M, FON_LABEL_S, FON_LABEL_U, FON_LABEL_U}},
        {"one phoneme", {"a"}, {0}, 'D', {FON_LABEL_V}},
        // A lone pause leaves nothing to label after it.
        {"a lone final pause", {"@"}, {0}, 'D', {FON_LABEL_W}},
        {"only leading pauses", {"#", "^"}, {0, 0}, 'D', {N, N}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> codes;
        // A name missing from the fixture becomes 0xFF, which is past the table and is labelled as
        // an unstressed phoneme, so a typing error here raises no error of its own.
        for (const char* name : c.names) codes.push_back(fixture::CodeOf(name));
        codes.push_back(FON_CODE_END);
        // A copy, because the call rewrites the labels in place.
        std::vector<uint8_t> labels = c.marks;
        // Keeps labels as long as codes with its terminator; the extra byte is removed again
        // before the comparison.
        labels.push_back(0);
        EXPECT_EQ(FonDefaultCalcProsLab(codes.data(), labels.data(), c.modality, &fixture::kTable), SNV_OK);
        labels.pop_back();
        EXPECT_EQ(labels, c.expected) << c.what;
    }
}

}  // namespace
