// ACU in an instance, through the C interface: the stages before it are
// stubs, SIG's place hands on a quarter second of samples per line with the
// line as a bookmark, so that the blocks, the end of speech of a text and of
// a stop are seen as an application sees them.
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "acu/stage.h"
#include "core/handle/instance_handle.h"
#include "stts.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;

// These tests put acu::kOps behind stub stages and read short texts through the C interface. Each
// line of a text becomes one fixed block in samplesOfLine, passes through ACU, and arrives as
// events in Application::collect, which records them under a mutex. The tests then compare the
// recorded events with the lines that went in. The fixture sets the stages before it makes the
// instance, and registers the callback before a test can read.
constexpr uint32_t kBuffer = 1, kAnsi = 1, kMultiLine = 1, kNonBlocking = 1, kBlocking = 2;
constexpr uint32_t kLineSamples = 4000;  // 250 ms at 16000 Hz

// SIG's output for the line the stub SIG holds.
struct LineSamples {
    std::vector<int16_t> samples = std::vector<int16_t>(kLineSamples);
    std::string tag;
    SigSampleBlock block;
};
LineSamples lineSamples;

// Stands in for SIG's output operation. The sample values depend on the line's length: a line of
// four characters gives 400 to 449, repeating every 50 samples. The returned block is the same
// object each time, so its contents hold only until the next call.
void* samplesOfLine(void* channel) {
    const std::string& line = static_cast<stubs::Channel*>(channel)->text;
    for (uint32_t i = 0; i < kLineSamples; ++i)
        lineSamples.samples[i] = static_cast<int16_t>(line.size() * 100 + i % 50);
    // The tag is built before the marker takes its c_str(), as assigning it later could leave the
    // marker with a dangling pointer.
    lineSamples.tag = "\\k" + stubs::blockText(line);
    SigSampleBlock& b = lineSamples.block;
    b.samples = reinterpret_cast<uint8_t*>(lineSamples.samples.data());
    // Capacity counts bytes, 8000 here, while length counts samples, 4000.
    b.capacity = kLineSamples * 2;
    b.length = kLineSamples;
    b.markers[0] = {1, lineSamples.tag.c_str(), 0, 120};
    b.markerCount = 1;
    return &b;
}

struct Block {
    uint32_t event;
    uint32_t bytes;
    uint16_t duration;
    std::string text;  // a data block's tags, a bookmark's name
};

// The application: notes the events, and can hold the synthesis thread at
// the data block of a line until the test lets it go.
class Application {
public:
    // Copies what a test needs out of the event's parameter into a Block, so the record does not
    // depend on how long the parameter stays valid.
    static int32_t TTSAPI collect(uint32_t event, uintptr_t param, intptr_t user) {
        auto* self = reinterpret_cast<Application*>(user);
        // Trace events stay out of the record, otherwise the checks on the last event could meet
        // one of them.
        if (event == TTSEVT_TRACE) return 0;
        Block seen{event, 0, 0, {}};
        if (event == TTSEVT_DATA) {
            const auto* block = reinterpret_cast<const AcuBlockType*>(param);
            seen = {event, block->bytes, block->duration, block->tags};
        } else if (event == TTSEVT_BOOKMARK) {
            seen.text = reinterpret_cast<const char*>(param);
        }
        std::unique_lock<std::mutex> hold(self->m_);
        self->seen_.push_back(seen);
        if (event == TTSEVT_DATA && seen.text == self->holdAt_) {
            self->held_ = true;
            self->cv_.notify_all();
            // Waiting gives up the mutex, so the test's thread can still call waitHeld(), seen()
            // and release() while this callback is held. The ten seconds bound the hold if no
            // release comes.
            self->cv_.wait_for(hold, 10s, [self] { return !self->held_; });
        }
        return 0;
    }
    // Takes no lock, so it has to be called before the read that is to be held.
    void holdAt(const std::string& tags) { holdAt_ = tags; }
    bool waitHeld() {
        std::unique_lock<std::mutex> hold(m_);
        return cv_.wait_for(hold, 10s, [this] { return held_; });
    }
    // Clearing the tags as well lets a later block with the same tags pass without being held.
    void release() {
        std::lock_guard<std::mutex> hold(m_);
        held_ = false;
        holdAt_.clear();
        cv_.notify_all();
    }
    std::vector<Block> seen() {
        std::lock_guard<std::mutex> hold(m_);
        return seen_;
    }
    // Counts on the copy that seen() returns, so the lock is not held during the loop.
    int count(uint32_t event) {
        int n = 0;
        for (const Block& b : seen()) n += b.event == event;
        return n;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<Block> seen_;
    std::string holdAt_;
    bool held_ = false;
};

struct AcuInstanceTest : testing::Test {
    stubs::Pipeline pipeline;
    testsupport::TempDir voices;
    // A copy of the stub's operations, in which SetUp replaces only the output.
    SNVStageOperations sig = stubs::Stage<SNV_SIG>::operations;
    Application application;
    ttsHandleType instance = nullptr;

    void SetUp() override {
        sig.output = samplesOfLine;
        SNVSetStage(SNV_SIG, &sig);
        SNVSetStage(SNV_ACU, &acu::kOps);
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
        ASSERT_NO_FATAL_FAILURE(stubs::giveToyVoice(pipeline.session, voices, instance));
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&Application::collect),
                                      reinterpret_cast<intptr_t>(&application), TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    void TearDown() override {
        // If an assertion ended the test before its own release(), the callback might still be
        // holding its thread, so it is let go before the instance is deleted.
        application.release();
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
    }
    SNVResult read(const char* text, uint32_t mode) {
        return ttsRead(instance, text, kBuffer, kAnsi, kMultiLine, mode);
    }
    // The count must match exactly: once more than n ends have been recorded, the condition stays
    // false and the wait fails.
    bool endings(int n) {
        return testsupport::waitUntil(
            [&] { return application.count(TTSEVT_ENDOFSPEECH) == n && ttsDone(instance) != 0; });
    }
};

TEST_F(AcuInstanceTest, ATextComesOutAsFullBlocksAndEndsOnce) {
    // The read blocks, so the events can be checked as soon as it returns.
    ASSERT_EQ(read("Uno.\nDos.\nTres.", kBlocking), TTS_OK);
    std::vector<std::string> bookmarks;
    int blocks = 0;
    for (const Block& b : application.seen()) {
        if (b.event == TTSEVT_BOOKMARK) bookmarks.push_back(b.text);
        if (b.event != TTSEVT_DATA) continue;
        ++blocks;
        // 4000 samples of two bytes make 8000 bytes, and 4000 / 16000 s is 250 ms.
        EXPECT_EQ(b.bytes, 8000u);
        EXPECT_EQ(b.duration, 250);
    }
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(bookmarks, (std::vector<std::string>{"Uno.", "Dos.", "Tres."}));
    EXPECT_EQ(application.count(TTSEVT_AUDIOSTART), 1);
    EXPECT_EQ(application.count(TTSEVT_ENDOFSPEECH), 1);
    EXPECT_EQ(application.seen().back().event, static_cast<uint32_t>(TTSEVT_ENDOFSPEECH));
}

TEST_F(AcuInstanceTest, AStopInMidTextGivesOneEndOfSpeech) {
    // The same string that samplesOfLine makes for the second line, so the hold falls in mid text.
    application.holdAt("\\kDos.");
    ASSERT_EQ(read("Uno.\nDos.\nTres.\nCuatro.", kNonBlocking), TTS_OK);
    ASSERT_TRUE(application.waitHeld());
    // The stop is given while the callback still holds the second block, so the synthesis cannot
    // have run on to the later lines.
    EXPECT_EQ(ttsStop(instance), TTS_OK);
    application.release();
    EXPECT_TRUE(endings(1));
    // At most the blocks of "Uno." and "Dos.", the second having been delivered before the stop.
    EXPECT_LE(application.count(TTSEVT_DATA), 2) << "nothing of the text after the stop";

    // A stopped instance must still read a new text; its end of speech brings the total to two.
    ASSERT_EQ(read("Cinco.", kBlocking), TTS_OK);
    EXPECT_EQ(application.count(TTSEVT_ENDOFSPEECH), 2);
    EXPECT_EQ(application.seen().back().event, static_cast<uint32_t>(TTSEVT_ENDOFSPEECH));
}

TEST_F(AcuInstanceTest, TheAudioRequestIsComparedWithWhatAcuSpeaksTo) {
    SNVAsInstance(instance)->engine->shared.sig.sampleRate = 16000;  // as a voice sets it
    unsigned char ready = 0;
    ASSERT_EQ(ttsAudioFreeSpace(instance, &ready), TTS_OK);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(ttsAudioFreeSpace(instance, nullptr), TTS_OK);
    EXPECT_EQ(ttsSetAudio(instance, "", "", "", 0), TTS_OK) << "no destination, linear: as it is";
    // The refused destination must leave the instance usable, which the next request and the read
    // show.
    EXPECT_EQ(ttsSetAudio(instance, "NoSuchDestination", "out.wav", "l", 0), SNV_ERR_LIB_LOAD);
    EXPECT_EQ(ttsSetAudio(instance, "", "", "u", 0), TTS_OK);
    ASSERT_EQ(read("Uno.", kBlocking), TTS_OK);
    // Exactly one data block is required first, so the loop below cannot pass without checking
    // anything.
    ASSERT_EQ(application.count(TTSEVT_DATA), 1);
    for (const Block& b : application.seen()) {
        if (b.event == TTSEVT_DATA) {
            EXPECT_EQ(b.bytes, 4000u) << "mu-law: a byte a sample";
        }
    }
}

}  // namespace
