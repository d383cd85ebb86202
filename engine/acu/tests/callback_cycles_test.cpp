// Callbacks that call their instance back while other threads deliver too:
// a window procedure and a function that register a new target from inside
// a delivery, a function whose delivery on another thread waits for the drive
// lock that the re-registering delivery holds, and callbacks that make a
// failing call on the error event of a failing call. fixvox reads into
// SonAudioBoard on the null device (events from the Notifier as it plays) and
// into a file (events from the synthesis thread). Each case once hung or
// overflowed the stack; a watchdog turns a hang into a failure.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "board_reading.h"
#include "core/handle/handles.h"
#include "core/handle/instance_handle.h"
#include "event_timeline.h"
#include "plat/thread.h"
#include "plat/window.h"
#include "stts.h"
#include "testsupport/watchdog.h"

namespace callback_cycles_test {
namespace {

using namespace std::chrono_literals;

using acu_test::kText;

class Listener {
public:
    static int32_t TTSAPI hear(uint32_t event, uintptr_t, intptr_t user) {
        if (event != TTSEVT_TRACE) reinterpret_cast<Listener*>(user)->heard_.note(event);
        return 0;
    }
    bool waitFor(uint32_t event) {
        return heard_.waitFor([event](uint32_t e) { return e == event; }, 20s).has_value();
    }
    bool heard(uint32_t event) {
        return !heard_.select([event](uint32_t e) { return e == event; }).empty();
    }

private:
    acu_test::EventTimeline<uint32_t> heard_;
};

// Where the speech goes: the null sound device, played in real time, or a
// file, written as fast as it is made.
struct Destination {
    const char* name;
    bool file;
};
const Destination kDestinations[] = {{"the null sound device", false}, {"a file", true}};

class CallbackCyclesTest : public acu_test::BoardReading<Listener> {
protected:
    void speakInto(const Destination& d) {
        if (!d.file) return;
        ASSERT_EQ(ttsSetAudio(instance, "SonAudioFile", dir.file("speech.wav").c_str(), "l", 0), TTS_OK)
            << ttsGetError(instance);
    }
    SNVResult registerFunction(ttsEventCallbackType function, void* user) {
        return ttsRegisterCallback(instance, reinterpret_cast<void*>(function), reinterpret_cast<intptr_t>(user),
                                   TTS_CALLBACK_FUNCTION);
    }
    // Each case of a table makes its own instance: the fixture's is gone
    // before the first, and each case ends with its deletion.
    void beginCases() {
        TearDown();
        session = instance = voice = nullptr;
    }
    void endCase() {
        {
            const testsupport::Watchdog watchdog("deleting the instance", 30s);
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
        instance = nullptr;
        TearDown();
        session = voice = nullptr;
    }
};

// A window procedure serving the instance's events switches the events,
// at its 20th message, to a function or to another window. The sender of
// that message waits for the procedure to return: the registration must
// not wait for it.
struct SwitchingWindow {
    ttsHandleType instance;
    Listener* listener;
    plat::WindowHandle next;  // null: switch to the listener's function
    int messages = 0;
    SNVResult switched = SNV_ERR_REFUSED;

    static intptr_t proc(plat::WindowHandle, uint32_t msg, uintptr_t, intptr_t, void* user) {
        auto* self = static_cast<SwitchingWindow*>(user);
        if (msg < TTS_EVENT_MESSAGE_BASE || msg > TTS_EVENT_MESSAGE_BASE + TTSEVT_LANGUAGECHANGE) return 0;
        if (++self->messages != 20) return 0;
        if (self->next) {
            self->switched = ttsRegisterCallback(self->instance, self->next, 0, TTS_CALLBACK_WINDOW);
            return 0;
        }
        self->switched = ttsRegisterCallback(self->instance, reinterpret_cast<void*>(&Listener::hear),
                                             reinterpret_cast<intptr_t>(self->listener), TTS_CALLBACK_FUNCTION);
        if (self->switched == TTS_OK)
            self->switched = ttsRegisterCallback(self->instance, nullptr, 0, TTS_CALLBACK_WINDOW);
        return 0;
    }
};

// The window that takes over: it notes the end of speech.
intptr_t noteEnd(plat::WindowHandle, uint32_t msg, uintptr_t, intptr_t, void* user) {
    if (msg == TTS_EVENT_MESSAGE_BASE + TTSEVT_ENDOFSPEECH) static_cast<std::atomic<bool>*>(user)->store(true);
    return 0;
}

TEST_F(CallbackCyclesTest, AWindowProcedureRegistersANewTargetWhileServingAnEvent) {
    beginCases();
    for (const Destination& d : kDestinations) {
        for (bool toWindow : {false, true}) {
            SCOPED_TRACE(std::string(d.name) + (toWindow ? ", to another window" : ", to a function"));
            SetUp();
            ASSERT_EQ(registerFunction(nullptr, nullptr), TTS_OK);
            speakInto(d);
            std::atomic<bool> nextWindowEnded{false};
            plat::WindowHandle next = toWindow ? plat::windowCreate(noteEnd, &nextWindowEnded) : nullptr;
            Listener taking;  // the function that takes over
            SwitchingWindow switching{instance, &taking, next};
            plat::WindowHandle first = plat::windowCreate(SwitchingWindow::proc, &switching);
            ASSERT_EQ(ttsRegisterCallback(instance, first, 0, TTS_CALLBACK_WINDOW), TTS_OK);
            ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
            {
                const testsupport::Watchdog watchdog("switching targets from a window procedure", 60s);
                auto ended = [&] { return toWindow ? nextWindowEnded.load() : taking.heard(TTSEVT_ENDOFSPEECH); };
                for (int i = 0; i < 3000 && !ended(); ++i) plat::dispatchOne(10);
                EXPECT_TRUE(ended()) << "the end of speech reached the new target";
            }
            EXPECT_EQ(switching.switched, TTS_OK);
            EXPECT_GE(switching.messages, 20);
            endCase();
            plat::windowDestroy(first);
            if (next) plat::windowDestroy(next);
        }
    }
}

// The data event (synthesis thread, drive lock held) registers its function
// again while a delivery on another thread (the Notifier's events, or the
// error event of a failing call on an application thread) asks for what
// needs the drive lock: the speed, which is refused after 5 s without it,
// and a lexicon entry, which waits for it without a limit.
struct Reregistering {
    ttsHandleType instance;
    ttsHandleType lexicon;
    uint64_t synthesisThread;
    plat::Event otherInside{false, false};
    std::atomic<int> registrations{0};
    std::atomic<int> calls{0};
    std::atomic<int> refusals{0};
    std::atomic<bool> ended{false};

    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t, intptr_t user) {
        auto* self = reinterpret_cast<Reregistering*>(user);
        if (event == TTSEVT_TRACE) return 0;
        if (event == TTSEVT_ENDOFSPEECH) self->ended = true;
        if (plat::currentThreadId() == self->synthesisThread) {
            if (event != TTSEVT_DATA) return 0;
            if (self->otherInside.wait(200) == plat::WaitResult::Signalled) std::this_thread::sleep_for(10ms);
            if (ttsRegisterCallback(self->instance, reinterpret_cast<void*>(&onEvent), user, TTS_CALLBACK_FUNCTION) ==
                TTS_OK) {
                ++self->registrations;
            }
            return 0;
        }
        if (event == TTSEVT_ENDOFSPEECH) return 0;
        self->otherInside.set();
        int32_t speed = 0;
        char entry[TTS_LEXICON_ENTRY_SIZE];
        if (ttsGetSpeed(self->instance, &speed) != TTS_OK) ++self->refusals;
        if (ttsGetLexiconEntry(self->lexicon, "casa", entry) != TTS_OK) ++self->refusals;
        ++self->calls;
        return 0;
    }
};

TEST_F(CallbackCyclesTest, AFunctionRegisteredAgainInsideTheDataEventWaitsForNoOtherDelivery) {
    beginCases();
    for (const Destination& d : kDestinations) {
        SCOPED_TRACE(d.name);
        SetUp();
        speakInto(d);
        ASSERT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK);
        ttsHandleType lexicon = nullptr;
        ASSERT_EQ(ttsNewLexicon(&lexicon, voice, dir.write("words.lex", "\"casa\" = \"hogar\"\n").c_str()), TTS_OK)
            << ttsGetError(instance);
        Reregistering again{instance, lexicon, SNVAsInstance(instance)->thread->id()};
        ASSERT_EQ(registerFunction(&Reregistering::onEvent, &again), TTS_OK);
        {
            const testsupport::Watchdog watchdog("registering again inside the data event", 60s);
            // An application thread's failing calls raise error events on
            // that thread: deliveries beside the synthesis thread's, also
            // where no Notifier plays.
            std::atomic<bool> reading{true};
            std::thread failing([&] {
                while (reading.load()) {
                    ttsEnableEvent(instance, -1, 1);
                    std::this_thread::sleep_for(5ms);
                }
            });
            ASSERT_EQ(read(kText), TTS_OK) << ttsGetError(instance);
            for (int i = 0; i < 3000 && !again.ended.load(); ++i) std::this_thread::sleep_for(10ms);
            reading = false;
            failing.join();
            EXPECT_TRUE(again.ended.load());
        }
        EXPECT_GT(again.registrations.load(), 0);
        EXPECT_GT(again.calls.load(), 0);
        EXPECT_EQ(again.refusals.load(), 0) << "a call on another thread waited for the drive lock and was refused";
        endCase();
    }
}

// A callback that answers an error event with a call that fails again:
// the second failure is told by the call's result, not by an error event
// raised inside the call, which would recurse until the stack overflowed.
struct Recursing {
    ttsHandleType instance;
    int depth = 0;
    int deepest = 0;
    int errors = 0;
    SNVResult inner = TTS_OK;

    void onError() {
        ++errors;
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth < 50) inner = ttsEnableEvent(instance, -1, 1);  // a bound, should the rule break
        --depth;
    }
    static int32_t TTSAPI function(uint32_t event, uintptr_t, intptr_t user) {
        if (event == TTSEVT_ERROR) reinterpret_cast<Recursing*>(user)->onError();
        return 0;
    }
    static intptr_t window(plat::WindowHandle, uint32_t msg, uintptr_t, intptr_t, void* user) {
        if (msg == TTS_EVENT_MESSAGE_BASE + TTSEVT_ERROR) static_cast<Recursing*>(user)->onError();
        return 0;
    }
};

TEST_F(CallbackCyclesTest, AFailingCallInsideTheErrorEventRaisesNoErrorEvent) {
    beginCases();
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "a window" : "a function");
        SetUp();
        Recursing recursing{instance};
        plat::WindowHandle w = nullptr;
        if (window) {
            w = plat::windowCreate(Recursing::window, &recursing);
            ASSERT_EQ(registerFunction(nullptr, nullptr), TTS_OK);
            ASSERT_EQ(ttsRegisterCallback(instance, w, 0, TTS_CALLBACK_WINDOW), TTS_OK);
        } else {
            ASSERT_EQ(registerFunction(&Recursing::function, &recursing), TTS_OK);
        }
        const testsupport::Watchdog watchdog("a failing call inside the error event", 30s);
        EXPECT_EQ(ttsEnableEvent(instance, 100, 1), TTS_E_INVALID_ARGUMENT);
        EXPECT_EQ(recursing.errors, 1);
        EXPECT_EQ(recursing.deepest, 1);
        EXPECT_EQ(recursing.inner, TTS_E_INVALID_ARGUMENT);
        EXPECT_STREQ(ttsGetError(instance), "Invalid event number (-1)\n") << "the inner call's error is kept";
        EXPECT_EQ(ttsEnableEvent(instance, 100, 1), TTS_E_INVALID_ARGUMENT);
        EXPECT_EQ(recursing.errors, 2) << "an error outside the callbacks is raised again";
        endCase();
        if (w) plat::windowDestroy(w);
    }
}

}  // namespace
}  // namespace callback_cycles_test
