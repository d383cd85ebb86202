// Opening and closing an engine record on stub stages: the channels open TOP
// to ACU and close in reverse order, and a failing open closes exactly the
// channels that opened; an instance source that cannot be read.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"

namespace {

using Calls = std::vector<std::string>;

TEST(EngineRecordTest, ChannelsOpenTopToAcuAndCloseInReverse) {
    stubs::Pipeline pipeline;
    SNVInstanceRecord* record = nullptr;
    ASSERT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_OK);
    EXPECT_EQ(record->state, SNV_STATE_IDLE);
    EXPECT_GT(record->log.instance, 0);
    EXPECT_EQ(SNVClose(record), SNV_OK);
    // The whole call list is compared, so an extra or repeated call fails the test as well as a
    // wrong order.
    EXPECT_EQ(pipeline.stubs().calls,
              (Calls{"open TOP", "open LES", "open FON", "open CAT", "open SIG", "open ACU", "close ACU", "close SIG",
                     "close CAT", "close FON", "close LES", "close TOP"}));
}

TEST(EngineRecordTest, AFailingOpenClosesExactlyTheChannelsOpenedBeforeIt) {
    struct Case {
        // The stage whose open answers with result; the stages before it in the order TOP to ACU
        // open normally.
        uint32_t failing;
        SNVResult result;
        // The failing stage is not in the list, since its channel never opened: when CAT fails,
        // FON, LES and TOP are closed, in that order.
        Calls closed;
    } cases[] = {
        {SNV_TOP, SNV_ERROR_CODE(SNV_MODULE_TOP, 12), {}},
        {SNV_CAT, SNV_ERROR_CODE(SNV_MODULE_CAT, 12), {"close FON", "close LES", "close TOP"}},
        // Any answer of ACU but 0 fails, a warning too.
        {SNV_ACU,
         SNV_WARNING_CODE(SNV_MODULE_ACU, 1),
         {"close SIG", "close CAT", "close FON", "close LES", "close TOP"}},
    };
    for (const Case& c : cases) {
        stubs::Pipeline pipeline;
        pipeline.stubs().failOpen = c.failing;
        pipeline.stubs().failResult = c.result;
        // A pointer that is not null, so that the check below proves SNVOpen itself sets it to
        // null on failure.
        SNVInstanceRecord* record = reinterpret_cast<SNVInstanceRecord*>(1);
        EXPECT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), c.result) << c.failing;
        EXPECT_EQ(record, nullptr);
        Calls closes;
        for (const std::string& call : pipeline.stubs().calls) {
            // rfind with position 0 matches at the start of the text only, so this keeps the close
            // calls and drops the opens.
            if (call.rfind("close", 0) == 0) closes.push_back(call);
        }
        EXPECT_EQ(closes, c.closed) << c.failing;
    }
}

TEST(EngineRecordTest, AChannelFailureLeavesItsErrorTextInTheSession) {
    stubs::Pipeline pipeline;
    // A copy of the SIG stub's table in which only openChannel differs. It is static because
    // SNVSetStage gets just its address, and the lambda captures nothing so that it converts to a
    // plain function pointer.
    static const SNVStageOperations failingSig = [] {
        SNVStageOperations s = stubs::Stage<SNV_SIG>::operations;
        s.openChannel = [](void**, const SNVChannelSetup* setup) -> SNVResult {
            SNVReport(SNV_LOG_ERROR, setup->log, "Unknown or invalid sample coding\n");
            return SNV_ERROR_CODE(SNV_MODULE_SIG, 16);
        };
        return s;
    }();
    SNVSetStage(SNV_SIG, &failingSig);
    SNVInstanceRecord* record = nullptr;
    EXPECT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_ERROR_CODE(SNV_MODULE_SIG, 16));
    // The record is gone after the failed open, so the caller can read the reason only in the
    // session's log.
    EXPECT_STREQ(pipeline.session->log.lastError, "Unknown or invalid sample coding\n");
}

// The record that could not read its instance source is gone: the session
// keeps the text that names the source.
TEST(EngineRecordTest, AnInstanceSourceThatCannotBeReadLeavesItsErrorTextInTheSession) {
    testsupport::TempDir dir;
    // This path is only named and no file is written there, while the next one exists with no
    // content; the two must give different texts.
    const std::string missing = dir.file("none.ses");
    const std::string empty = dir.write("empty.ses", "");
    struct Case {
        std::string source, text;
    } cases[] = {
        {missing, "Error opening file \"" + missing + "\"\n"},
        {empty, "File \"" + empty + "\" is zero length\n"},
        {dir.path(), "Error opening file \"" + dir.path() + "\"\n"},
    };
    for (const Case& c : cases) {
        // A new pipeline for each case, so that lastError cannot be left over from the case
        // before.
        stubs::Pipeline pipeline;
        SNVInstanceRecord* record = nullptr;
        EXPECT_EQ(SNVOpen(&record, pipeline.session, c.source.c_str(), 0), SNV_ERR_SOURCE) << c.source;
        EXPECT_EQ(record, nullptr);
        EXPECT_EQ(pipeline.session->log.lastError, c.text);
    }
}

TEST(EngineRecordTest, AQuietRecordTakesNoInstanceNumber) {
    stubs::Pipeline pipeline;
    SNVInstanceRecord* quiet = nullptr;
    // The last argument makes the record quiet; the other tests pass 0 and get a number above 0.
    ASSERT_EQ(SNVOpen(&quiet, pipeline.session, nullptr, 1), SNV_OK);
    EXPECT_EQ(quiet->log.instance, 0);
    SNVClose(quiet);
}

TEST(EngineRecordTest, ErrorsOfTheRecordsLogReachTheInstanceCallback) {
    stubs::Pipeline pipeline;
    SNVInstanceRecord* record = nullptr;
    ASSERT_EQ(SNVOpen(&record, pipeline.session, nullptr, 0), SNV_OK);
    stubs::Events events;
    events.listen(record);
    SNVReport(SNV_LOG_ERROR, &record->log, "something failed\n");
    // Exactly one event is expected, carrying the text as it was reported, line end included.
    EXPECT_EQ(events.seen, (std::vector<stubs::Event>{{TTSEVT_ERROR, "something failed\n"}}));
    SNVClose(record);
}

}  // namespace
