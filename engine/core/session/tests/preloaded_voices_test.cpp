// The session's preloaded voices: at most 100, identifiers unique, found by
// identifier and kept in order when one is removed.
#include "core/session/preloaded_voices.h"
#include <gtest/gtest.h>
#include <string>
#include "core/record/change_messages.h"
#include "core/record/voice_switch.h"
#include "testing/stub_stages.h"

namespace {

// Checks the session's list of preloaded voices on a pipeline of stub stages. preload fixes the
// voice and coding, so that a test varies only the identifier and, if it matters, the rate. The
// tests then compare the result, the last error in the session log, the count and the order of the
// slots. TearDown removes slot 0 until the count is 0, which relies on each removal lowering the
// count and moving the rest forward.
struct PreloadedVoicesTest : testing::Test {
    stubs::Pipeline pipeline;

    SNVResult preload(const std::string& identifier, uint32_t rate = 8000) {
        return SNVPreloadVoices(identifier.c_str(), pipeline.session, "*", rate, "a", nullptr, nullptr, nullptr, 0);
    }
    void TearDown() override {
        while (pipeline.session->preloadedCount) {
            SNVRemovePreloadedVoice(pipeline.session->preloaded[0].identifier, pipeline.session);
        }
    }
};

TEST_F(PreloadedVoicesTest, The101stVoiceIsRefused) {
    // Fills the slots with v0 to v99. The assertion stops at the first refusal, so the next call
    // really is the 101st voice.
    for (int i = 0; i < SNV_PRELOADED_VOICES; ++i) ASSERT_EQ(preload("v" + std::to_string(i)), SNV_OK) << i;
    EXPECT_EQ(preload("one too many"), SNV_ERR_PRELOAD_REFUSED);
    EXPECT_STREQ(pipeline.session->log.lastError, "Too many preloaded voices (100)\n");
    EXPECT_EQ(pipeline.session->preloadedCount, SNV_PRELOADED_VOICES);
}

TEST_F(PreloadedVoicesTest, IdentifiersAreUniqueIgnoringCaseAndMustNotBeEmpty) {
    ASSERT_EQ(preload("Ana"), SNV_OK);
    EXPECT_EQ(preload("ANA"), SNV_ERR_PRELOAD_REFUSED);
    EXPECT_STREQ(pipeline.session->log.lastError, "Multiple definition for identifier ANA\n");
    // An empty identifier is an argument error, unlike the duplicate before it, which is refused.
    // Neither adds an entry, so the count stays 1.
    EXPECT_EQ(preload(""), SNV_ERR_ARGUMENT);
    EXPECT_EQ(pipeline.session->preloadedCount, 1);
}

TEST_F(PreloadedVoicesTest, AVoiceIsActivatedByIdentifierWithoutItsDirectory) {
    ASSERT_EQ(preload("Ana", 8000), SNV_OK);
    SNVInstanceRecord* record = nullptr;
    ASSERT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_OK);
    // The directory is dropped and case ignored, so "/some/where/ana" finds the entry "Ana".
    EXPECT_EQ(SNVActivateVoice(record, "/some/where/ana", 0), SNV_OK);
    uint16_t rate = 0;
    SNVGetVoiceInfo(record, nullptr, &rate, nullptr);
    EXPECT_EQ(rate, 8000);
    EXPECT_EQ(SNVActivateVoice(record, "Luis", 0), SNV_ERR_UNKNOWN_VOICE);
    EXPECT_STREQ(record->log.lastError, "Identifier Luis is unknown. Check the preloaded voice list\n");
    SNVClose(record);
}

TEST_F(PreloadedVoicesTest, RemovingAVoiceKeepsTheOthersInOrder) {
    for (const char* id : {"a", "b", "c"}) ASSERT_EQ(preload(id), SNV_OK);
    // Case is ignored here as well: "B" removes slot 1, and c moves from slot 2 to slot 1.
    ASSERT_EQ(SNVRemovePreloadedVoice("B", pipeline.session), SNV_OK);
    ASSERT_EQ(pipeline.session->preloadedCount, 2);
    EXPECT_STREQ(pipeline.session->preloaded[0].identifier, "a");
    EXPECT_STREQ(pipeline.session->preloaded[1].identifier, "c");
    EXPECT_EQ(SNVRemovePreloadedVoice("b", pipeline.session), SNV_ERR_UNKNOWN_VOICE);
}

}  // namespace
