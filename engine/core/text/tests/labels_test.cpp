/*
 * Checks the lookups between codes and their written forms: the one-letter prosodic labels and the
 * names of parts of speech, word classes, accents and boundaries. A sweep over the byte codes
 * tests that names lead back to their codes, and picked entries pin down the numbers themselves,
 * which a round trip alone would not notice if both directions moved together.
 */
#include "core/text/labels.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ProsodicLabels, LettersAndCodes) {
    const std::string letters = "PSUCWFYXMNVZABE";
    // The place of a letter in the string is its code, so 'P' is 0 and 'S' is 1; reordering the
    // string changes what is expected.
    for (int code = 0; code < FON_LABEL_NONE; ++code) {
        EXPECT_EQ(SNVLabelLetter(code), letters[code]);
        EXPECT_EQ(SNVLabelCode(letters[code]), code);
    }
    // The braces turn each character into an int so that the list has one element type. The lower
    // case 'p' is no label although 'P' is.
    for (int letter : {int{'Q'}, int{'p'}, int{'?'}, int{' '}, 0, 0xC9})
        EXPECT_EQ(SNVLabelCode(letter), FON_LABEL_NONE) << letter;
    for (int code : {15, 16, -1, 255}) EXPECT_EQ(SNVLabelLetter(code), '?') << code;
    EXPECT_EQ(SNVLabelIdentity(7), 7);
}

// Every name goes back to its own code: no name is listed twice or under a
// neighbour's code.
TEST(Vocabularies, NamesAndCodesRoundTrip) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        const uint8_t code = static_cast<uint8_t>(c);
        if (std::string pos = SNVPosName(code); pos != "?") {
            EXPECT_EQ(SNVPosCode(pos.c_str()), code) << pos;
        }
        // Codes without an accent name answer an empty string and are passed over: several codes
        // may share it, while an empty text can read back as only one of them.
        if (std::string accent = SNVAccentName(code); !accent.empty()) {
            EXPECT_EQ(SNVAccentCode(accent.c_str()), code) << accent;
        }
        if (std::string boundary = SNVBoundaryName(code); !boundary.empty()) {
            EXPECT_EQ(SNVBoundaryCode(boundary.c_str()), code) << boundary;
        }
    }
}

TEST(Vocabularies, KnownAndUnknownEntries) {
    EXPECT_STREQ(SNVPosName(21), "SOST");
    EXPECT_STREQ(SNVPosName(11), "MA/SI");
    EXPECT_STREQ(SNVPosName(57), "SUFFISSO");
    EXPECT_STREQ(SNVPosName(5), "?");
    EXPECT_EQ(SNVPosCode("PRONPC"), 40);
    EXPECT_EQ(SNVPosCode("sost"), SNV_POS_UNKNOWN);
    EXPECT_EQ(SNVPosCode(nullptr), SNV_POS_UNKNOWN);

    EXPECT_STREQ(SNVWordClassName(120), "INTERR");
    EXPECT_STREQ(SNVWordClassName(200), "X");
    EXPECT_STREQ(SNVWordClassName(126), "?");
    // 21 is "SOST" among the parts of speech but has no word class name; the two vocabularies are
    // looked up separately.
    EXPECT_STREQ(SNVWordClassName(21), "?");

    EXPECT_STREQ(SNVAccentName(8), "FDE");
    EXPECT_STREQ(SNVAccentName(12), "");
    EXPECT_EQ(SNVAccentCode("SKP"), 13);
    EXPECT_EQ(SNVAccentCode("XYZ"), SNV_ACCENT_UNKNOWN);
    // An empty accent is a valid entry with code 14, unlike the unknown "XYZ".
    EXPECT_EQ(SNVAccentCode(""), 14);

    EXPECT_STREQ(SNVBoundaryName(23), "FIN");
    EXPECT_STREQ(SNVBoundaryName(21), "");
    EXPECT_EQ(SNVBoundaryCode("SKP"), 22);
    EXPECT_EQ(SNVBoundaryCode("pau"), SNV_BOUNDARY_UNKNOWN);
    // A null boundary reads as 24, whereas a null part of speech above gives the unknown code.
    EXPECT_EQ(SNVBoundaryCode(nullptr), 24);
}

}  // namespace
