// Calls racing the deletion of their own handle, through nothing but stts.h:
// the call ends before the record goes, or is refused once the deletion has
// begun; nothing is used after it is freed (the sanitizers see that), and
// nothing hangs (a watchdog sees that).
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"
#include "testsupport/watchdog.h"

namespace handle_race_test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kRate = 16000;
constexpr auto kHangLimit = 120s;
constexpr int kRounds = 10;

const char* const kText =
    "Hola, buenos d\xED"
    "as. El tren sali\xF3 tarde. Nadie sab\xED"
    "a la hora.";

struct HandleRaceTest : testing::Test {
    testsupport::TempDir dir;
    std::string source;

    void SetUp() override { source = api_test::writeVoicesSession(dir); }
    ttsHandleType newSession() {
        ttsHandleType session = nullptr;
        EXPECT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
        return session;
    }
    // An instance any thread may call, with the voice fixvox.
    static ttsHandleType newInstance(ttsHandleType session) {
        ttsHandleType instance = nullptr, voice = nullptr;
        EXPECT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK);
        EXPECT_EQ(ttsSetInstanceParam(instance, "IgnoreThreadBoundaryCrossing", "yes"), TTS_OK);
        EXPECT_EQ(ttsNewVoice(&voice, instance, "fixvox", kRate, "l"), TTS_OK) << ttsGetError(instance);
        return instance;
    }
};

// Readers on threads of their own, blocking ones and ones that queue texts
// and poll, each on its own instance of the session; the session is deleted
// under them. Each reader's calls end, and its next call is refused.
TEST_F(HandleRaceTest, DeletingASessionStopsTheReadersOfItsInstancesSafely) {
    const testsupport::Watchdog watchdog("deleting a session under its readers", kHangLimit);
    ttsHandleType session = newSession();
    std::vector<ttsHandleType> instances;
    for (int i = 0; i < 4; ++i) instances.push_back(newInstance(session));
    std::atomic<int> reading{0};
    auto reader = [&reading](ttsHandleType instance, uint32_t mode) {
        ++reading;
        for (;;) {
            const SNVResult r =
                ttsRead(instance, kText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_MULTILINE, mode);
            if (r == TTS_E_INVALID_HANDLE) return;
            if (mode == TTS_PROCESSING_NONBLOCKING) ttsDone(instance);
        }
    };
    std::vector<std::thread> readers;
    for (size_t i = 0; i < instances.size(); ++i) {
        readers.emplace_back(reader, instances[i], i % 2 ? TTS_PROCESSING_BLOCKING : TTS_PROCESSING_NONBLOCKING);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return reading.load() == static_cast<int>(readers.size()); }));
    std::this_thread::sleep_for(100ms);  // the readers read on a while: the deletion meets them anywhere
    EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
    for (std::thread& t : readers) t.join();
    for (ttsHandleType instance : instances) EXPECT_EQ(ttsStop(instance), TTS_E_INVALID_HANDLE);
}

// A call on one thread, the deletion of its handle on another, many times
// over: each call either ends before the deletion or is refused.
TEST_F(HandleRaceTest, CallsRacingTheDeletionOfTheirHandleEndOrAreRefused) {
    const testsupport::Watchdog watchdog("calls racing deletions", kHangLimit);
    using Call = std::function<bool(ttsHandleType session, ttsHandleType instance)>;  // false once refused
    const struct Case {
        const char* name;
        Call call;
        bool deleteSession;  // else the instance is deleted
    } cases[] = {
        {"ttsStop against ttsDeleteInstance",
         [](ttsHandleType, ttsHandleType i) { return ttsStop(i) != TTS_E_INVALID_HANDLE; }, false},
        {"ttsGetError against ttsDeleteInstance",
         [](ttsHandleType, ttsHandleType i) {
             return std::string(ttsGetError(i)) != "Invalid handle as ttsGetError argument\n";
         },
         false},
        {"ttsDeleteInstance against ttsDeleteSession",
         [](ttsHandleType, ttsHandleType i) {
             const SNVResult r = ttsDeleteInstance(i);
             EXPECT_TRUE(r == TTS_OK || r == TTS_E_INVALID_HANDLE) << std::hex << r;
             return false;
         },
         true},
        {"ttsQuery against ttsDeleteSession",
         [](ttsHandleType s, ttsHandleType) {
             char out[TTS_TEXT_SIZE];
             return ttsQuery(s, "Speaker", "*", out, sizeof out, 0) != 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < kRounds; ++round) {
            ttsHandleType session = newSession();
            ttsHandleType instance = newInstance(session);
            ASSERT_EQ(ttsRead(instance, kText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_MULTILINE,
                              TTS_PROCESSING_NONBLOCKING),
                      TTS_OK);
            std::atomic<bool> started{false};
            std::thread caller([&] {
                started = true;
                while (c.call(session, instance)) {}
            });
            ASSERT_TRUE(testsupport::waitUntil([&] { return started.load(); }));
            std::this_thread::sleep_for(std::chrono::milliseconds(round));  // each round meets the calls later
            if (c.deleteSession) {
                EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
                caller.join();
            } else {
                EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
                caller.join();
                EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
            }
        }
    }
}

}  // namespace
}  // namespace handle_race_test
