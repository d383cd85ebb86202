// The FON stage with the Spanish module bound: words as LES hands them on,
// stress written on the vowel, transcribed by the module's procedures.
#include <cstring>
#include <gtest/gtest.h>
#include "fon_rig.h"
#include "snv/library.h"
#include "testsupport/tempdir.h"

namespace {

class SpanishFon : public testing::Test {
protected:
    // The order is fixed: the library must be loaded before its procedures can hand out the
    // phoneme and channel tables, and the voice needs both tables.
    void SetUp() override {
        SNVLogInit(&log_);
        log_.target[0] = 0;
        ASSERT_EQ(
            SNVLoadLibrary(&library_, &log_, "spanish", testsupport::libDir().c_str(), "Spanish", &descriptor_.record),
            SNV_OK);
        SNVProcedure get = nullptr;
        ASSERT_EQ(SNVGetProcedure(&library_, SNV_LANG_PHONEME_TABLE, &get), SNV_OK);
        reinterpret_cast<SNVPhonemeTableProcedure>(get)(&phonemes_);
        ASSERT_EQ(SNVGetProcedure(&library_, SNV_LANG_INITIALIZATION_TABLE, &get), SNV_OK);
        reinterpret_cast<SNVInitializationTableProcedure>(get)(&channels_);
        SNVVoiceSwitch voice;
        voice.speaker = "castilian";
        voice.descriptor = &descriptor_.record;
        voice.phonemes = phonemes_;
        voice.languageChannels = channels_;
        voice.library = &library_;
        ASSERT_EQ(FonSetVoice(rig_.channel(), voice), SNV_OK);
    }
    // The language is closed while its library is still loaded. The rig's destructor closes it
    // too, but runs only after TearDown, when the library is gone.
    void TearDown() override {
        FonCloseLanguage(rig_.channel(), 0);
        SNVUnloadLibrary(&library_);
    }

    // A member, since the library and the voice are given a pointer to its record.
    fontest::Descriptor descriptor_{
        {{"SubLanguage", "castilian"}, {"Baseline", "50, 110, 300"}, {"Speed", "50, 128, 500"}}};
    SNVLogContext log_;
    SNVLibrary library_{};
    const TabellaFonemi* phonemes_ = nullptr;
    const SNVLanguageChannelTable* channels_ = nullptr;
    fontest::FonRig rig_;
};

TEST_F(SpanishFon, WordsAreTranscribedByTheModule) {
    // Without a comma the words are joined by "-" instead of a pause. The h is silent and the
    // written accent gives the stressed `o.
    EXPECT_EQ(rig_.plain("h\xF3la ACC GCL\nse\xF1\xF3r ACC GCL\n. SKP DIC\n"),
              (std::vector<std::string>{"`o l a-s e Gn `o hr @ \n"}));
    // One event for each transcribed word, as word=phonemes; the full stop sends none.
    ASSERT_EQ(rig_.events.size(), 2u);
    EXPECT_EQ(rig_.events[0].text, "h\xF3la=`o l a");
    EXPECT_EQ(rig_.events[1].text, "se\xF1\xF3r=s e Gn `o hr");
}

// A question rises at its end; every phoneme has a duration and a pitch.
TEST_F(SpanishFon, AQuestionRisesAtItsEnd) {
    rig_.run("h\xF3la ACC GCL\nse\xF1\xF3r ACC GCL\n? SKP IYN\n");
    const FonSentenceType& s = rig_.sentence();
    EXPECT_EQ(s.modality, 'I');
    uint32_t n = 0;
    // Code 0 ends the list. The count includes the closing pause.
    for (; s.phonemes[n].code; ++n) {
        EXPECT_GT(s.phonemes[n].duration, 0u);
        EXPECT_GT(s.phonemes[n].pitch, 0u);
    }
    ASSERT_GT(n, 2u);
    // n - 1 is the closing pause, so n - 2 is the last sound of the question; the assertion above
    // keeps that index valid and apart from phoneme 0.
    EXPECT_GT(s.phonemes[n - 2].pitch, s.phonemes[0].pitch);
}

}  // namespace
