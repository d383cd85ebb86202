// FON in the engine's own pipeline: a text read with a test voice of the
// Spanish module, tapped after FON.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include "core/record/change_messages.h"
#include "core/record/instance.h"
#include "core/record/modular_structure.h"
#include "core/record/scheduler.h"
#include "core/session/session.h"
#include "core/stage/read_element.h"
#include "fon/channel.h"
#include "testsupport/tempdir.h"

namespace {

// Shared by the tap and the fixture, as the tap's parameters offer no place for a pointer to the
// fixture. It outlives each test, so read() has to clear it first.
std::string& tapped() {
    static std::string text;
    return text;
}

// Opens no file (stderr only marks the tap open) and closes none; every
// line goes into tapped().
void* tap(const char* text, FILE* stream) {
    if (!stream) return stderr;
    if (text) tapped() += text;
    return nullptr;
}

class FonPipeline : public testing::Test {
protected:
    void SetUp() override {
        const std::string session = dir.write("voices.ses", std::string("DataPath = ") + FON_TEST_VOICES +
                                                                "\nLibraryPath = " + testsupport::libDir() + "\n");
        SNVLogInit(&log);
        log.target[0] = 0;
        ASSERT_EQ(SNVIniGlob(&session_, session.c_str(), &log), SNV_OK);
        ASSERT_EQ(SNVOpen(&record, session_, nullptr, 0), SNV_OK);
        // The instance has its own log context, so emptying the target of the one above is not
        // enough.
        record->log.target[0] = 0;
        ASSERT_EQ(SNVOpenVoiceRequest(record, "fixvox", 16000, "l", FON_TEST_VOICES, "%v.vde"), SNV_OK)
            << record->log.lastError;
        // The structure ends at FON, the module whose output is then tapped.
        ASSERT_EQ(SNVSetModularStructure(record, "TOP", "FON", nullptr), SNV_OK);
        ASSERT_EQ(SNVSetOutputTap(record, "FON", tap, "fon"), SNV_OK);
    }
    // The instance was opened from the session and is closed before it.
    void TearDown() override {
        SNVClose(record);
        SNVCloseGlob(session_);
    }

    std::string read(const std::string& text) {
        tapped().clear();
        // The plain form writes phoneme names without durations or pitches, so the test can
        // compare the whole line.
        record->params.plainFonOut = 1;
        SNVListAppend(record->readList, SNVAllocReadElement(text.data(), text.size(), 0, 0, nullptr, 0, 1));
        SNVStartReading(record);
        // The limit of 50 passes turns a reading that never becomes idle into a failed comparison
        // instead of a hanging test.
        for (int pass = 0; pass < 50 && record->state != SNV_STATE_IDLE; ++pass)
            EXPECT_FALSE(SNV_IS_ERROR(SNVSynthesisPass(record))) << record->log.lastError;
        return tapped();
    }

    testsupport::TempDir dir;
    SNVLogContext log;
    SNVSessionRecord* session_ = nullptr;
    SNVInstanceRecord* record = nullptr;
};

TEST_F(FonPipeline, ATextBecomesPhonemesOfTheVoice) {
    // The text is Latin-1, with \xF1 for the n with tilde, spoken as Gn. The comma becomes the
    // pause # between the words and the full stop the closing @.
    EXPECT_EQ(read("Hola, se\xF1or."), "`o l a # s e Gn `o hr @ \n");
}

TEST_F(FonPipeline, TheLanguageOffersExamples) {
    // Reading first makes sure the channel has already worked with the voice's language when it is
    // asked for samples.
    read("Hola.");
    const FonSamplesType* samples = nullptr;
    ASSERT_EQ(FonGetSamples(*static_cast<FonChannelType*>(record->channels[SNV_FON]), &samples), SNV_OK);
    ASSERT_NE(samples, nullptr);
    EXPECT_GT(samples->count, 0u);
}

}  // namespace
