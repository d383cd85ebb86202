// Instances on stub stages: texts read through the synthesis thread, in
// blocking and slice mode, skip, stop and pause, the events that reach the
// application's function and window, the creator-thread check, and deletion.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "core/handle/instance_handle.h"
#include "plat/window.h"
#include "stts.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

namespace instances_test {
namespace {

using namespace std::chrono_literals;

struct Seen {
    uint32_t event;
    std::string text;  // of a data block, a tag or an error
    uint64_t thread;
    bool idleSet;  // the instance's idle event when the event arrived
};

// The application's function: notes every event but traces, then runs the
// test's hook on the thread that raised it.
class Listener {
public:
    SNVInstanceHandle* instance = nullptr;

    static int32_t TTSAPI collect(uint32_t event, uintptr_t param, intptr_t user) {
        auto* self = reinterpret_cast<Listener*>(user);
        if (event == TTSEVT_TRACE) return 0;
        std::string text;
        if (event == TTSEVT_DATA) text = reinterpret_cast<const AcuBlockType*>(param)->tags;
        if (event == TTSEVT_ERROR) text = reinterpret_cast<const char*>(param);
        const Seen seen{event, text, plat::currentThreadId(), self->instance->idle.isSignalled()};
        std::function<void(const Seen&)> hook;
        {
            std::lock_guard<std::mutex> hold(self->m_);
            self->seen_.push_back(seen);
            hook = self->hook_;
        }
        if (hook) hook(seen);
        return 0;
    }
    void setHook(std::function<void(const Seen&)> hook) {
        std::lock_guard<std::mutex> hold(m_);
        hook_ = std::move(hook);
    }
    void clear() {
        std::lock_guard<std::mutex> hold(m_);
        seen_.clear();
        hook_ = nullptr;
    }
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> hold(m_);
        return seen_;
    }
    // The texts of the data blocks, without the sentence tags.
    std::vector<std::string> data() {
        std::vector<std::string> texts;
        for (const Seen& s : seen()) {
            if (s.event == TTSEVT_DATA) texts.push_back(stubs::blockText(s.text));
        }
        return texts;
    }
    int count(uint32_t event) {
        int n = 0;
        for (const Seen& s : seen()) n += s.event == event;
        return n;
    }

private:
    std::mutex m_;
    std::vector<Seen> seen_;
    std::function<void(const Seen&)> hook_;
};

class Signal {
public:
    void set() {
        std::lock_guard<std::mutex> hold(m_);
        set_ = true;
        cv_.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> hold(m_);
        return cv_.wait_for(hold, 10s, [this] { return set_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool set_ = false;
};

// Holds the thread that arrives there until the test opens it.
struct Gate {
    Signal arrived;
    Signal opened;
    void arrive() {
        arrived.set();
        opened.wait();
    }
};

constexpr uint32_t kBuffer = TTS_INPUT_BUFFER, kAnsi = TTS_CODING_ANSI, kMultiLine = TTS_READING_MULTILINE;
constexpr uint32_t kNonBlocking = TTS_PROCESSING_NONBLOCKING, kBlocking = TTS_PROCESSING_BLOCKING,
                   kSlice = TTS_PROCESSING_SLICE;

struct InstanceTest : testing::Test {
    stubs::Pipeline pipeline;
    testsupport::TempDir voices;
    Listener listener;
    ttsHandleType instance = nullptr;

    void SetUp() override {
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
        ASSERT_NO_FATAL_FAILURE(stubs::giveToyVoice(pipeline.session, voices, instance));
        listener.instance = handle();
        ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&Listener::collect),
                                      reinterpret_cast<intptr_t>(&listener), TTS_CALLBACK_FUNCTION),
                  TTS_OK);
    }
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
    }

    SNVInstanceHandle* handle() { return SNVAsInstance(instance); }
    SNVResult read(const char* text, uint32_t mode = kNonBlocking) {
        return ttsRead(instance, text, kBuffer, kAnsi, kMultiLine, mode);
    }
    bool waitDone() {
        return eventually([this] { return ttsDone(instance) != 0; });
    }
    // Events delivered after the idle event is set may come a little later.
    static bool eventually(const std::function<bool()>& holds) { return testsupport::waitUntil(holds); }
    bool endings(int n) {
        return eventually([this, n] { return listener.count(TTSEVT_ENDOFSPEECH) == n; });
    }
    // Holds the thread at the data block of each text named.
    void holdAt(std::vector<std::pair<std::string, Gate*>> gates) {
        listener.setHook([gates](const Seen& s) {
            if (s.event != TTSEVT_DATA) return;
            for (auto& [text, gate] : gates) {
                if (stubs::blockText(s.text) == text) gate->arrive();
            }
        });
    }
};

TEST_F(InstanceTest, TwoTextsEndOneAfterTheOtherAndOnlyTheSecondEndLeavesTheInstanceIdle) {
    Gate gate;
    holdAt({{"Uno.", &gate}});
    ASSERT_EQ(read("Uno.\nDos."), TTS_OK);
    ASSERT_TRUE(gate.arrived.wait());
    ASSERT_EQ(read("Tres."), TTS_OK);
    EXPECT_FALSE(ttsDone(instance));
    gate.opened.set();
    ASSERT_TRUE(waitDone());
    ASSERT_TRUE(endings(2));

    EXPECT_EQ(listener.data(), (std::vector<std::string>{"Uno.", "Dos.", "Tres."}));
    std::vector<bool> idleAtEnd;
    for (const Seen& s : listener.seen()) {
        if (s.event == TTSEVT_ENDOFSPEECH) idleAtEnd.push_back(s.idleSet);
    }
    EXPECT_EQ(idleAtEnd, (std::vector<bool>{false, true}));
    uint32_t sequence = 0;
    EXPECT_EQ(ttsGetPromptID(instance, &sequence, 0), TTS_OK);
    EXPECT_EQ(sequence, 2u);
    EXPECT_EQ(ttsGetPromptID(instance, &sequence, 1), TTS_OK);
    EXPECT_EQ(sequence, 2u) << "the text TOP read last";
}

TEST_F(InstanceTest, ABlockingReadReturnsOnceItsTextHasEnded) {
    ASSERT_EQ(read("Uno.\nDos.", kBlocking), TTS_OK);
    EXPECT_EQ(listener.data(), (std::vector<std::string>{"Uno.", "Dos."}));
    EXPECT_TRUE(ttsDone(instance));
    EXPECT_TRUE(endings(1));
}

TEST_F(InstanceTest, ABlockingReadReturnsOnlyAfterItsEndOfSpeechReachedTheApplication) {
    // The idle event is set before the application gets the end of speech; a
    // slow callback shows whether the read waited for the delivery as well.
    std::atomic<bool> delivered{false};
    listener.setHook([&delivered](const Seen& s) {
        if (s.event != TTSEVT_ENDOFSPEECH) return;
        std::this_thread::sleep_for(50ms);  // a slow delivery, which the read must wait for
        delivered = true;
    });
    ASSERT_EQ(read("Uno.", kBlocking), TTS_OK);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 1);
}

TEST_F(InstanceTest, TheEndIsSeenWithTheEndOfSpeechEventSwitchedOff) {
    ASSERT_EQ(ttsEnableEvent(instance, TTSEVT_ENDOFSPEECH, 0), TTS_OK);
    ASSERT_EQ(read("Uno.", kBlocking), TTS_OK);
    EXPECT_TRUE(ttsDone(instance));
    EXPECT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 0);
    EXPECT_EQ(listener.count(TTSEVT_DATA), 1);
}

TEST_F(InstanceTest, SliceModeRunsEveryPassAndEveryEventOnTheCallersThread) {
    ASSERT_EQ(read("Uno.\nDos.", kSlice), TTS_OK);
    for (int pass = 0; !ttsDone(instance) && pass < 50; ++pass) ASSERT_EQ(read(nullptr, kSlice), TTS_OK);
    ASSERT_TRUE(ttsDone(instance));
    EXPECT_EQ(listener.data(), (std::vector<std::string>{"Uno.", "Dos."}));
    EXPECT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 1);
    for (const Seen& s : listener.seen()) EXPECT_EQ(s.thread, plat::currentThreadId()) << s.event;
}

TEST_F(InstanceTest, WithCallbackOnAsynchronousErrorsOnlyTheCreatorThreadGetsNoDataOrErrors) {
    ASSERT_EQ(ttsDeleteInstance(instance), TTS_OK);
    pipeline.session->settings.callbackOnAsynchronousErrorsOnly = 1;
    SetUp();
    ASSERT_EQ(ttsSkip(instance, 9, 0), TTS_E_INVALID_ARGUMENT);
    ASSERT_EQ(read("Uno.", kSlice), TTS_OK);
    for (int pass = 0; !ttsDone(instance) && pass < 50; ++pass) ASSERT_EQ(read(nullptr, kSlice), TTS_OK);
    EXPECT_EQ(listener.count(TTSEVT_ERROR), 0);
    EXPECT_EQ(listener.count(TTSEVT_DATA), 0);
    EXPECT_EQ(listener.count(TTSEVT_ENDOFSPEECH), 1);
}

// Four sentences, one to a line, which TOP marks as such.
constexpr const char* kFourSentences = "Uno.\nDos.\nTres.\nCuatro.";

TEST_F(InstanceTest, SkipsRestartTheTextOrDropTexts) {
    struct Case {
        const char* why;
        int32_t kind, count;
        const char* at;
        std::vector<std::string> data;
        int endings;
    } cases[] = {
        // The sentence tag after the third counts once its block is played.
        {"one sentence back as the third ends", 0, -1, "Tres.", {"Uno.", "Dos.", "Tres.", "Tres.", "Cuatro."}, 1},
        {"to the first sentence", 2, 0, "Tres.", {"Uno.", "Dos.", "Tres.", "Uno.", "Dos.", "Tres.", "Cuatro."}, 1},
        {"to the last sentence at most", 2, 9, "Dos.", {"Uno.", "Dos.", "Cuatro."}, 1},
        {"no sentences: the text again", 0, 0, "Dos.", {"Uno.", "Dos.", "Uno.", "Dos.", "Tres.", "Cuatro."}, 2},
        {"the text in hand and the next", 1, 2, "Uno.", {"Uno.", "Cinco."}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Gate gate;
        holdAt({{c.at, &gate}});
        ASSERT_EQ(read(kFourSentences), TTS_OK);
        if (c.kind == 1) {
            ASSERT_EQ(read("Seis."), TTS_OK);
            ASSERT_EQ(read("Cinco."), TTS_OK);
        }
        ASSERT_TRUE(gate.arrived.wait());
        listener.setHook(nullptr);
        EXPECT_EQ(ttsSkip(instance, c.kind, c.count), TTS_OK);
        gate.opened.set();
        ASSERT_TRUE(waitDone());
        EXPECT_TRUE(endings(c.endings));
        EXPECT_EQ(listener.data(), c.data);
        ASSERT_EQ(ttsDeleteInstance(instance), TTS_OK);
        listener.clear();
        SetUp();
    }
}

TEST_F(InstanceTest, SkipArgumentsAreChecked) {
    EXPECT_EQ(ttsSkip(instance, 1, -1), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(ttsGetError(instance), "Invalid value in ttsSkip call. Must be greater than zero\n");
    EXPECT_EQ(ttsSkip(instance, 2, -1), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(ttsSkip(instance, 3, 0), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(ttsGetError(instance), "Invalid parameter in ttsSkip API call\n");
    EXPECT_EQ(ttsSkip(instance, 0, 1), TTS_OK) << "nothing in hand: nothing to skip";
    ASSERT_EQ(read("Uno.\nDos.", kBlocking), TTS_OK);
    EXPECT_EQ(listener.data(), (std::vector<std::string>{"Uno.", "Dos."})) << "the skip must not move the next text";
}

TEST_F(InstanceTest, AStopDropsASkipNotYetApplied) {
    Gate gate;
    holdAt({{"Dos.", &gate}});
    ASSERT_EQ(read(kFourSentences), TTS_OK);
    ASSERT_TRUE(gate.arrived.wait());
    listener.setHook(nullptr);
    EXPECT_EQ(ttsSkip(instance, 0, 1), TTS_OK);
    EXPECT_EQ(ttsStop(instance), TTS_OK);
    gate.opened.set();
    ASSERT_EQ(read("Uno.\nDos.", kBlocking), TTS_OK);
    EXPECT_EQ(listener.data(), (std::vector<std::string>{"Uno.", "Dos.", "Uno.", "Dos."}));
}

TEST_F(InstanceTest, AStopWithoutADestinationStillEndsTheText) {
    pipeline.stubs().silentReset = true;
    Gate gate;
    holdAt({{"Uno.", &gate}});
    ASSERT_EQ(read("Uno.\nDos."), TTS_OK);
    ASSERT_EQ(read("Tres."), TTS_OK);
    ASSERT_TRUE(gate.arrived.wait());
    listener.setHook(nullptr);
    EXPECT_EQ(ttsStop(instance), TTS_OK);
    gate.opened.set();
    ASSERT_TRUE(waitDone());
    EXPECT_TRUE(endings(1));
    EXPECT_EQ(listener.data(), std::vector<std::string>{"Uno."});
}

TEST_F(InstanceTest, PauseIsMarkedOnlyWhenTheDestinationTakesIt) {
    struct Case {
        SNVResult answer;
        uint8_t paused;
    } cases[] = {{SNV_ERROR_CODE(SNV_MODULE_ACU, 9), 0}, {SNV_OK, 1}};
    for (const Case& c : cases) {
        pipeline.stubs().pauseResult = c.answer;
        Gate first, second;
        holdAt({{"Uno.", &first}, {"Dos.", &second}});
        ASSERT_EQ(read("Uno.\nDos."), TTS_OK);
        ASSERT_TRUE(first.arrived.wait());
        EXPECT_EQ(ttsPause(instance), TTS_OK);
        first.opened.set();
        ASSERT_TRUE(second.arrived.wait());  // the pause was served before this block
        EXPECT_EQ(SNVPaused(handle()).load(), c.paused) << c.answer;
        EXPECT_EQ(ttsResume(instance), TTS_OK);
        second.opened.set();
        ASSERT_TRUE(waitDone());
        EXPECT_EQ(SNVPaused(handle()).load(), 0);
        listener.setHook(nullptr);
    }
}

TEST_F(InstanceTest, TheHundredAndFirstWaitingTextIsRefused) {
    Gate gate;
    holdAt({{"first", &gate}});
    ASSERT_EQ(read("first"), TTS_OK);
    ASSERT_TRUE(gate.arrived.wait());
    for (size_t i = 0; i < SNV_INPUT_TEXTS; ++i) ASSERT_EQ(read("more"), TTS_OK) << i;
    EXPECT_EQ(read("one too many"), SNV_ERR_TEXT_OVERFLOW);
    EXPECT_STREQ(ttsGetError(instance), "Text buffer overflow\n");
    gate.opened.set();
    ASSERT_TRUE(waitDone());
    EXPECT_TRUE(endings(1 + static_cast<int>(SNV_INPUT_TEXTS)));
    EXPECT_EQ(listener.count(TTSEVT_DATA), 1 + static_cast<int>(SNV_INPUT_TEXTS));
}

// A text whose start request finds the request queue full is refused whole,
// so that nothing waits in the input FIFO for a request that never comes;
// the deletion then has to wait for room for its own request.
TEST_F(InstanceTest, DeletionFreesTextsThatNeverStarted) {
    Gate gate;
    holdAt({{"first", &gate}});
    ASSERT_EQ(read("first"), TTS_OK);
    ASSERT_TRUE(gate.arrived.wait());
    ASSERT_EQ(ttsStop(instance), TTS_OK);
    for (size_t i = 1; i < SNV_REQUEST_FIFO_CODES; ++i) ASSERT_EQ(read("more"), TTS_OK) << i;
    EXPECT_EQ(read("never started"), SNV_ERR_TEXT_OVERFLOW);
    std::thread opener([&] {
        std::this_thread::sleep_for(100ms);  // the deletion is waiting for room meanwhile, which no state shows
        gate.opened.set();
    });
    EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
    instance = nullptr;
    opener.join();
}

TEST_F(InstanceTest, TheThreadIsNamedSintesi) {
    std::ifstream comm("/proc/self/task/" + std::to_string(handle()->thread->id()) + "/comm");
    std::string name;
    std::getline(comm, name);
    EXPECT_EQ(name, "Sintesi");
}

TEST_F(InstanceTest, OnlyTheCreatorThreadDrivesTheInstanceUnlessToldOtherwise) {
    SNVResult fromOther = 0;
    std::thread([&] { fromOther = read("Uno."); }).join();
    EXPECT_EQ(fromOther, TTS_E_WRONG_THREAD);
    std::thread([&] { fromOther = ttsDeleteInstance(instance); }).join();
    EXPECT_EQ(fromOther, TTS_E_WRONG_THREAD);

    ASSERT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK);
    std::thread([&] { fromOther = read("Uno.", kBlocking); }).join();
    EXPECT_EQ(fromOther, TTS_OK);
    EXPECT_EQ(listener.data(), std::vector<std::string>{"Uno."});
}

TEST_F(InstanceTest, AnInstanceCannotBeDeletedFromInsideItsOwnCallback) {
    ASSERT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK);
    for (uint32_t mode : {kNonBlocking, kSlice}) {
        std::atomic<SNVResult> inside{0};
        listener.setHook([&](const Seen& s) {
            if (s.event == TTSEVT_DATA) inside = ttsDeleteInstance(instance);
        });
        ASSERT_EQ(read("Uno.", mode), TTS_OK);
        for (int pass = 0; mode == kSlice && !ttsDone(instance) && pass < 50; ++pass) read(nullptr, kSlice);
        ASSERT_TRUE(waitDone());
        EXPECT_EQ(inside.load(), TTS_E_WRONG_THREAD) << mode;
        listener.setHook(nullptr);
    }
    ASSERT_EQ(read("Dos.", kBlocking), TTS_OK) << "the instance is whole";
}

TEST_F(InstanceTest, EventArgumentsAreChecked) {
    EXPECT_EQ(ttsEnableEvent(instance, 100, 1), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(ttsGetError(instance), "Invalid event number (100)\n");
    EXPECT_EQ(ttsEnableEvent(instance, -1, 1), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(ttsRegisterCallback(instance, nullptr, 0, 7), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(ttsGetError(instance), "Type 7 in unknown in ttsRegisterCallback\n");
    EXPECT_EQ(ttsRegisterCallback(instance, nullptr, 0, TTS_CALLBACK_NONE), TTS_OK);
    EXPECT_EQ(read("Uno.", 9), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(ttsGetError(instance), "Unknown processing mode\n");
    EXPECT_EQ(ttsRead(instance, "Uno.", kBuffer, 10, kMultiLine, kNonBlocking), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(ttsGetError(instance), "Autodetect text coding requires input from file\n");
}

// ---- texts from files ------------------------------------------------------------

TEST_F(InstanceTest, AFilesReadingCodeComesFromItsFirstBytes) {
    struct Case {
        const char* why;
        std::string bytes;
        uint32_t coding, readingMode;
        uint32_t code;
        std::string text;  // the element's copy, terminating NUL bytes included
    } cases[] = {
        {"UTF-16 mark read as ANSI", std::string("\xFF\xFEh\0i\0", 6), kAnsi, kMultiLine, 4,
         std::string("h\0i\0\0\0", 6)},
        {"UTF-8 mark, lines", "\xEF\xBB\xBFhola", kAnsi, 2, 6, std::string("hola\0", 5)},
        {"detected coding", "d\xC3\xB3lar", 10, kMultiLine, 7, std::string("d\xC3\xB3lar\0", 7)},
        {"markup that does not convert", "<speak><p>hola", kAnsi, 10, 1, std::string("<speak><p>hola\0", 15)},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write(std::string(c.why) + ".txt", c.bytes);
        ASSERT_EQ(ttsRead(instance, path.c_str(), 2, c.coding, c.readingMode, kSlice), TTS_OK) << c.why;
        void* item = nullptr;
        ASSERT_TRUE(SNVListLast(handle()->engine->readList, &item)) << c.why;
        const auto* element = static_cast<const SNVReadElement*>(item);
        EXPECT_EQ(element->readingCode, c.code) << c.why;
        EXPECT_EQ(std::string(element->text, c.text.size()), c.text) << c.why;
        SNVListClear(handle()->engine->readList);
    }
}

TEST_F(InstanceTest, AUtf16BufferEndsAtItsFirstNulCharacter) {
    const char16_t text[] = u"h\u0100i";
    ASSERT_EQ(ttsRead(instance, text, kBuffer, 3, kMultiLine, kSlice), TTS_OK);
    void* item = nullptr;
    ASSERT_TRUE(SNVListLast(handle()->engine->readList, &item));
    const auto* element = static_cast<const SNVReadElement*>(item);
    EXPECT_EQ(element->readingCode, 4u);
    EXPECT_EQ(std::string(element->text, 8), std::string("h\0\0\x01i\0\0\0", 8));
}

TEST_F(InstanceTest, AMissingFileIsReported) {
    testsupport::TempDir dir;
    const std::string path = dir.file("none.txt");
    EXPECT_EQ(ttsRead(instance, path.c_str(), 2, kAnsi, kMultiLine, kNonBlocking), SNV_ERR_OPEN_SOURCE);
    EXPECT_EQ(std::string(ttsGetError(instance)), "Error opening file \"" + path + "\"\n");
}

// ---- windows ------------------------------------------------------------------

struct Message {
    uint32_t msg;
    intptr_t lparam;
};

intptr_t noteMessage(plat::WindowHandle, uint32_t msg, uintptr_t, intptr_t lparam, void* user) {
    static_cast<std::vector<Message>*>(user)->push_back({msg, lparam});
    return 0;
}

TEST_F(InstanceTest, DeletionServesTheWindowMessagesTheThreadSendsMeanwhile) {
    std::vector<Message> messages;
    plat::WindowHandle window = plat::windowCreate(noteMessage, &messages);
    ASSERT_EQ(ttsRegisterCallback(instance, window, 77, TTS_CALLBACK_WINDOW), TTS_OK);
    const uint64_t self = plat::currentThreadId();
    Signal sending;
    // The function is called first; the thread then waits in the window
    // message for this thread, which does not serve it until it deletes.
    listener.setHook([&](const Seen& s) {
        if (s.thread != self) sending.set();
    });
    ASSERT_EQ(read("Uno.\nDos."), TTS_OK);
    ASSERT_TRUE(sending.wait());
    std::this_thread::sleep_for(50ms);  // the thread goes on into the window message, which no state shows
    EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
    instance = nullptr;
    // Deletion lets go of the window first: the one message in flight, the
    // text TOP takes, is the last.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().msg, TTS_EVENT_MESSAGE_BASE + TTSEVT_TEXT);
    for (const Message& m : messages) EXPECT_EQ(m.lparam, 77);
    plat::windowDestroy(window);
}

// The window belongs to a second thread, whose procedure deletes the instance
// on the first event the synthesis thread sends it: that thread waits in the
// send, so the deletion must answer it before waiting for the thread.
struct DeletingWindow {
    ttsHandleType instance;
    uint64_t synthesisThread;
    SNVResult deleted = SNV_ERR_REFUSED;
    bool done = false;
    static intptr_t proc(plat::WindowHandle, uint32_t msg, uintptr_t, intptr_t, void* user) {
        auto* self = static_cast<DeletingWindow*>(user);
        if (self->done || msg < TTS_EVENT_MESSAGE_BASE) return 0;
        // Errors of the reading call come from the test's own thread.
        if (!plat::servingSentMessage(self->synthesisThread)) return 0;
        self->done = true;
        self->deleted = ttsDeleteInstance(self->instance);
        EXPECT_FALSE(plat::servingSentMessage(self->synthesisThread)) << "the sender has its answer";
        return 0;
    }
};

TEST_F(InstanceTest, AWindowOnAnotherThreadDeletesTheInstanceWhileTheThreadSendsToIt) {
    ASSERT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK);
    DeletingWindow deleting{instance, handle()->thread->id()};
    Signal registered, finished;
    std::thread owner([&] {
        plat::WindowHandle window = plat::windowCreate(DeletingWindow::proc, &deleting);
        ttsRegisterCallback(instance, window, 0, TTS_CALLBACK_WINDOW);
        registered.set();
        for (int i = 0; i < 1000 && !deleting.done; ++i) plat::dispatchOne(10);
        plat::windowDestroy(window);
        finished.set();
    });
    ASSERT_TRUE(registered.wait());
    ASSERT_EQ(read("Uno."), TTS_OK);
    const bool ended = finished.wait();
    if (!ended) owner.detach();  // deadlocked: nothing more can be checked
    ASSERT_TRUE(ended) << "the deletion waits for a thread that waits for it";
    owner.join();
    EXPECT_TRUE(deleting.done);
    EXPECT_EQ(deleting.deleted, TTS_OK);
    instance = nullptr;
}

// The stand-in FON of these instances offers no examples: an empty text.
TEST_F(InstanceTest, AnInstanceWithoutExamplesAnswersAnEmptyText) {
    char* text = nullptr;
    ASSERT_EQ(ttsGetExamples(instance, &text), TTS_OK);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    SNVFree(text);
    EXPECT_EQ(ttsGetExamples(instance, nullptr), TTS_E_INVALID_ARGUMENT);
}

}  // namespace
}  // namespace instances_test
