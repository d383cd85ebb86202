// Stops, deletions and registrations while fixvox plays in real time
// (SonAudioBoard on the null device): the end of speech of a stopped text
// comes from the Notifier's thread, which takes the record to move the read
// queue on, while the synthesis thread and the application's threads take
// it too. Each case once hung, crashed or called a function after it was
// replaced; a watchdog turns a hang into a failure.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "board_reading.h"
#include "event_timeline.h"
#include "plat/thread.h"
#include "stts.h"
#include "testsupport/wait.h"
#include "testsupport/watchdog.h"

namespace board_threads_test {
namespace {

using namespace std::chrono_literals;

using acu_test::kText;

struct Heard {
    uint32_t event;
    uint64_t thread;
};

class Listener {
public:
    static int32_t TTSAPI hear(uint32_t event, uintptr_t, intptr_t user) {
        if (event != TTSEVT_TRACE) reinterpret_cast<Listener*>(user)->heard_.note({event, plat::currentThreadId()});
        return 0;
    }
    bool waitFor(uint32_t event, size_t n = 0) {
        return heard_.waitFor([event](const Heard& h) { return h.event == event; }, 20s, n).has_value();
    }
    size_t count(uint32_t event) {
        return heard_.select([event](const Heard& h) { return h.event == event; }).size();
    }

private:
    acu_test::EventTimeline<Heard> heard_;
};

class AcuBoardThreadsTest : public acu_test::BoardReading<Listener> {
protected:
    bool done() {
        return testsupport::waitUntil([this] { return ttsDone(instance) != 0; });
    }
    // The fixture's instance, made callable from any thread.
    void shareInstance() { ASSERT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK); }
};

// Each read is stopped at once, so that every stop meets the end of speech
// of the stop before it on its way from the Notifier: each stop takes
// effect at once, and the instance is done once the last end has come
// (each stop once waited two seconds for the Notifier, which waited for the
// stopping thread: a minute for these 30).
TEST_F(AcuBoardThreadsTest, ReadsStoppedAtOnceEndWithoutWaitingForEachOther) {
    {
        const testsupport::Watchdog watchdog("30 reads each stopped at once", 40s);
        for (int n = 0; n < 30; ++n) {
            ASSERT_EQ(read(kText), TTS_OK) << n << ": " << ttsGetError(instance);
            ASSERT_EQ(ttsStop(instance), TTS_OK) << n << ": " << ttsGetError(instance);
        }
        EXPECT_TRUE(done());
    }
    ASSERT_EQ(read(kText, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
    EXPECT_GT(listener.count(TTSEVT_DATA), 0u);
}

// Skips while the text plays: the Notifier ends each skipped utterance and
// reads the pending sentence skip as the synthesis thread sets it.
TEST_F(AcuBoardThreadsTest, SkipsWhileTheTextPlaysEndIt) {
    const testsupport::Watchdog watchdog("skips while the text plays", 60s);
    ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART));
    for (int n = 0; n < 20; ++n) {
        ASSERT_EQ(ttsSkip(instance, n % 2 ? TTS_SKIP_SENTENCES : TTS_SKIP_TO_SENTENCE, n % 2), TTS_OK);
        std::this_thread::sleep_for(20ms);  // spaces the skips over the playing; nothing is awaited
    }
    EXPECT_TRUE(done());
    EXPECT_GE(listener.count(TTSEVT_ENDOFSPEECH), 1u);
}

// The session is deleted while blocking readers on other threads read on
// its instance: the deletion stops their texts, their reads return and are
// refused from then on, and the deletion ends.
TEST_F(AcuBoardThreadsTest, DeletingTheSessionUnderBlockingReadersEnds) {
    TearDown();  // each case makes its own session
    for (int readers : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(readers) + " readers");
        SetUp();
        shareInstance();
        const testsupport::Watchdog watchdog("deleting the session under blocking readers", 60s);
        std::atomic<int> reading{0};
        std::vector<std::thread> threads;
        for (int r = 0; r < readers; ++r) {
            threads.emplace_back([this, &reading] {
                ++reading;
                while (read(kText, TTS_PROCESSING_BLOCKING) != TTS_E_INVALID_HANDLE) {}
            });
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return reading.load() == readers; }));
        ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART));
        EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(ttsStop(instance), TTS_E_INVALID_HANDLE);
        session = instance = voice = nullptr;
    }
}

// The application deletes the session from an event callback just as the
// instance's creating thread deletes the instance: each deletion waits for
// the other's thread, so the callback's deletion must not wait for the
// instance; it keeps the session and says so, and the creating thread then
// deletes it.
struct SessionDeleter {
    uint32_t event;
    ttsHandleType session;
    std::atomic<bool> acting{false};
    plat::Event inCallback{true, false};
    std::atomic<SNVResult> deleted{TTS_OK};

    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t, intptr_t user) {
        auto* self = reinterpret_cast<SessionDeleter*>(user);
        if (event != self->event || self->acting.exchange(true)) return 0;
        self->inCallback.set();
        std::this_thread::sleep_for(200ms);  // the creating thread's deletion is under way meanwhile, unseen
        self->deleted = ttsDeleteSession(self->session);
        return 0;
    }
};

TEST_F(AcuBoardThreadsTest, TheSessionDeletedFromACallbackWhileTheInstanceIsDeleted) {
    TearDown();
    const struct Case {
        const char* name;
        uint32_t event;
    } cases[] = {{"the data event, on the synthesis thread", TTSEVT_DATA},
                 {"a sentence, on the Notifier", TTSEVT_SENTENCE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SessionDeleter deleter{c.event, session};
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&SessionDeleter::onEvent),
                                      reinterpret_cast<intptr_t>(&deleter), TTS_CALLBACK_FUNCTION),
                  TTS_OK);
        const testsupport::Watchdog watchdog("deleting the session from a callback", 60s);
        ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
        ASSERT_EQ(deleter.inCallback.wait(20000), plat::WaitResult::Signalled);
        EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        EXPECT_NE(deleter.deleted.load(), TTS_OK) << "the session had an instance being deleted";
        EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        session = instance = voice = nullptr;
    }
}

// A function replaced from inside a callback on one thread: the data event
// (synthesis thread) replaces it while the Notifier is inside a delivery
// that took the old function. The replacement does not wait for that
// delivery, which may be waiting for the synthesis thread; the old function
// is let go when its last delivery returns, and a registration made outside
// the callbacks afterwards returns only once none is inside it, after which
// its user value may be freed and it is never called again.
struct Replaced {
    ttsHandleType instance;
    Listener* next;
    std::atomic<bool> replaced{false};
    std::atomic<bool> freed{false};  // what the application would have freed
    std::atomic<int> inside{0};
    std::atomic<int> lateCalls{0};
    plat::Event notifierInside{true, false};

    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t, intptr_t user) {
        auto* self = reinterpret_cast<Replaced*>(user);
        ++self->inside;
        if (self->freed.load()) ++self->lateCalls;
        if (event == TTSEVT_SENTENCE) {  // raised by the Notifier with real time
            self->notifierInside.set();
            std::this_thread::sleep_for(100ms);  // holds the Notifier inside while the function is replaced
        } else if (event == TTSEVT_DATA && !self->replaced.exchange(true)) {
            self->notifierInside.wait(5000);
            ttsRegisterCallback(self->instance, reinterpret_cast<void*>(&Listener::hear),
                                reinterpret_cast<intptr_t>(self->next), TTS_CALLBACK_FUNCTION);
        }
        if (self->freed.load()) ++self->lateCalls;
        --self->inside;
        return 0;
    }
};

TEST_F(AcuBoardThreadsTest, AFunctionReplacedInsideACallbackIsLetGoWhenItsLastDeliveryReturns) {
    Replaced first{instance, &listener};
    ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&Replaced::onEvent),
                                  reinterpret_cast<intptr_t>(&first), TTS_CALLBACK_FUNCTION),
              TTS_OK);
    const testsupport::Watchdog watchdog("replacing the function inside a callback", 60s);
    ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_SENTENCE)) << "the listener took over";
    ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&Listener::hear),
                                  reinterpret_cast<intptr_t>(&listener), TTS_CALLBACK_FUNCTION),
              TTS_OK);
    EXPECT_EQ(first.inside.load(), 0) << "a registration outside the callbacks waits for the old deliveries";
    first.freed = true;
    ASSERT_TRUE(listener.waitFor(TTSEVT_ENDOFSPEECH));
    EXPECT_TRUE(first.replaced.load());
    EXPECT_EQ(first.lateCalls.load(), 0);
}

}  // namespace
}  // namespace board_threads_test
