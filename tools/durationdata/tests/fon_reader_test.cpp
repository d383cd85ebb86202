// The reader on the test voice fixvox: the phonemes FON hands on, and the
// vectors its durations came from.
#include "fon_reader.h"
#include <gtest/gtest.h>
#include "fon/duration_tree.h"
#include "testsupport/tempdir.h"

namespace {

using durationdata::FonReader;
using durationdata::Phrase;

std::string namesOf(const Phrase& phrase) {
    std::string names;
    for (const auto& p : phrase) names += (names.empty() ? "" : " ") + p.name;
    return names;
}

// Recomputes each duration from the vector handed over, by tree lookup and then the lengthening
// rule, and expects the very value FON gave. A vector taken from the wrong phrase or place would
// tend to show up here.
TEST(FonReader, HandsOverTheVectorsTheDurationsCameFrom) {
    testsupport::TempRegistry registry;
    FonReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(DURATIONDATA_SESSION, "fixvox", 16000, &error)) << error;
    for (int reading = 0; reading < 2; ++reading) {  // a second text starts afresh
        std::vector<Phrase> phrases;
        // The escapes are the UTF-8 bytes of ñ. A hex escape runs on over any hex digits after it;
        // here the "o" ends it.
        ASSERT_TRUE(reader.read("Hola, se\xC3\xB1or. Me llamo Pablo.", &phrases, &error)) << error;
        ASSERT_EQ(phrases.size(), 3u);
        EXPECT_EQ(namesOf(phrases[0]), "`o l a #");
        EXPECT_EQ(namesOf(phrases[1]), "s e Gn `o hr #");
        size_t phonemes = 0;
        for (const Phrase& phrase : phrases) {
            for (const auto& p : phrase) {
                if (p.pause) continue;
                ++phonemes;
                EXPECT_EQ(durationdata::afterLengthening(FonDurationTreeLookup(p.vector), p.lengthening), p.duration)
                    << p.name;
            }
        }
        // Keeps the loop from passing on too little: the first two phrases hold 3 + 5 phonemes, so
        // the third must add at least 8.
        EXPECT_GT(phonemes, 15u);
    }
}

TEST(FonReader, SaysWhichVoiceItCannotOpen) {
    testsupport::TempRegistry registry;
    FonReader reader;
    std::string error;
    EXPECT_FALSE(reader.open(DURATIONDATA_SESSION, "nobody", 16000, &error));
    EXPECT_NE(error.find("nobody"), std::string::npos) << error;
}

}  // namespace
