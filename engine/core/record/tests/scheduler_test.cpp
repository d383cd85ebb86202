// The scheduler on stub stages: the letters a text goes through, the end of
// a text with ACU or an earlier module last, input read from a file, output
// taps, and the drive lock between a pass and a reset from another thread.
#include "core/record/scheduler.h"
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "core/record/change_messages.h"
#include "core/record/modular_structure.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"

namespace {

using stubs::Event;

struct SchedulerTest : stubs::RecordTest {
    void read(const std::string& text) {
        SNVListAppend(record->readList, stubs::readElement(text));
        SNVStartReading(record);
    }
    // The letter after each step, until the pipeline is idle again.
    std::string lettersUntilIdle() {
        std::string letters;
        do {
            EXPECT_EQ(SNVSchedulerStep(record), SNV_OK);
            letters += static_cast<char>(record->state);
        } while (record->state != SNV_STATE_IDLE && letters.size() < 100);
        return letters;
    }
    // Passes until one ends at the idle letter.
    void passUntilIdle() {
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(SNVSynthesisPass(record), SNV_OK);
            if (record->state == SNV_STATE_IDLE) return;
        }
        FAIL() << "the text never ended";
    }
};

TEST_F(SchedulerTest, EachParagraphGoesDownToAcuAndTheStagesAskBackUpToNewInput) {
    struct Case {
        const char* text;
        const char* letters;
    } cases[] = {
        {"one", "ghijksrqpoye"},
        {"one\ntwo", "ghijksrqpoyghijksrqpoye"},
    };
    for (const Case& c : cases) {
        read(c.text);
        EXPECT_EQ(lettersUntilIdle(), c.letters) << c.text;
        SNVListClear(record->readList);
    }
}

TEST_F(SchedulerTest, APassYieldsBeforeEachBlockAndEndsTheTextWithOneEndOfSpeech) {
    read("one\ntwo");
    ASSERT_EQ(SNVSynthesisPass(record), SNV_OK);
    EXPECT_EQ(record->state, 'k');
    passUntilIdle();
    EXPECT_EQ(events.count(TTSEVT_AUDIOSTART), 1);
    EXPECT_EQ(events.count(TTSEVT_DATA), 2);
    EXPECT_EQ(events.count(TTSEVT_ENDOFSPEECH), 1);
    EXPECT_EQ(events.seen.back(), (Event{TTSEVT_ENDOFSPEECH, ""}));
}

TEST_F(SchedulerTest, APassWaitsWhileTheDestinationIsFull) {
    read("one");
    pipeline.stubs().acu->full = true;
    ASSERT_EQ(SNVSynthesisPass(record), SNV_OK);
    const uint8_t stoppedAt = record->state;
    ASSERT_EQ(SNVSynthesisPass(record), SNV_OK);
    EXPECT_NE(record->state, SNV_STATE_IDLE);
    EXPECT_EQ(events.count(TTSEVT_ENDOFSPEECH), 0) << "stopped at " << stoppedAt;
    pipeline.stubs().acu->full = false;
    passUntilIdle();
    EXPECT_EQ(events.count(TTSEVT_ENDOFSPEECH), 1);
}

TEST_F(SchedulerTest, WithFonLastEveryPhraseIsTappedAndThePassRaisesTheEndOfSpeech) {
    testsupport::TempDir dir;
    const std::string tap = dir.file("fon.txt");
    ASSERT_EQ(SNVSetModularStructure(record, "TOP", "fon", nullptr), SNV_OK);
    ASSERT_EQ(SNVSetOutputTap(record, "FON", nullptr, tap.c_str()), SNV_OK);
    read("one\ntwo");
    EXPECT_EQ(lettersUntilIdle(), "ghpoyghpoye");
    SNVListClear(record->readList);
    read("three");
    passUntilIdle();
    EXPECT_EQ(events.count(TTSEVT_ENDOFSPEECH), 1) << "only the pass's own";
    EXPECT_EQ(events.count(TTSEVT_DATA), 0);
    ASSERT_EQ(SNVSetOutputTap(record, "FON", nullptr, nullptr), SNV_OK);
    EXPECT_EQ(dir.read("fon.txt"), "one\ntwo\nthree\n");
}

// TOP's wants-input letter is the idle one: as the last module it still
// reads every paragraph, and the text ends once, after the last.
TEST_F(SchedulerTest, WithTopLastEveryParagraphIsTappedAndTheTextEndsOnce) {
    testsupport::TempDir dir;
    const std::string tap = dir.file("top.txt");
    ASSERT_EQ(SNVSetModularStructure(record, "TOP", "TOP", nullptr), SNV_OK);
    ASSERT_EQ(SNVSetOutputTap(record, "TOP", nullptr, tap.c_str()), SNV_OK);
    read("one\ntwo\nthree");
    EXPECT_EQ(lettersUntilIdle(), "yyye");
    SNVListClear(record->readList);
    read("four\nfive");
    passUntilIdle();
    EXPECT_EQ(events.count(TTSEVT_ENDOFSPEECH), 1);
    ASSERT_EQ(SNVSetOutputTap(record, "TOP", nullptr, nullptr), SNV_OK);
    EXPECT_EQ(dir.read("top.txt"), "one\ntwo\nthree\nfour\nfive\n");
}

TEST_F(SchedulerTest, AFirstModuleReadsItsFileToTheEndAndStartsItAgainWithTheNextText) {
    testsupport::TempDir dir;
    const std::string input = dir.write("units.txt", "one\ntwo\n");
    ASSERT_EQ(SNVSetModularStructure(record, "CAT", "ACU", input.c_str()), SNV_OK);
    for (int text = 0; text < 2; ++text) {
        events.seen.clear();
        passUntilIdle();
        EXPECT_EQ(events.count(TTSEVT_DATA), 2) << "text " << text;
        EXPECT_EQ(events.count(TTSEVT_ENDOFSPEECH), 1) << "text " << text;
    }
    for (const std::string& call : pipeline.stubs().calls) {
        EXPECT_NE(call, "process TOP");
        EXPECT_NE(call, "process FON");
    }
}

// LES reads nothing from its file: the text ends at once, with the end of
// speech of the pass.
TEST_F(SchedulerTest, LesFirstReadsNothingAndEndsTheTextAtOnce) {
    testsupport::TempDir dir;
    const std::string input = dir.write("words.txt", "one\n");
    ASSERT_EQ(SNVSetModularStructure(record, "LES", "FON", input.c_str()), SNV_OK);
    read("text");
    ASSERT_EQ(lettersUntilIdle(), "e");
    read("text");
    passUntilIdle();
    EXPECT_EQ(events.count(TTSEVT_ENDOFSPEECH), 1);
    EXPECT_EQ(events.count(TTSEVT_DATA), 0);
    for (const std::string& call : pipeline.stubs().calls) EXPECT_EQ(call.rfind("process", 0), std::string::npos);
}

TEST_F(SchedulerTest, ModuleNamesAreCheckedAndAFileThatCannotBeOpenedIsReported) {
    struct Case {
        const char* first;
        const char* last;
        const char* file;
        SNVResult result;
        const char* message;
    } cases[] = {
        {"XYZ", "ACU", nullptr, SNV_ERR_UNKNOWN_MODULE, "Unrecognized module name: XYZ\n"},
        {"TOP", nullptr, nullptr, SNV_ERR_UNKNOWN_MODULE, "Unrecognized module name: \n"},
        {"sig", "ACU", "/nonexistent/samples.raw", SNV_ERR_OPEN_SOURCE,
         "Unable to open input file \"/nonexistent/samples.raw\"\n"},
        {"TOP", "ACU", "/nonexistent/ignored", SNV_OK, ""},
    };
    for (const Case& c : cases) {
        record->log.lastError[0] = 0;
        EXPECT_EQ(SNVSetModularStructure(record, c.first, c.last, c.file), c.result) << c.first;
        EXPECT_STREQ(record->log.lastError, c.message) << c.first;
    }
    EXPECT_EQ(SNVSetOutputTap(record, "ABC", nullptr, "x"), SNV_ERR_UNKNOWN_MODULE);
    EXPECT_EQ(SNVSetOutputTap(record, "ACU", nullptr, "x"), SNV_ERR_ARGUMENT) << "ACU has no text output";
}

TEST_F(SchedulerTest, AResetEndsTheTextAndLeavesTheQueuedMessages) {
    read("one\ntwo");
    ASSERT_EQ(SNVSynthesisPass(record), SNV_OK);
    ASSERT_EQ(SNVOpenVoiceRequest(record, "*", 8000, "a", nullptr, nullptr), SNV_OK);
    SNVResetChannels(record);
    EXPECT_EQ(record->state, SNV_STATE_IDLE);
    EXPECT_EQ(events.seen.back(), (Event{TTSEVT_ENDOFSPEECH, ""}));
    EXPECT_EQ(record->messages->count, 1u);
}

// A stop asked for inside a callback of a pass (slice mode) is served by the
// synthesis thread; its reset must wait until the pass is over.
TEST_F(SchedulerTest, AResetFromAnotherThreadWaitsForThePassToEnd) {
    read("one");
    std::atomic<bool> resetDone{false};
    std::thread stopper;
    bool resetDuringPass = true;
    pipeline.stubs().onData = [&] {
        stopper = std::thread([&] {
            SNVResetChannels(record);
            resetDone = true;
        });
        // Time in which a reset that did not wait for the pass would end.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        resetDuringPass = resetDone;
    };
    for (int i = 0; i < 10 && !stopper.joinable(); ++i) ASSERT_EQ(SNVSynthesisPass(record), SNV_OK);
    ASSERT_TRUE(stopper.joinable()) << "no data event";
    stopper.join();
    EXPECT_FALSE(resetDuringPass);
    EXPECT_TRUE(resetDone);
    EXPECT_EQ(record->state, SNV_STATE_IDLE);
}

// A request from another thread while a pass runs is queued at once rather
// than waiting for the pass (whose callbacks may wait for that thread).
TEST_F(SchedulerTest, ARequestFromAnotherThreadDuringAPassIsQueued) {
    read("one");
    SNVResult answer = 1;
    uint32_t queuedDuringPass = 0;
    pipeline.stubs().onData = [&] {
        std::thread([&] { answer = SNVOpenVoiceRequest(record, "*", 8000, "a", nullptr, nullptr); }).join();
        queuedDuringPass = record->messages->count;
    };
    passUntilIdle();
    EXPECT_EQ(answer, SNV_OK);
    EXPECT_EQ(queuedDuringPass, 1u);
    EXPECT_EQ(record->shared.sig.sampleRate, 8000) << "applied when the pipeline passed e";
}

// The engine's own stages: a text is taken from the read list, announced by
// TOP and ends with one end of speech, although no stage makes speech yet.
// Without a voice FON hands on only the final pause, which CAT answers with
// a warning that ends that pass.
TEST(StandInStagesTest, ATextIsTakenAndEndsWithTheEndOfSpeech) {
    SNVSessionHandle* handle = SNVCreateSessionHandle();
    handle->record->log.target[0] = 0;
    SNVInstanceRecord* record = nullptr;
    ASSERT_EQ(SNVOpen(&record, handle->record, nullptr, 0), SNV_OK);
    stubs::Events events;
    events.listen(record);
    SNVReadElement* element = stubs::readElement("hola");
    SNVListAppend(record->readList, element);
    SNVStartReading(record);
    for (int pass = 0; pass < 10 && record->state != SNV_STATE_IDLE; ++pass)
        EXPECT_FALSE(SNV_IS_ERROR(SNVSynthesisPass(record)));
    EXPECT_EQ(element->taken, 1);
    EXPECT_EQ(record->state, SNV_STATE_IDLE);
    EXPECT_EQ(events.seen, (std::vector<Event>{{TTSEVT_TEXT, ""}, {TTSEVT_ENDOFSPEECH, ""}}));
    SNVClose(record);
    SNVDestroySessionHandle(handle);
}

}  // namespace
