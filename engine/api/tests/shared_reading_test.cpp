// Instances of one session reading at once share the session's voices and
// its log, whose lock serialises what they write out. Reading writes none of
// it: with the session lock held by another thread from before the first
// block to after the last, every instance still reads its text to the end.
// Under ThreadSanitizer the same run shows that what they share is only
// read meanwhile, also while the log level of one of them changes.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "core/handle/handles.h"
#include "core/session/session.h"
#include "snv/sync.h"
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

namespace shared_reading_test {
namespace {

using namespace std::chrono_literals;

constexpr int kInstances = 4;
constexpr auto kEndWait = 30s;  // a reading that has not ended by then waits for the lock

const char* const kText =
    "El tren de las ocho y media sali\xF3 de la estaci\xF3n con veinte minutos de retraso. "
    "Los viajeros subieron en silencio y buscaron un asiento junto a la ventana.";

// One instance whose first block waits at a gate, so that the session lock
// is taken while every reading is under way; its blocks and end of speech
// counted.
struct Reader {
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
    const std::atomic<bool>* gate = nullptr;
    std::atomic<bool> atGate{false};
    std::atomic<int> blocks{0};
    std::atomic<int> ends{0};

    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t param, intptr_t user) {
        auto* r = reinterpret_cast<Reader*>(user);
        if (event == TTSEVT_DATA && param && r->blocks++ == 0) {
            r->atGate = true;
            EXPECT_TRUE(testsupport::waitUntil([r] { return r->gate->load(); })) << "the gate never opened";
        }
        if (event == TTSEVT_ENDOFSPEECH) ++r->ends;
        return 0;
    }
};

template <typename Done>
bool waitUntil(Done done) {
    return testsupport::waitUntil(done, kEndWait);
}

struct SharedReadingTest : testing::Test {
    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    Reader readers[kInstances];
    std::atomic<bool> gate{false};

    void SetUp() override {
        ASSERT_EQ(ttsNewSession(&session, api_test::writeVoicesSession(dir).c_str()), TTS_OK);
        for (Reader& r : readers) {
            r.gate = &gate;
            ASSERT_EQ(ttsNewInstance(&r.instance, session, nullptr), TTS_OK);
            ASSERT_EQ(ttsRegisterCallback(r.instance, reinterpret_cast<void*>(&Reader::onEvent),
                                          reinterpret_cast<intptr_t>(&r), TTS_CALLBACK_FUNCTION),
                      TTS_OK);
            ASSERT_EQ(ttsNewVoice(&r.voice, r.instance, "fixvox", 16000, "l"), TTS_OK);
            ASSERT_EQ(ttsActivateVoice(r.voice), TTS_OK);
        }
    }
    void TearDown() override {
        gate = true;
        for (Reader& r : readers) {
            if (r.instance) ttsDeleteInstance(r.instance);
        }
        if (session) ttsDeleteSession(session);
    }
    SNVCriticalSection* sessionLock() const {
        return static_cast<SNVSessionHandle*>(SNVHandleRecord(session))->record->log.lock;
    }
};

TEST_F(SharedReadingTest, InstancesReadToTheEndWhileTheSessionLockIsHeldElsewhere) {
    for (Reader& r : readers) {
        ASSERT_EQ(ttsRead(r.instance, kText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_DEFAULT,
                          TTS_PROCESSING_NONBLOCKING),
                  TTS_OK);
    }
    ASSERT_TRUE(waitUntil([&] {
        for (const Reader& r : readers) {
            if (!r.atGate.load()) return false;
        }
        return true;
    })) << "a reading never reached its first block";

    bool allEnded = false;
    {
        snv::Hold held(sessionLock());
        gate = true;
        // The log level changes while the instances read: the readers' masks
        // are read without the lock, and a change of one is made under it.
        EXPECT_EQ(ttsSetInstanceParam(readers[0].instance, "LogLevel", "no"), TTS_OK);
        allEnded = waitUntil([&] {
            for (const Reader& r : readers) {
                if (r.ends.load() == 0) return false;
            }
            return true;
        });
    }
    EXPECT_TRUE(allEnded) << "a reading waited for the session lock";
    for (const Reader& r : readers) {
        EXPECT_GT(r.blocks.load(), 1) << "the text is read on after its first block";
        EXPECT_EQ(r.ends.load(), 1);
    }
}

}  // namespace
}  // namespace shared_reading_test
