// The sound-board destination, loaded from the library folder and called
// through its table as the engine calls it, playing on the null device: the
// table, the error texts, the buffer ring, the end of an utterance, stop,
// pause and resume, and callers on several threads at once.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "audio_board.h"
#include "plat/dynlib.h"
#include "plat/thread.h"
#include "plat/waveout.h"
#include "plat/window.h"
#include "snv/library.h"
#include "stts_audio_destination.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

using namespace audioboard;

namespace {

// 16-bit samples at 16000 Hz: 32 bytes a millisecond.
constexpr uint32_t kRate = 16000;
constexpr uint32_t kBytesPerMs = 32;
constexpr uint32_t kRingBytes = kBufferCount * kBufferBytes;

// The wave-out devices open now: each runs one thread of that name.
int openDevices() {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(in, name);
        count += name == "WaveOut";
    }
    closedir(tasks);
    return count;
}

// Whether the condition comes to hold within timeoutMs, a bound that some
// tests assert.
template <typename Condition>
bool eventually(Condition condition, uint64_t timeoutMs = 2000) {
    return testsupport::waitUntil(condition, std::chrono::milliseconds(timeoutMs));
}

class AudioBoardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("STTS_WAVEOUT", "null", 1);
        ASSERT_EQ(SNVLoadLibrary(&library_, nullptr, "SonAudioBoard", testsupport::libDir().c_str(), "SonAudioBoard",
                                 nullptr),
                  SNV_OK);
        ASSERT_EQ(SNVCheckLibraryVersion(&library_, nullptr), SNV_OK);
        open_ = operation<AudioOpenProcedure>(AUDIO_DESTINATION_OPEN);
        close_ = operation<AudioCloseProcedure>(AUDIO_DESTINATION_CLOSE);
        putData_ = operation<AudioPutDataProcedure>(AUDIO_DESTINATION_PUT_DATA);
        stop_ = operation<AudioControlProcedure>(AUDIO_DESTINATION_STOP);
        pause_ = operation<AudioControlProcedure>(AUDIO_DESTINATION_PAUSE);
        resume_ = operation<AudioControlProcedure>(AUDIO_DESTINATION_RESUME);
        errorMessage_ = operation<AudioGetErrorMessageProcedure>(AUDIO_DESTINATION_ERROR_MESSAGE);
    }
    static void TearDownTestSuite() { SNVUnloadLibrary(&library_); }

    template <typename Type>
    static Type operation(uint32_t id) {
        SNVProcedure p = nullptr;
        EXPECT_EQ(SNVGetProcedure(&library_, id, &p), SNV_OK) << id;
        return reinterpret_cast<Type>(p);
    }

    void SetUp() override {
        plat::setNullWaveOutPaced(true);
        plat::clearNullWaveOutPlayed();
    }
    void TearDown() override {
        if (handle_) close_(handle_);
        plat::setNullWaveOutPaced(true);
    }

    void open(const char* coding = "l", uint32_t rate = kRate) {
        uint8_t realTime = 7;
        ASSERT_EQ(open_(&handle_, nullptr, rate, coding, &realTime), 0u);
        EXPECT_EQ(realTime, 1) << "a real-time destination";
    }
    // Bytes counting up, so that a lost or doubled chunk shows.
    static std::vector<uint8_t> samples(uint32_t bytes) {
        std::vector<uint8_t> v(bytes);
        for (uint32_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 256);
        return v;
    }
    uint32_t put(const std::vector<uint8_t>& bytes, uint32_t* accepted = nullptr) {
        return putData_(handle_, bytes.data(), static_cast<uint32_t>(bytes.size()), accepted);
    }
    uint32_t endUtterance() { return putData_(handle_, nullptr, 0, nullptr); }

    static inline SNVLibrary library_{};
    static inline AudioOpenProcedure open_ = nullptr;
    static inline AudioCloseProcedure close_ = nullptr;
    static inline AudioPutDataProcedure putData_ = nullptr;
    static inline AudioControlProcedure stop_ = nullptr;
    static inline AudioControlProcedure pause_ = nullptr;
    static inline AudioControlProcedure resume_ = nullptr;
    static inline AudioGetErrorMessageProcedure errorMessage_ = nullptr;

    void* handle_ = nullptr;
};

}  // namespace

TEST_F(AudioBoardTest, TableOffersOneToEight) {
    SNVTableFunction table = library_.table;
    for (uint32_t id = 0; id <= 10; ++id) {
        EXPECT_EQ(table(id, nullptr) != nullptr, id >= 1 && id <= 8) << id;
        int reserved = 0;
        EXPECT_EQ(table(id, &reserved), nullptr) << "a reserved value other than 0, id " << id;
    }
    plat::LibraryHandle lib = plat::libraryLoad(testsupport::libDir() + "/SonAudioBoard.so");
    ASSERT_NE(lib, nullptr);
    auto* exported = static_cast<const SNVTableFunction*>(plat::librarySymbol(lib, "SonAudioBoardVirtualTable"));
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(*exported, table);
    plat::libraryUnload(lib);
}

TEST_F(AudioBoardTest, ErrorTexts) {
    struct Case {
        uint32_t code;
        uint32_t length;
        const char* text;
    };
    const Case cases[] = {
        {kMallocError, 512, "Malloc error"},
        {kStopFailed, 512, "STOP command did not perform correctly"},
        {kUnknownCoding, 512, "Unknown or invalid audio coding"},
        {kDeviceBusy, 512, "Error opening device audio: audio board busy"},
        {kPrepareFailed, 512, "Error in WinMmeOutPrepareHeader (internal error)"},
        {kWriteFailed, 512, "Error writing to device audio. Driver may not work correctly"},
        {kPauseFailed, 512, "PAUSE command did not perform correctly"},
        {kResumeFailed, 512, "RESUME command did not perform correctly"},
        {kInvalidParameter, 512, "Invalid parameter"},
        {999, 512, "Undefined error"},
        {0, 512, "Undefined error"},
        {kMallocError, 5, "Mall"},
        {kMallocError, 1, ""},
    };
    for (const Case& c : cases) {
        std::string buffer(600, '#');
        EXPECT_EQ(errorMessage_(c.code, buffer.data(), c.length), 0u) << c.code;
        EXPECT_STREQ(buffer.c_str(), c.text) << c.code << " in " << c.length;
        EXPECT_EQ(buffer[c.length], '#') << "nothing written beyond the length";
    }
    EXPECT_EQ(errorMessage_(kMallocError, nullptr, 512), 2u);
}

TEST_F(AudioBoardTest, OpenRefusesWhatIsNoDevice) {
    uint8_t realTime = 0;
    EXPECT_EQ(open_(nullptr, nullptr, kRate, "l", &realTime), kInvalidParameter);
    for (const char* parameter : {"abc", "1x", "-2"}) {
        EXPECT_EQ(open_(&handle_, parameter, kRate, "l", &realTime), kInvalidParameter) << parameter;
        EXPECT_EQ(handle_, nullptr);
    }
    for (const char* parameter : {"", "0", "-1", "3"}) {
        ASSERT_EQ(open_(&handle_, parameter, kRate, "l", nullptr), 0u) << parameter;
        EXPECT_EQ(close_(handle_), 0u);
        handle_ = nullptr;
    }
}

// A device that cannot be opened, or not in the format (rate 0 is no
// format at all), fails the open, before any data.
TEST_F(AudioBoardTest, OpenFailsForADeviceThatCannotPlay) {
    EXPECT_EQ(open_(&handle_, nullptr, 0, "l", nullptr), kUnknownCoding);
    EXPECT_EQ(handle_, nullptr);
    setenv("STTS_WAVEOUT", "hw:NoSuchCard", 1);
    EXPECT_EQ(open_(&handle_, nullptr, kRate, "l", nullptr), kNoDevice);
    EXPECT_EQ(handle_, nullptr);
    setenv("STTS_WAVEOUT", "null", 1);
    // The text names the missing device in the sound library's words.
    std::string text(512, '\0');
    EXPECT_EQ(errorMessage_(kNoDevice, text.data(), 512), 0u);
    text.resize(std::strlen(text.c_str()));
    EXPECT_EQ(text.rfind("Error opening device audio: no sound device (", 0), 0u) << text;
    EXPECT_NE(text.find("NoSuchCard"), std::string::npos) << text;
}

TEST_F(AudioBoardTest, UnknownHandlesAreRefused) {
    int notAHandle = 0;
    EXPECT_EQ(putData_(&notAHandle, "ab", 2, nullptr), kInvalidParameter);
    for (AudioControlProcedure control : {stop_, pause_, resume_, close_})
        EXPECT_EQ(control(&notAHandle), kInvalidParameter);
}

TEST_F(AudioBoardTest, TakesWhatFitsInItsBuffers) {
    open();
    uint32_t accepted = 99;
    EXPECT_EQ(put(samples(40000), &accepted), AUDIO_DESTINATION_NO_ROOM);
    EXPECT_EQ(accepted, 0u);
    EXPECT_EQ(put(samples(kRingBytes), &accepted), 0u);
    EXPECT_EQ(accepted, kRingBytes);
    EXPECT_EQ(put(samples(kBufferBytes), nullptr), AUDIO_DESTINATION_NO_ROOM) << "all buffers are playing";
    // As buffers come back there is room again, a buffer at a time.
    EXPECT_TRUE(eventually([&] { return put(samples(kBufferBytes)) == 0; }));
}

TEST_F(AudioBoardTest, PlaysEveryByteInOrderAndClosesTheDeviceAtTheEnd) {
    plat::setNullWaveOutPaced(false);
    open();
    std::vector<uint8_t> all;
    for (uint32_t bytes : {3000u, 1u, 2048u, 5000u}) {
        std::vector<uint8_t> some = samples(bytes);
        ASSERT_TRUE(eventually([&] { return put(some) == 0; }));
        all.insert(all.end(), some.begin(), some.end());
    }
    EXPECT_EQ(openDevices(), 1);
    ASSERT_EQ(endUtterance(), 0u);
    EXPECT_TRUE(eventually([] { return openDevices() == 0; })) << "the device is closed after its last buffer";
    EXPECT_EQ(plat::nullWaveOutPlayed(), all);
    EXPECT_EQ(pause_(handle_), 0u) << "without a device";
    EXPECT_EQ(resume_(handle_), 0u);
    // The next utterance opens it again.
    ASSERT_EQ(put(samples(100)), 0u);
    EXPECT_EQ(openDevices(), 1);
}

TEST_F(AudioBoardTest, DataAfterTheEndMarkKeepsTheDeviceOpen) {
    open();
    ASSERT_EQ(put(samples(2 * kBufferBytes)), 0u);
    ASSERT_EQ(endUtterance(), 0u);
    ASSERT_EQ(put(samples(10 * kBufferBytes)), 0u);
    // Past the first utterance's last buffer: the second's are playing.
    ASSERT_TRUE(eventually([] { return plat::nullWaveOutPlayed().size() > 3 * kBufferBytes; }));
    EXPECT_EQ(openDevices(), 1);
    ASSERT_EQ(endUtterance(), 0u);
    EXPECT_TRUE(eventually([] { return openDevices() == 0; }, 3000));
    EXPECT_EQ(plat::nullWaveOutPlayed().size(), 12 * kBufferBytes);
}

TEST_F(AudioBoardTest, StopDropsWhatIsNotPlayed) {
    open();
    ASSERT_EQ(put(samples(kRingBytes)), 0u);  // about a second
    ASSERT_TRUE(eventually([] { return !plat::nullWaveOutPlayed().empty(); })) << "the playing has begun";
    uint64_t start = plat::clockMs();
    ASSERT_EQ(stop_(handle_), 0u);
    EXPECT_LT(plat::clockMs() - start, 100u);
    EXPECT_TRUE(eventually([] { return openDevices() == 0; }, 500));
    EXPECT_LT(plat::nullWaveOutPlayed().size(), kRingBytes / 4);
    uint32_t accepted = 0;
    EXPECT_EQ(put(samples(kRingBytes), &accepted), 0u) << "every buffer is free again";
    EXPECT_EQ(accepted, kRingBytes);
}

TEST_F(AudioBoardTest, PauseHoldsThePlaying) {
    open();
    uint64_t start = plat::clockMs();
    ASSERT_EQ(put(samples(300 * kBytesPerMs)), 0u);
    ASSERT_EQ(endUtterance(), 0u);
    // The times are what the test measures: 100 ms of playing, a pause of
    // 300 ms and 100 ms more of it in which nothing may play.
    plat::sleepMs(100);
    ASSERT_EQ(pause_(handle_), 0u);
    plat::sleepMs(300);
    size_t playedWhilePaused = plat::nullWaveOutPlayed().size();
    plat::sleepMs(100);
    EXPECT_EQ(plat::nullWaveOutPlayed().size(), playedWhilePaused);
    EXPECT_EQ(openDevices(), 1);
    ASSERT_EQ(resume_(handle_), 0u);
    ASSERT_TRUE(eventually([] { return openDevices() == 0; }));
    uint64_t took = plat::clockMs() - start;
    EXPECT_GE(took, 680u);  // the slice playing at the pause ends during it
    EXPECT_LT(took, 900u);
}

TEST_F(AudioBoardTest, CodingChoosesTheFormat) {
    // One second of 8-bit samples takes twice as long as the same bytes of
    // 16-bit ones.
    struct Case {
        const char* coding;
        uint32_t rate;
        uint64_t minMs;
    };
    const Case cases[] = {{"a", 8000, 240}, {"U", 8000, 240}, {"l", 8000, 115}, {"x", 8000, 115}};
    for (const Case& c : cases) {
        open(c.coding, c.rate);
        uint64_t start = plat::clockMs();
        EXPECT_EQ(put(samples(2000)), 0u) << c.coding;
        ASSERT_EQ(endUtterance(), 0u);
        ASSERT_TRUE(eventually([] { return openDevices() == 0; }));
        EXPECT_GE(plat::clockMs() - start, c.minMs) << c.coding;
        EXPECT_EQ(close_(handle_), 0u);
        handle_ = nullptr;
    }
}

TEST_F(AudioBoardTest, CloseWhilePlayingEndsAtOnce) {
    open();
    ASSERT_EQ(put(samples(kRingBytes)), 0u);
    uint64_t start = plat::clockMs();
    EXPECT_EQ(close_(handle_), 0u);
    handle_ = nullptr;
    EXPECT_LT(plat::clockMs() - start, 200u);
    EXPECT_EQ(openDevices(), 0);
}

// The engine's threads at once: the synthesis thread writing with retries,
// the Notifier pausing and resuming, the application stopping.
TEST_F(AudioBoardTest, CallersOnSeveralThreads) {
    plat::setNullWaveOutPaced(false);
    open();
    std::atomic<bool> writing{true};
    std::thread producer([&] {
        std::vector<uint8_t> block = samples(5000);
        for (int i = 0; i < 200; ++i) {
            EXPECT_TRUE(testsupport::waitUntil([&] { return put(block) != AUDIO_DESTINATION_NO_ROOM; }));
            if (i % 20 == 19) endUtterance();
        }
        writing = false;
    });
    std::thread controller([&] {
        for (int i = 0; writing; ++i) {
            EXPECT_EQ(i % 2 ? resume_(handle_) : pause_(handle_), 0u);
            if (i % 7 == 6) {
                EXPECT_EQ(stop_(handle_), 0u);
            }
            plat::sleepMs(1);  // spaces the calls; nothing is awaited
        }
        resume_(handle_);
    });
    producer.join();
    controller.join();
    ASSERT_EQ(endUtterance(), 0u);
    EXPECT_TRUE(eventually([] { return openDevices() == 0; }));
}

// ALSA's null device, reached by an ALSA name other than "null" (which
// chooses our own null device).
TEST_F(AudioBoardTest, PlaysThroughAlsa) {
    setenv("STTS_WAVEOUT", "plug:null", 1);
    open();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(eventually([&] { return put(samples(10000)) == 0; }));
    ASSERT_EQ(endUtterance(), 0u);
    EXPECT_TRUE(eventually([] { return openDevices() == 0; }));
    EXPECT_TRUE(plat::nullWaveOutPlayed().empty());
    setenv("STTS_WAVEOUT", "null", 1);
}

// A program that ends while a board plays, without closing it: the process
// exits cleanly, with nothing run from its static destructors that needs the
// exiting thread's message queue (which is gone by then).
TEST_F(AudioBoardTest, AProgramEndsWhileABoardPlays) {
    const int code = testsupport::inChild([] {
        void* board = nullptr;
        uint8_t realTime = 0;
        if (open_(&board, nullptr, kRate, "l", &realTime) != 0) return false;
        const std::vector<uint8_t> bytes = samples(kRingBytes / 2);
        if (putData_(board, bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr) != 0) return false;
        plat::pumpMessages();  // the thread has a message queue, as a reader with a window has
        std::exit(0);          // static destructors run, as at the end of main
    });
    EXPECT_EQ(code, 0);
}
