// Many readers on one session at once, on the engine's own stages and the
// test voices: readers feed texts while other threads stop, pause, resume,
// skip and switch voices; every text accepted ends with exactly one end of
// speech and nothing hangs. And sessions and instances made and dropped many
// times over, for the sanitizers to find what is left behind.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

namespace stress_test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kRate = 16000;
constexpr int kInstances = 8;
constexpr int kTextsPerReader = 12;
constexpr int kControllers = 3;
constexpr auto kEndWait = 30s;  // a text that has not ended by then hangs

// Three sentences in Latin-1, so that a skip has somewhere to go.
const char* const kText =
    "Hola, buenos d\xED"
    "as. El tren sali\xF3 tarde. Nadie sab\xED"
    "a la hora.";

using api_test::writeVoicesSession;

// One instance with two voices, the texts it was given, the ends of speech
// it raised and the stops and skips it was sent.
struct Reader {
    ttsHandleType instance = nullptr;
    ttsHandleType voices[2] = {nullptr, nullptr};
    std::atomic<int> sent{0};
    std::atomic<int> ends{0};
    std::atomic<int> interruptions{0};

    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t, intptr_t user) {
        if (event == TTSEVT_ENDOFSPEECH) ++reinterpret_cast<Reader*>(user)->ends;
        return 0;
    }
    template <typename Finished>
    static bool waitUntil(Finished finished) {
        return testsupport::waitUntil(finished, kEndWait);
    }
};

struct StressTest : testing::Test {
    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    Reader readers[kInstances];
    std::atomic<int> hung{0};
    std::atomic<bool> finished{false};

    void SetUp() override {
        ASSERT_EQ(ttsNewSession(&session, writeVoicesSession(dir).c_str()), TTS_OK);
        for (Reader& r : readers) {
            ASSERT_EQ(ttsNewInstance(&r.instance, session, nullptr), TTS_OK);
            // The readers and the controllers are other threads than this one.
            ASSERT_EQ(ttsSetInstanceParam(r.instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK);
            ASSERT_EQ(ttsRegisterCallback(r.instance, reinterpret_cast<void*>(&Reader::onEvent),
                                          reinterpret_cast<intptr_t>(&r), TTS_CALLBACK_FUNCTION),
                      TTS_OK);
            ASSERT_EQ(ttsNewVoice(&r.voices[0], r.instance, "fixvox", kRate, "l"), TTS_OK);
            ASSERT_EQ(ttsNewVoice(&r.voices[1], r.instance, "fixvox", 8000, "u"), TTS_OK);
            ASSERT_EQ(ttsActivateVoice(r.voices[0]), TTS_OK);
        }
    }
    void TearDown() override {
        for (Reader& r : readers) {
            if (r.instance) {
                EXPECT_EQ(ttsDeleteInstance(r.instance), TTS_OK);
            }
        }
        if (session) {
            EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
        }
    }

    // Each reader on a thread of its own reads its texts one after another,
    // each once the one before has ended; `controllers` threads act on
    // instances picked at random meanwhile. `interrupting`: they stop and
    // skip too.
    void run(bool interrupting) {
        std::vector<std::thread> controllers;
        for (int c = 0; c < kControllers; ++c)
            controllers.emplace_back(&StressTest::control, this, 17u + c, interrupting);
        std::vector<std::thread> readerThreads;
        for (Reader& r : readers) readerThreads.emplace_back(&StressTest::readTexts, this, std::ref(r), interrupting);
        for (std::thread& t : readerThreads) t.join();
        finished = true;
        for (std::thread& t : controllers) t.join();
        for (Reader& r : readers) ttsResume(r.instance);
        for (Reader& r : readers) {
            if (!Reader::waitUntil([&r] { return ttsDone(r.instance) != 0; })) ++hung;
        }
        // A closing text read blocking: the read returns once its end of
        // speech has reached the callback, and every event before it, an
        // end that should not come included, has come by then.
        for (Reader& r : readers) {
            ++r.sent;
            EXPECT_EQ(ttsRead(r.instance, kText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                              TTS_PROCESSING_BLOCKING),
                      TTS_OK)
                << ttsGetError(r.instance);
        }
    }

    // Without stops and skips a text has ended when its end of speech has
    // come; with them, an end may come for a reset alone, so the instance's
    // own word is waited for.
    void readTexts(Reader& r, bool interrupting) {
        for (int i = 0; i < kTextsPerReader; ++i) {
            const SNVResult read = ttsRead(r.instance, kText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                                           TTS_PROCESSING_NONBLOCKING);
            if (read != TTS_OK) {
                ADD_FAILURE() << "read refused (" << read << "): " << ttsGetError(r.instance);
                continue;
            }
            const int n = ++r.sent;
            const bool ended = interrupting ? Reader::waitUntil([&r] { return ttsDone(r.instance) != 0; })
                                            : Reader::waitUntil([&r, n] { return r.ends.load() >= n; });
            if (!ended) {
                ++hung;
                return;
            }
        }
    }

    void control(unsigned seed, bool interrupting) {
        std::mt19937 pick(seed);
        while (!finished.load()) {
            Reader& r = readers[pick() % kInstances];
            switch (pick() % (interrupting ? 6 : 2)) {
                case 0:
                    ttsPause(r.instance);
                    std::this_thread::sleep_for(200us);  // a short pause; nothing is awaited
                    ttsResume(r.instance);
                    break;
                case 1: ttsActivateVoice(r.voices[pick() % 2]); break;
                case 2: r.interruptions += ttsStop(r.instance) == TTS_OK; break;
                case 3: r.interruptions += ttsSkip(r.instance, TTS_SKIP_SENTENCES, 1) == TTS_OK; break;
                case 4: r.interruptions += ttsSkip(r.instance, TTS_SKIP_TEXTS, 1) == TTS_OK; break;
                default: r.interruptions += ttsSkip(r.instance, TTS_SKIP_TO_SENTENCE, 0) == TTS_OK; break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(pick() % 2000));  // calls at random times
        }
    }
};

TEST_F(StressTest, EveryTextEndsOnceWhileOtherThreadsPauseResumeAndSwitchVoices) {
    run(false);
    EXPECT_EQ(hung.load(), 0) << "a text did not end";
    for (int i = 0; i < kInstances; ++i) {
        EXPECT_EQ(readers[i].sent.load(), kTextsPerReader + 1) << "instance " << i << ", the closing text included";
        EXPECT_EQ(readers[i].ends.load(), readers[i].sent.load()) << "instance " << i;
    }
}

// A stop or a skip resets the channels, and every reset ends speech, even
// with nothing in hand: the ends are at least one per text and at most one
// more per stop or skip.
TEST_F(StressTest, EveryTextEndsWhileOtherThreadsStopAndSkipToo) {
    run(true);
    EXPECT_EQ(hung.load(), 0) << "an instance did not come to rest";
    for (int i = 0; i < kInstances; ++i) {
        const Reader& r = readers[i];
        EXPECT_EQ(r.sent.load(), kTextsPerReader + 1) << "instance " << i << ", the closing text included";
        EXPECT_GE(r.ends.load(), r.sent.load()) << "instance " << i;
        EXPECT_LE(r.ends.load(), r.sent.load() + r.interruptions.load()) << "instance " << i;
    }
}

// A session and an instance made and deleted a thousand times; a voice is
// opened and a text read now and then, so that those are dropped too.
TEST(CreateDeleteCyclesTest, AThousandSessionsAndInstancesComeAndGo) {
    testsupport::TempDir dir;
    const std::string source = writeVoicesSession(dir);
    for (int cycle = 0; cycle < 1000; ++cycle) {
        ttsHandleType session = nullptr, instance = nullptr;
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK) << "cycle " << cycle;
        ASSERT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK) << "cycle " << cycle;
        if (cycle % 50 == 0) {
            ttsHandleType voice = nullptr;
            ASSERT_EQ(ttsNewVoice(&voice, instance, "fixvox", kRate, "l"), TTS_OK) << "cycle " << cycle;
            ASSERT_EQ(ttsActivateVoice(voice), TTS_OK);
            ASSERT_EQ(ttsRead(instance, kText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                              TTS_PROCESSING_NONBLOCKING),
                      TTS_OK);
        }
        ASSERT_EQ(ttsDeleteInstance(instance), TTS_OK) << "cycle " << cycle;
        ASSERT_EQ(ttsDeleteSession(session), TTS_OK) << "cycle " << cycle;
    }
}

}  // namespace
}  // namespace stress_test
