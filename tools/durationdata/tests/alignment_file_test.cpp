// The alignment file recordedvoice writes and this tool reads.
#include "alignment_file.h"
#include <gtest/gtest.h>

namespace {

using voicebuild::AlignedRecording;

// Covers a name with a slash, a text with spaces and an accent, and fractional times. 120.125 and
// 310.5 are exact in binary, so three decimals in the file are enough to give them back unchanged.
TEST(AlignmentFile, ReadsBackWhatIsWritten) {
    const std::vector<AlignedRecording> written = {
        {"digits/1", "uno", {{"#", 0, 120.125}, {"`u", 120.125, 250}, {"n", 250, 310.5}, {"o", 310.5, 400}}},
        {"conf-muted", "Está usted ahora en modo mudo.", {{"e", 0, 80}}},
    };
    std::vector<AlignedRecording> read;
    std::string error;
    ASSERT_TRUE(voicebuild::readAlignment(voicebuild::alignmentText(written), &read, &error)) << error;
    // The sizes are asserted, not just expected, because the loops index both lists by the same
    // number.
    ASSERT_EQ(read.size(), written.size());
    for (size_t r = 0; r < read.size(); ++r) {
        EXPECT_EQ(read[r].name, written[r].name);
        EXPECT_EQ(read[r].text, written[r].text);
        ASSERT_EQ(read[r].phones.size(), written[r].phones.size());
        for (size_t p = 0; p < read[r].phones.size(); ++p) {
            EXPECT_EQ(read[r].phones[p].name, written[r].phones[p].name);
            EXPECT_DOUBLE_EQ(read[r].phones[p].start, written[r].phones[p].start);
            EXPECT_DOUBLE_EQ(read[r].phones[p].end, written[r].phones[p].end);
        }
    }
}

// Each case breaks one rule of the tab-separated format, and the line it names is the one at
// fault, counted from 1 with the "> " lines included.
TEST(AlignmentFile, RefusesLinesItCannotRead) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"a\t0\t10\n", "line 1"},                         // a phoneme before any recording
        {"> uno\n", "line 1"},                            // no text
        {"> uno\tuno\nu\t0\n", "line 2"},                 // no end
        {"> uno\tuno\nu\t0\t10\nn\t20\t10\n", "line 3"},  // ends before it starts
        {"> uno\tuno\nu\t0\tdiez\n", "line 2"},
    };
    for (const auto& c : cases) {
        std::vector<AlignedRecording> read;
        std::string error;
        EXPECT_FALSE(voicebuild::readAlignment(c.text, &read, &error)) << c.text;
        // With position 0, rfind can match only at the start, so the message must begin with the
        // line.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
    }
}

}  // namespace
