// Every stage of the engine's own table, skeleton or real, keeps the stage
// contract: it opens in a record, answers the scheduler's questions without
// side effects, comes back to its opened state on a reset (twice in a row
// too) and closes; and the six together read a text to its end of speech.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/handle/handles.h"
#include "core/record/instance.h"
#include "core/record/scheduler.h"
#include "core/session/session.h"
#include "core/stage/read_element.h"
#include "core/testing/stage_seam.h"
#include "stts.h"

namespace {

// The events the channels raise, by number.
struct RaisedEvents {
    std::vector<uint32_t> events;
    static int32_t note(uint32_t event, uintptr_t, void* user) {
        static_cast<RaisedEvents*>(user)->events.push_back(event);
        return 0;
    }
    size_t count(uint32_t event) const { return std::count(events.begin(), events.end(), event); }
};

// The scheduler's questions to one channel.
struct Answers {
    uint8_t needsInput, hasOutput;
    bool operator==(const Answers&) const = default;
};

class StageConformanceTest : public testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) SNVSetStage(m, nullptr);
        sessionHandle_ = SNVCreateSessionHandle();
        ASSERT_NE(sessionHandle_, nullptr);
        sessionHandle_->record->log.target[0] = 0;
        sessionHandle_->record->log.traceTarget[0] = 0;
        ASSERT_FALSE(SNV_IS_ERROR(SNVOpen(&record_, sessionHandle_->record, nullptr, 0)));
        ASSERT_NE(record_, nullptr);
        record_->shared.events = {RaisedEvents::note, &raised_};
    }
    void TearDown() override {
        if (record_) {
            EXPECT_EQ(SNVClose(record_), SNV_OK);
        }
        SNVDestroySessionHandle(sessionHandle_);
    }

    const SNVStageOperations& stage() const { return *record_->stages[GetParam()]; }
    void* channel() const { return record_->channels[GetParam()]; }
    Answers ask() const { return {stage().needsInput(channel()), stage().hasOutput(channel())}; }

    SNVSessionHandle* sessionHandle_ = nullptr;
    SNVInstanceRecord* record_ = nullptr;
    RaisedEvents raised_;
};

TEST_P(StageConformanceTest, TheRecordOpensTheEngineOwnStage) {
    EXPECT_EQ(record_->stages[GetParam()], SNVDefaultStage(GetParam()));
    EXPECT_NE(channel(), nullptr);
}

TEST_P(StageConformanceTest, TheOperationsTheSchedulerCallsAreGiven) {
    const SNVStageOperations& s = stage();
    EXPECT_NE(s.openChannel, nullptr);
    EXPECT_NE(s.closeChannel, nullptr);
    EXPECT_NE(s.needsInput, nullptr);
    EXPECT_NE(s.hasOutput, nullptr);
    EXPECT_NE(s.process, nullptr);
    EXPECT_NE(s.output, nullptr);
}

TEST_P(StageConformanceTest, AnOpenedChannelHandsNothingOn) { EXPECT_EQ(stage().hasOutput(channel()), 0); }

TEST_P(StageConformanceTest, QuestionsChangeNothingAndRaiseNothing) {
    const Answers first = ask();
    EXPECT_EQ(ask(), first);
    EXPECT_EQ(ask(), first);
    EXPECT_TRUE(raised_.events.empty());
}

TEST_P(StageConformanceTest, AResetLeavesTheChannelAsOpened) {
    const Answers opened = ask();
    if (stage().resetChannel) {
        EXPECT_EQ(stage().resetChannel(channel()), SNV_OK);
        EXPECT_EQ(ask(), opened);
        EXPECT_EQ(stage().resetChannel(channel()), SNV_OK) << "a second reset in a row";
        EXPECT_EQ(ask(), opened);
    }
    SNVResetChannels(record_);
    EXPECT_EQ(ask(), opened);
    EXPECT_EQ(record_->state, SNV_STATE_IDLE);
}

// After a text the channel wants input again; the output of its last step may
// still be there, as it stays valid until the next process or reset.
TEST_P(StageConformanceTest, AReadTextLeavesTheChannelWantingInput) {
    const Answers opened = ask();
    const char text[] = "Hola.";
    ASSERT_TRUE(SNVListAppend(record_->readList, SNVAllocReadElement(text, sizeof text - 1, 0, 0, nullptr, 0, 1)));
    SNVStartReading(record_);
    for (int pass = 0; pass < 1000 && !raised_.count(TTSEVT_ENDOFSPEECH); ++pass) {
        // Without a voice a stage may warn (CAT: a phrase and no voice), never fail.
        ASSERT_FALSE(SNV_IS_ERROR(SNVSynthesisPass(record_)));
    }
    EXPECT_EQ(raised_.count(TTSEVT_ENDOFSPEECH), 1u);
    EXPECT_EQ(record_->state, SNV_STATE_IDLE);
    EXPECT_EQ(ask().needsInput, opened.needsInput);
}

std::string moduleName(const testing::TestParamInfo<uint32_t>& info) { return SNVModuleName(info.param); }

INSTANTIATE_TEST_SUITE_P(EngineStages, StageConformanceTest, testing::Range<uint32_t>(SNV_TOP, SNV_MODULE_COUNT),
                         moduleName);

}  // namespace
