// The session's catalogue asked from several threads at once: every answer is
// the one a single caller gets, also while one of them asks for a rescan and
// while instances of the session switch voices through it.
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "stts.h"
#include "test_voices_session.h"
#include "testsupport/tempdir.h"
#include "testsupport/watchdog.h"

namespace {

constexpr int kThreads = 6;
constexpr int kQueries = 100;
constexpr size_t kAnswerSize = 4096;

struct CatalogueThreadsTest : api_test::VoicesSessionTest {
    std::string speakers(int32_t rescan = 0) {
        char answer[kAnswerSize] = "";
        if (ttsQuery(session, "Speaker", "*", answer, sizeof answer, rescan) <= 0) return "(no answer)";
        return answer;
    }
};

TEST_F(CatalogueThreadsTest, EveryThreadGetsTheWholeAnswer) {
    const std::string expected = speakers();
    ASSERT_NE(expected, "(no answer)");
    std::atomic<int> wrong{0};
    {
        testsupport::Watchdog watchdog("catalogue queries on six threads");
        std::vector<std::thread> askers;
        for (int t = 0; t < kThreads; ++t) {
            askers.emplace_back([&, t] {
                for (int n = 0; n < kQueries; ++n) {
                    // One asker rescans now and then: the others still get
                    // the whole catalogue.
                    const int32_t rescan = t == 0 && n % 10 == 0 ? 1 : 0;
                    const std::string answer = speakers(rescan);
                    if (answer != expected) {
                        ++wrong;
                        ADD_FAILURE() << "asked with rescan " << rescan << ": " << answer;
                    }
                }
            });
        }
        // Instances switch voices through the catalogue meanwhile.
        askers.emplace_back([&] {
            ttsHandleType switcher = nullptr;
            if (ttsNewInstance(&switcher, session, nullptr) != TTS_OK) {
                ++wrong;
                return;
            }
            ttsSetInstanceParam(switcher, "IgnoreThreadBoundaryCrossing", "yes");
            for (int n = 0; n < 20; ++n) {
                ttsHandleType voice = nullptr;
                if (ttsNewVoice(&voice, switcher, "fixvox", n % 2 ? 8000 : 16000, n % 2 ? "u" : "l") != TTS_OK) {
                    ++wrong;
                    ADD_FAILURE() << "voice " << n << ": " << ttsGetError(switcher);
                }
                if (voice) ttsDeleteVoice(voice);
            }
            ttsDeleteInstance(switcher);
        });
        for (std::thread& a : askers) a.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
