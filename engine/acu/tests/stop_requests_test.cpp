// Stops among the other requests of an instance that plays in real time
// (fixvox into SonAudioBoard on the null device): a stop of a paused text,
// stops and skips while the synthesis thread cannot take requests, and a
// session deleted while another thread calls its instance. Each case once
// left the next text paused, refused a stop as an internal error, or raced;
// a watchdog turns a hang into a failure.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "board_reading.h"
#include "core/handle/handles.h"
#include "core/handle/instance_handle.h"
#include "event_timeline.h"
#include "plat/thread.h"
#include "stts.h"
#include "testsupport/watchdog.h"

namespace stop_requests_test {
namespace {

using namespace std::chrono_literals;

using acu_test::kText;
const char* const kShort = "<speak version='1.0' xml:lang='es'>Hola.</speak>";

// The events heard, and a gate that holds the synthesis thread in its next
// data event until it is opened.
class Listener {
public:
    static int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
        auto* self = reinterpret_cast<Listener*>(user);
        if (event == TTSEVT_TRACE) return 0;
        self->heard_.note(event);
        if (event == TTSEVT_TEXT && param) {
            std::lock_guard<std::mutex> hold(self->textsLock_);
            self->texts_.emplace_back(reinterpret_cast<const char*>(param));
        }
        if (event == TTSEVT_DATA && self->holding_.exchange(false)) {
            self->held_.set();
            self->opened_.wait(plat::kInfinite);
        }
        return 0;
    }
    bool waitFor(uint32_t event, size_t n = 0) {
        return heard_.waitFor([event](uint32_t e) { return e == event; }, 20s, n).has_value();
    }
    size_t count(uint32_t event) {
        return heard_.select([event](uint32_t e) { return e == event; }).size();
    }
    // The next data event waits until open() is called; true once it waits.
    bool hold() {
        holding_ = true;
        return held_.wait(20000) == plat::WaitResult::Signalled;
    }
    void open() { opened_.set(); }
    // The start of each text read so far.
    std::vector<std::string> texts() {
        std::lock_guard<std::mutex> hold(textsLock_);
        return texts_;
    }

private:
    std::mutex textsLock_;
    std::vector<std::string> texts_;
    acu_test::EventTimeline<uint32_t> heard_;
    std::atomic<bool> holding_{false};
    plat::Event held_{false, false};
    plat::Event opened_{false, false};
};

class StopRequestsTest : public acu_test::BoardReading<Listener> {
protected:
    // A plain text: handing it in takes nothing the held thread holds.
    SNVResult readPlain(const char* text) {
        return ttsRead(instance, text, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_MULTILINE,
                       TTS_PROCESSING_NONBLOCKING);
    }
    bool done() {
        for (int i = 0; i < 2000 && !ttsDone(instance); ++i) std::this_thread::sleep_for(10ms);
        return ttsDone(instance) != 0;
    }
};

// Pause, stop and read at once: the stop ends the pause, and the new text
// plays to its end without a resume.
TEST_F(StopRequestsTest, AStopEndsThePauseForTheNextText) {
    const testsupport::Watchdog watchdog("pause, stop and read", 90s);
    for (size_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
        ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART, 2 * round));
        ASSERT_EQ(ttsPause(instance), TTS_OK) << ttsGetError(instance);
        ASSERT_TRUE(listener.waitFor(TTSEVT_PAUSE, round));
        ASSERT_EQ(ttsStop(instance), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(read(kShort), TTS_OK) << ttsGetError(instance);
        EXPECT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART, 2 * round + 1)) << "the new text stays paused";
        EXPECT_TRUE(done());
        EXPECT_EQ(SNVPaused(SNVAsInstance(instance)).load(), 0);
    }
    EXPECT_EQ(listener.count(TTSEVT_RESUME), 0u);
}

// While the synthesis thread is held in a callback, its requests pile up:
// every stop is still taken (it supersedes what waits), a text read after
// the last stop is the one that plays, and skips and pauses that find the
// queue full are refused as busy, with a message that says so.
TEST_F(StopRequestsTest, StopsAreTakenWhileTheRequestQueueIsFull) {
    const testsupport::Watchdog watchdog("requests while the thread is held", 60s);
    ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.hold());
    for (int pair = 0; pair < 60; ++pair) {
        ASSERT_EQ(readPlain("Uno."), TTS_OK) << pair << ": " << ttsGetError(instance);
        ASSERT_EQ(ttsStop(instance), TTS_OK) << pair << ": " << ttsGetError(instance);
    }
    SNVResult skipped = TTS_OK;
    for (int n = 0; n < 3 * SNV_REQUEST_FIFO_CODES && skipped == TTS_OK; ++n) {
        skipped = ttsSkip(instance, TTS_SKIP_SENTENCES, 1);
    }
    EXPECT_EQ(skipped, TTS_E_BUSY);
    EXPECT_STREQ(ttsGetError(instance),
                 "ttsSkip: the instance is busy, its queue of requests is full; call again later\n");
    EXPECT_EQ(ttsStop(instance), TTS_OK) << "right after the queue was full: " << ttsGetError(instance);
    ASSERT_EQ(readPlain("Fin."), TTS_OK) << ttsGetError(instance);
    const size_t textsBefore = listener.texts().size();
    listener.open();
    EXPECT_TRUE(done());
    const std::vector<std::string> texts = listener.texts();
    ASSERT_EQ(texts.size(), textsBefore + 1) << "only the text read after the last stop is read";
    EXPECT_NE(texts.back().find("Fin."), std::string::npos) << texts.back();
}

// A session deleted while another thread calls its instance: the deletion
// lets any thread call the instance, as the other thread's call reads.
TEST_F(StopRequestsTest, ASessionIsDeletedWhileAnotherThreadCallsItsInstance) {
    ASSERT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "no"), TTS_OK);
    ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
    std::atomic<bool> calling{true};
    std::atomic<int> calls{0};
    std::thread caller([&] {
        int32_t speed = 0;
        while (calling.load() && ttsGetSpeed(instance, &speed) != TTS_E_INVALID_HANDLE) ++calls;
    });
    {
        const testsupport::Watchdog watchdog("deleting the session under calls", 30s);
        for (int i = 0; i < 2000 && calls.load() < 10; ++i) std::this_thread::sleep_for(1ms);
        EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        calling = false;
        caller.join();
    }
    session = instance = voice = nullptr;
}

}  // namespace
}  // namespace stop_requests_test
