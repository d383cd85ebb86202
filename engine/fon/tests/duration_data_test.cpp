// The built-in duration tree over read Spanish: the means it gives a few
// phrases at the default speed must lie where Spanish speech lies, as the
// recordings the tree was grown on measure it.
#include <cstring>
#include <gtest/gtest.h>
#include "core/descriptors/descriptors.h"
#include "core/stage/language_module.h"
#include "fon/durations.h"
#include "prosody_fixture.h"
#include "snv/library.h"
#include "testsupport/tempdir.h"

namespace {

using namespace prosodytest;

// Castilian transcriptions, word by word; each phrase ends in a pause.
const std::vector<std::vector<WordShape>> kPhrases = {
    {{"e l", kGCL, 3}, {"p `e r: o"}, {"k `o m e"}, {"e n", kGCL, 3}, {"l a", kGCL, 3}, {"k `a s a #", kSOS}},
    {{"m i", kGCL, 3},
     {"e r m `a n o"},
     {"t r a BH `a x a"},
     {"t `o DH o s"},
     {"l o s", kGCL, 3},
     {"DH `i a s #", kSOS}},
    {{"l a", kGCL, 3},
     {"n `i Gn a"},
     {"k j `e r e"},
     {"u N", kGCL, 3},
     {"b `a s o"},
     {"DH e", kGCL, 3},
     {"`a GH w a #", kSOS}},
    {{"p `e r o", kGCL, 3},
     {"n `a DH j e"},
     {"s `a BH e"},
     {"d `o n d e"},
     {"e s t `a"},
     {"e l", kGCL, 3},
     {"k a m `i n o #", kSOS}},
    {{"e l", kGCL, 3},
     {"t r `e n"},
     {"Y `e GH a"},
     {"a", kGCL, 3},
     {"l a", kGCL, 3},
     {"e s t a Th j `o n"},
     {"a", kGCL, 3},
     {"l a s", kGCL, 3},
     {"`o T$ o #", kSOS}},
    {{"t r `e s"}, {"p `e r: o s"}, {"k `o r: e n"}, {"p o r", kGCL, 3}, {"e l", kGCL, 3}, {"p `a r k e #", kSOS}},
    {{"e l", kGCL, 3}, {"k a f `e"}, {"e s t `a"}, {"a k `i #", kSOS}},
};

struct Mean {
    double sum = 0;
    int count = 0;
    void add(double v) { sum += v, ++count; }
    // With nothing added the mean is 0 instead of a division by zero, so a class of phonemes that
    // never occurs fails its lower bound.
    double value() const { return count ? sum / count : 0; }
};

// Gathered over all phrases together, so a phrase with more phonemes weighs more. The first group
// takes phonemes before the last spoken syllable, the final pair only vowels directly before the
// closing pause, and speakingMs everything but that pause.
struct Figures {
    Mean stressed, unstressed, consonants, taps, trills, approximants;
    Mean finalStressed, finalUnstressed;
    double speakingMs = 0;
    int syllables = 0;
};

// Loads the Spanish language module for its phoneme table, so that durations are computed and
// sorted by the module's own features.
class SpanishDurations : public testing::Test {
protected:
    void SetUp() override {
        SNVLogInit(&log_);
        log_.target[0] = 0;
        // The castilian sub-language, which the module's table function reads at every call.
        std::strcpy(descriptor_.name, "spanish");
        descriptor_.pairs[descriptor_.count++] = {key_, value_};
        ASSERT_EQ(SNVLoadLibrary(&library_, &log_, "spanish", testsupport::libDir().c_str(), "Spanish", &descriptor_),
                  SNV_OK);
        // The procedure comes back as a generic pointer and is cast to the signature that belongs
        // to this slot. The ASSERTs keep the test body from running without a table.
        SNVProcedure get = nullptr;
        ASSERT_EQ(SNVGetProcedure(&library_, SNV_LANG_PHONEME_TABLE, &get), SNV_OK);
        reinterpret_cast<SNVPhonemeTableProcedure>(get)(&table_);
        ASSERT_NE(table_, nullptr);
    }
    void TearDown() override { SNVUnloadLibrary(&library_); }

    void measure(Phrase& phrase, Figures& f) {
        FonSentenceType& s = phrase.sentence();
        // Needs at least one syllable besides the closing pause, since the subtraction is
        // unsigned. Four spoken syllables and the pause make a count of 5, and index 3 is the last
        // spoken one.
        const uint32_t lastSyllable = fon::syllableCount(s) - 2;  // the one before the pause
        const uint32_t finalStart = fon::syllableFirst(s, lastSyllable);
        for (uint32_t j = 0; j + 1 < phrase.count(); ++j) {
            const FonFeatureMask x = table_->rows[phrase[j].code].features;
            const double d = phrase[j].duration;
            f.speakingMs += d;
            // The final syllable is expected to be lengthened, as the checks on final vowels show,
            // so it is kept out of the internal means.
            const bool internal = j < finalStart;
            if (x & FON_FEAT_VOWEL) {
                bool stressed = FonHasFeature(x, FON_FEAT_VOWEL | FON_VOW_STRESSED);
                if (internal) (stressed ? f.stressed : f.unstressed).add(d);
                // Index count - 1 is the pause, so this is the phoneme right before it. A phrase
                // that ends in a consonant adds to neither final mean, and only the last phrase
                // ends in a stressed vowel.
                if (j + 2 == phrase.count()) (stressed ? f.finalStressed : f.finalUnstressed).add(d);
                continue;
            }
            if (!internal || FonHasFeature(x, FON_FEAT_CONSONANT | FON_CONS_SEMICONSONANT)) continue;
            f.consonants.add(d);
            // Taps and trills share the trill feature; the geminate feature tells the trill from
            // the tap.
            if (FonHasFeature(x, FON_FEAT_CONSONANT | FON_CONS_TRILL)) {
                (FonHasFeature(x, FON_FEAT_CONSONANT | FON_CONS_GEMINATE) ? f.trills : f.taps).add(d);
            }
            if (FonHasFeature(x, FON_FEAT_CONSONANT | FON_CONS_APPROXIMANT)) f.approximants.add(d);
        }
        // The pause is a syllable of its own and is left out here, just as its duration is left
        // out of speakingMs.
        f.syllables += static_cast<int>(fon::syllableCount(s)) - 1;
    }

    char key_[12] = "SubLanguage";
    char value_[10] = "castilian";
    SNVDescriptorType descriptor_{};
    SNVLogContext log_{};
    SNVLibrary library_{};
    const TabellaFonemi* table_ = nullptr;
};

TEST_F(SpanishDurations, MeansLieWhereReadSpanishLies) {
    Figures f;
    for (const auto& words : kPhrases) {
        SentenceShape shape;
        shape.characters = 30;
        Phrase phrase(words, shape, table_);
        FonComputeDurations(phrase.channel());
        measure(phrase, f);
    }
    EXPECT_GE(f.stressed.value(), 80);
    EXPECT_LE(f.stressed.value(), 120);
    // The speaker's unstressed vowels are careful, hardly shorter than her
    // stressed ones.
    EXPECT_GE(f.unstressed.value(), 45);
    EXPECT_LE(f.unstressed.value(), 95);
    EXPECT_LT(f.unstressed.value(), f.stressed.value());
    EXPECT_GE(f.consonants.value(), 50);
    EXPECT_LE(f.consonants.value(), 90);
    // The alignment measures no phoneme shorter than 30 ms (three frames of
    // 10 ms), so taps come out longer than the 20 to 40 ms of read Spanish.
    EXPECT_GE(f.taps.value(), 20);
    EXPECT_LE(f.taps.value(), 55);
    EXPECT_LT(f.taps.value(), f.trills.value());
    EXPECT_GE(f.trills.value(), 60);
    EXPECT_LE(f.trills.value(), 110);
    EXPECT_GE(f.approximants.value(), 30);
    EXPECT_LE(f.approximants.value(), 60);
    // Stops the test when no phrase ended in such a vowel, since the ratios below would then
    // compare an empty mean.
    ASSERT_GT(f.finalStressed.count, 0);
    ASSERT_GT(f.finalUnstressed.count, 0);
    EXPECT_GE(f.finalStressed.value(), 1.3 * f.stressed.value());
    EXPECT_GE(f.finalUnstressed.value(), 1.3 * f.unstressed.value());
    // Syllables per second without the closing pauses: 40 syllables in 6000 ms give 6.67, inside
    // the band.
    const double rate = f.syllables / (f.speakingMs / 1000);
    EXPECT_GE(rate, 5);
    EXPECT_LE(rate, 8);
}

}  // namespace
