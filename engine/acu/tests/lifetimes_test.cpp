// Threads and lifetimes of an instance that plays in real time: fixvox reads
// through the C interface into SonAudioBoard on the null device, and the
// events come from the Notifier's thread while the application's thread calls
// back into the instance. Each case once hung or lost an event; a watchdog
// turns a hang into a failure.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "board_reading.h"
#include "core/handle/handles.h"
#include "core/handle/instance_handle.h"
#include "event_timeline.h"
#include "plat/waveout.h"
#include "plat/window.h"
#include "stts.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"
#include "testsupport/watchdog.h"

namespace lifetimes_test {
namespace {

using namespace std::chrono_literals;

// Two sentences with a bookmark in each: a little over two seconds of audio.
const char* const kMarked =
    "<speak version='1.0' xml:lang='es'>El tren sali\xF3 de la estaci\xF3n <mark name='primera'/>con retraso. "
    "Nadie sab\xED"
    "a cu\xE1ndo llegar\xED"
    "a <mark name='segunda'/>a Madrid.</speak>";
const char* const kShort = "<speak version='1.0' xml:lang='es'>Hola, <mark name='breve'/>amigo.</speak>";

struct Heard {
    uint32_t event;
    std::string mark;
};

class Listener {
public:
    static int32_t TTSAPI hear(uint32_t event, uintptr_t param, intptr_t user) {
        if (event == TTSEVT_TRACE) return 0;
        Heard h{event, {}};
        if (event == TTSEVT_BOOKMARK && param) h.mark = reinterpret_cast<const char*>(param);
        reinterpret_cast<Listener*>(user)->heard_.note(h);
        return 0;
    }
    bool waitFor(uint32_t event, size_t n = 0) {
        return heard_.waitFor([event](const Heard& h) { return h.event == event; }, 20s, n).has_value();
    }
    size_t count(uint32_t event) {
        return heard_.select([event](const Heard& h) { return h.event == event; }).size();
    }
    std::vector<std::string> marks() {
        std::vector<std::string> names;
        for (const Heard& h : heard_.select([](const Heard& h) { return h.event == TTSEVT_BOOKMARK; })) {
            names.push_back(h.mark);
        }
        return names;
    }

private:
    acu_test::EventTimeline<Heard> heard_;
};

class AcuLifetimeTest : public acu_test::BoardReading<Listener> {
protected:
    bool done() {
        return testsupport::waitUntil([this] { return ttsDone(instance) != 0; });
    }
};

// "Delete the instance once it has finished speaking": the window procedure
// serves the end of speech that the Notifier sends, and the deletion must
// answer that sender before it waits for the Notifier to end.
struct DeletingWindow {
    ttsHandleType* instance;
    SNVResult deleted = SNV_ERR_REFUSED;
    bool done = false;
    static intptr_t proc(plat::WindowHandle, uint32_t msg, uintptr_t, intptr_t, void* user) {
        auto* self = static_cast<DeletingWindow*>(user);
        if (self->done || msg != TTS_EVENT_MESSAGE_BASE + TTSEVT_ENDOFSPEECH) return 0;
        self->done = true;
        self->deleted = ttsDeleteInstance(*self->instance);
        *self->instance = nullptr;
        return 0;
    }
};

TEST_F(AcuLifetimeTest, TheWindowServingTheEndOfSpeechDeletesTheInstance) {
    DeletingWindow deleting{&instance};
    plat::WindowHandle window = plat::windowCreate(DeletingWindow::proc, &deleting);
    ASSERT_EQ(ttsRegisterCallback(instance, window, 0, TTS_CALLBACK_WINDOW), TTS_OK);
    ASSERT_EQ(read(kShort), TTS_OK) << ttsGetError(instance);
    {
        testsupport::Watchdog watchdog("deleting the instance from its end of speech");
        while (!deleting.done) plat::dispatchOne(10);
    }
    EXPECT_EQ(deleting.deleted, TTS_OK);
    plat::windowDestroy(window);
}

// The pass holds the record while it sends events to the window of this
// thread; calls that need the record meanwhile serve those messages while
// they wait, instead of waiting for a pass that waits for them.
TEST_F(AcuLifetimeTest, CallsOnTheWindowsThreadDuringAReadServeItsMessages) {
    std::atomic<int> ends{0};
    plat::WindowHandle window = plat::windowCreate(
        [](plat::WindowHandle, uint32_t msg, uintptr_t, intptr_t, void* user) -> intptr_t {
            if (msg == TTS_EVENT_MESSAGE_BASE + TTSEVT_ENDOFSPEECH) ++*static_cast<std::atomic<int>*>(user);
            return 0;
        },
        &ends);
    ASSERT_EQ(ttsRegisterCallback(instance, window, 0, TTS_CALLBACK_WINDOW), TTS_OK);
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    {
        testsupport::Watchdog watchdog("interface calls during a read with a window");
        while (ends.load() == 0) {
            unsigned char ready = 0;
            EXPECT_EQ(ttsAudioFreeSpace(instance, &ready), TTS_OK);
            char* examples = nullptr;
            EXPECT_EQ(ttsGetExamples(instance, &examples), TTS_OK);
            SNVFree(examples);
            EXPECT_EQ(ttsSetAudio(instance, "SonAudioBoard", "", "l", 0), TTS_OK) << "the same audio: no change";
            plat::pumpMessages();
        }
    }
    EXPECT_EQ(listener.marks(), (std::vector<std::string>{"primera", "segunda"}));
    plat::windowDestroy(window);
}

// Several threads wait for the synthesis thread at once, while it reads:
// each gets the answer to its own request.
TEST_F(AcuLifetimeTest, ThreadsSynchronizingAtOnceEachGetTheirAnswer) {
    auto* handle = SNVAsInstance(instance);
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    std::atomic<int> failures{0};
    {
        testsupport::Watchdog watchdog("SNVSynchronize on four threads");
        std::vector<std::thread> waiters;
        for (int t = 0; t < 4; ++t) {
            waiters.emplace_back([&] {
                for (int n = 0; n < 200; ++n) failures += SNVSynchronize(handle) != SNV_OK;
            });
        }
        for (std::thread& w : waiters) w.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(done());
}

// A voice of another rate, activated while the last text still plays (the
// pipeline is idle by then and rebinds the destination at once): the text
// plays out, and its bookmarks and its end of speech reach the application.
TEST_F(AcuLifetimeTest, AVoiceOfAnotherRateWaitsForTheAudioPlaying) {
    ttsHandleType slow = nullptr;
    ASSERT_EQ(ttsNewVoice(&slow, instance, "fixvox", 8000, "u"), TTS_OK) << ttsGetError(instance);
    ASSERT_EQ(ttsActivateVoice(voice), TTS_OK) << "the new voice is in force once made";
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    // Synthesis runs well ahead of the playing: the pipeline is idle while
    // most of the text has still to be heard.
    ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART));
    auto* engine = SNVAsInstance(instance)->engine;
    ASSERT_TRUE(testsupport::waitUntil([engine] { return SNVPipelineIdle(engine); }));
    ASSERT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 0u) << "the text ended before the switch";
    ASSERT_EQ(ttsActivateVoice(slow), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_ENDOFSPEECH)) << "the end of speech was lost";
    EXPECT_TRUE(done());
    EXPECT_EQ(listener.marks(), (std::vector<std::string>{"primera", "segunda"}));
    EXPECT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 1u);

    // The new voice reads at its own rate.
    ASSERT_EQ(read(kShort, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
    EXPECT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 2u);
}

// A blocking read while a text plays stops that text first; the stop's end
// of speech comes from the Notifier, perhaps after the new text has started,
// and must not end the new one.
TEST_F(AcuLifetimeTest, TheEndOfAStoppedTextLeavesTheNextTextReading) {
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART));
    {
        testsupport::Watchdog watchdog("a blocking read after a stop");
        ASSERT_EQ(read(kShort, TTS_PROCESSING_BLOCKING), TTS_OK) << ttsGetError(instance);
    }
    EXPECT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 2u) << "the stop's end and the new text's";
    const std::vector<std::string> marks = listener.marks();
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back(), "breve") << "the read returned before its text had played";
    EXPECT_NE(ttsDone(instance), 0);

    // Pause and resume act on the text that plays after such a stop.
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART, 2));
    ASSERT_EQ(read(kMarked), TTS_OK);
    ASSERT_EQ(ttsStop(instance), TTS_OK);
    ASSERT_EQ(read(kMarked), TTS_OK);
    ASSERT_TRUE(listener.waitFor(TTSEVT_AUDIOSTART, 3));
    ASSERT_EQ(ttsPause(instance), TTS_OK);
    EXPECT_TRUE(listener.waitFor(TTSEVT_PAUSE)) << "the pause was dropped";
    ASSERT_EQ(ttsResume(instance), TTS_OK);
    EXPECT_TRUE(listener.waitFor(TTSEVT_RESUME));
    EXPECT_TRUE(done());
}

// A replaced function is not called once ttsRegisterCallback has returned:
// its user value may be freed then.
TEST_F(AcuLifetimeTest, AReplacedFunctionIsNotCalledAfterTheReplacementReturns) {
    struct Counting {
        std::atomic<bool> retired{false};
        std::atomic<int> calls{0};
        std::atomic<int> lateCalls{0};
        static int32_t TTSAPI count(uint32_t, uintptr_t, intptr_t user) {
            auto* self = reinterpret_cast<Counting*>(user);
            ++self->calls;
            std::this_thread::sleep_for(1ms);  // a delivery takes a while: the replacement meets one under way
            if (self->retired.load()) ++self->lateCalls;
            return 0;
        }
    };
    Counting first;
    ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&Counting::count),
                                  reinterpret_cast<intptr_t>(&first), TTS_CALLBACK_FUNCTION),
              TTS_OK);
    ASSERT_EQ(read(kMarked), TTS_OK) << ttsGetError(instance);
    ASSERT_TRUE(testsupport::waitUntil([&first] { return first.calls.load() >= 3; })) << "the first function is called";
    ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&Listener::hear),
                                  reinterpret_cast<intptr_t>(&listener), TTS_CALLBACK_FUNCTION),
              TTS_OK);
    first.retired = true;
    EXPECT_TRUE(done());
    EXPECT_EQ(first.lateCalls.load(), 0);
}

}  // namespace
}  // namespace lifetimes_test
