// A process that exits while its threads are inside blocking reads: each
// reader has an instance of its own that reads fixvox on the null sound
// device or into a file, and the main thread calls exit() once every reader
// is speaking.
// Exit once aborted in the engine's static objects, torn down under the
// threads that still used them; each run is a process of its own.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "board_reading.h"
#include "plat/thread.h"
#include "plat/waveout.h"
#include "stts.h"
#include "testsupport/tempdir.h"
#include "testsupport/watchdog.h"

namespace exit_with_readers_test {
namespace {

using namespace std::chrono_literals;

using acu_test::kText;

constexpr int kReaders = 4;

std::atomic<int> speaking{0};

int32_t TTSAPI noteData(uint32_t event, uintptr_t, intptr_t user) {
    auto* spoke = reinterpret_cast<std::atomic<bool>*>(user);
    if (event == TTSEVT_DATA && !spoke->exchange(true)) ++speaking;
    return 0;
}

// One reader: an instance of its own, read again and again until exit,
// into the sound device or, with a file name, into that file.
void readForEver(ttsHandleType session, std::string file) {
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
    if (ttsNewInstance(&instance, session, nullptr) != TTS_OK) return;
    if (ttsNewVoice(&voice, instance, "fixvox", 16000, "l") != TTS_OK || ttsActivateVoice(voice) != TTS_OK) return;
    const char* destination = file.empty() ? "SonAudioBoard" : "SonAudioFile";
    if (ttsSetAudio(instance, destination, file.c_str(), "l", 0) != TTS_OK) return;
    auto* spoke = new std::atomic<bool>(false);  // used until the process ends
    ttsRegisterCallback(instance, reinterpret_cast<void*>(&noteData), reinterpret_cast<intptr_t>(spoke),
                        TTS_CALLBACK_FUNCTION);
    for (;;) ttsRead(instance, kText, TTS_INPUT_BUFFER, TTS_CODING_ANSI, TTS_READING_SSML, TTS_PROCESSING_BLOCKING);
}

// Starts the readers and exits once all of them speak (or after 20 s, with
// a status that tells so).
void speakAndExit(const testsupport::TempDir& dir, const std::string& source) {
    ttsHandleType session = nullptr;
    if (ttsNewSession(&session, source.c_str()) != TTS_OK) std::exit(3);
    for (int r = 0; r < kReaders; ++r) {
        const std::string file = r % 2 ? dir.file("reader" + std::to_string(r) + ".wav") : "";
        std::thread(readForEver, session, file).detach();
    }
    for (int i = 0; i < 2000 && speaking.load() < kReaders; ++i) std::this_thread::sleep_for(10ms);
    std::exit(speaking.load() == kReaders ? 0 : 4);
}

TEST(ExitWithReadersTest, AProcessExitsWhileThreadsAreInsideBlockingReads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("STTS_WAVEOUT", "null", 1);
    plat::setNullWaveOutPaced(true);
    testsupport::TempDir dir;
    const std::string source = dir.write(
        "voices.ses", std::string("DataPath = ") + ACU_TEST_VOICES + "\nLibraryPath = " + testsupport::libDir() + "\n");
    // The instances are never deleted: a leak check at exit would fail the
    // run for what the test does on purpose.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan ? asan : "";
    setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    {
        const testsupport::Watchdog watchdog("exits with readers", 120s);
        for (int run = 0; run < 8; ++run) {
            SCOPED_TRACE(run);
            EXPECT_EXIT(speakAndExit(dir, source), testing::ExitedWithCode(0), "");
        }
    }
    if (asan) setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
    unsetenv("STTS_WAVEOUT");
}

}  // namespace
}  // namespace exit_with_readers_test
