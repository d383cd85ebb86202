// The lexicon change messages of an engine record reach TOP's lexicon
// slots: a file of DataPath is loaded into the slot the message names, a
// release lets it go, and a file that cannot be read is reported.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include "core/handle/handles.h"
#include "core/record/change_messages.h"
#include "core/record/change_payloads.h"
#include "top/channel.h"

namespace {

// The session is set up first, because SNVOpen takes its record and with it the data path the
// requests are read against; TearDown goes the other way, closing the instance before the session.
struct LexiconMessagesTest : testing::Test {
    SNVSessionHandle* session = nullptr;
    SNVInstanceRecord* record = nullptr;

    void SetUp() override {
        session = SNVCreateSessionHandle();
        ASSERT_NE(session, nullptr);
        session->record->log.target[0] = session->record->log.traceTarget[0] = 0;
        // STTS_TESTDATA names the test data folder; unset, "testdata" is taken relative to the
        // working directory. Since "/lexicons" is part of DataPath, the requests give bare file
        // names such as "regex_slot0.lex".
        const char* testdata = std::getenv("STTS_TESTDATA");
        std::snprintf(session->record->settings.dataPath, sizeof session->record->settings.dataPath, "%s/lexicons",
                      testdata ? testdata : "testdata");
        ASSERT_EQ(SNVOpen(&record, session->record, nullptr, 0), SNV_OK);
        record->log.target[0] = record->log.traceTarget[0] = 0;
    }
    void TearDown() override {
        SNVClose(record);
        SNVDestroySessionHandle(session);
    }
    // Looks straight into TOP's channel, null meaning an empty slot. Ask again after each request,
    // as a load or release replaces or frees what the pointer named.
    TopRegexLexiconType* slot(uint32_t n) const {
        return static_cast<TopChannelType*>(record->channels[SNV_TOP])->regexLexicons[n];
    }
};

TEST_F(LexiconMessagesTest, EachSlotTakesTheExpressionsOfItsFile) {
    ASSERT_EQ(SNVLexiconRequest(record, 0, "regex_slot0.lex", SNV_LEXICON_LOAD), SNV_OK);
    ASSERT_EQ(SNVLexiconRequest(record, 1, "regex_slot1.lex", SNV_LEXICON_LOAD), SNV_OK);
    ASSERT_NE(slot(0), nullptr);
    ASSERT_NE(slot(1), nullptr);
    EXPECT_EQ(slot(0)->entries.size(), 2u);
    EXPECT_EQ(slot(1)->entries.size(), 1u) << "the pronunciation entry is not an expression";

    ASSERT_EQ(SNVLexiconRequest(record, 0, "", SNV_LEXICON_RELEASE), SNV_OK);
    EXPECT_EQ(slot(0), nullptr);
    EXPECT_NE(slot(1), nullptr);
    // An empty name is no error even with the load flag: the request returns SNV_OK and the slot
    // stays as the release left it.
    ASSERT_EQ(SNVLexiconRequest(record, 0, "", SNV_LEXICON_LOAD), SNV_OK) << "no name, nothing to load";
    EXPECT_EQ(slot(0), nullptr);
}

TEST_F(LexiconMessagesTest, AFileThatCannotBeReadLeavesTheSlotEmpty) {
    // Slot 1 is filled first, so that finding it null after the failed load shows that the earlier
    // lexicon went too and was not kept as a fallback.
    ASSERT_EQ(SNVLexiconRequest(record, 1, "regex_slot1.lex", SNV_LEXICON_LOAD), SNV_OK);
    EXPECT_EQ(SNVLexiconRequest(record, 1, "missing.lex", SNV_LEXICON_LOAD), TOP_ERR_LEXICON_FILE);
    EXPECT_EQ(slot(1), nullptr);
    const std::string message = record->log.lastError;
    EXPECT_NE(message.find("Error opening lexicon file"), std::string::npos) << message;
    EXPECT_NE(message.find("missing.lex"), std::string::npos) << message;
}

}  // namespace
