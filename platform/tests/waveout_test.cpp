// Wave-out: the null device's pacing, pause, reset and close, the choice of
// device by STTS_WAVEOUT, and one run on ALSA's "null" device.
#include "plat/waveout.h"
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>
#include "plat/thread.h"

using namespace plat;

namespace {

// 16-bit samples at 8000 Hz: 16000 bytes a second, 16 bytes a millisecond.
constexpr uint32_t kRate = 8000;
constexpr uint32_t kBytesPerMs = 16;

// Counts the headers handed back and notes their order.
struct Returns {
    std::mutex lock;
    std::vector<uintptr_t> order;
    Event any{false, false};

    WaveDoneCallback callback() {
        return [this](WaveHeader& h) {
            {
                std::lock_guard<std::mutex> guard(lock);
                order.push_back(h.user);
            }
            any.set();
        };
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(lock);
        return order.size();
    }
    // Waits until n have come back, at most timeoutMs.
    bool waitFor(size_t n, uint64_t timeoutMs) {
        uint64_t end = clockMs() + timeoutMs;
        while (count() < n)
            if (clockMs() >= end || any.wait(static_cast<int32_t>(end - clockMs())) == WaitResult::Failed) break;
        return count() >= n;
    }
};

class NullWaveOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        setNullWaveOutPaced(true);
        clearNullWaveOutPlayed();
    }
    void TearDown() override { setNullWaveOutPaced(true); }

    std::unique_ptr<WaveOut> open() {
        WaveOutResult r;
        auto device = openNullWaveOut(monoWaveFormat(WaveFormatTag::Pcm, kRate), returns_.callback(), r);
        EXPECT_EQ(r, WaveOutResult::Ok);
        return device;
    }
    // Buffers of ms milliseconds each, filled with their own number.
    void makeBuffers(int count, uint32_t ms) {
        bytes_.assign(count, {});
        headers_.assign(count, {});
        for (int i = 0; i < count; ++i) {
            bytes_[i].assign(ms * kBytesPerMs, static_cast<uint8_t>(i + 1));
            headers_[i] = {bytes_[i].data(), static_cast<uint32_t>(bytes_[i].size()), static_cast<uintptr_t>(i)};
        }
    }
    void writeAll(WaveOut& device) {
        for (WaveHeader& h : headers_) ASSERT_EQ(device.write(h), WaveOutResult::Ok);
    }

    Returns returns_;
    std::vector<std::vector<uint8_t>> bytes_;
    std::vector<WaveHeader> headers_;
};

}  // namespace

TEST_F(NullWaveOutTest, HandsBuffersBackInOrderAfterTheirPlayingTime) {
    auto device = open();
    makeBuffers(4, 50);
    uint64_t start = clockMs();
    writeAll(*device);
    ASSERT_TRUE(returns_.waitFor(4, 2000));
    uint64_t took = clockMs() - start;
    EXPECT_GE(took, 195u);
    // Paced, not held: well within the wait's limit even on a loaded machine.
    EXPECT_LT(took, 1500u);
    EXPECT_EQ(returns_.order, (std::vector<uintptr_t>{0, 1, 2, 3}));
    std::vector<uint8_t> expected;
    for (auto& b : bytes_) expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(nullWaveOutPlayed(), expected);
}

TEST_F(NullWaveOutTest, NotPacedHandsBackAtOnce) {
    setNullWaveOutPaced(false);
    auto device = open();
    makeBuffers(3, 1000);
    uint64_t start = clockMs();
    writeAll(*device);
    ASSERT_TRUE(returns_.waitFor(3, 2000));
    EXPECT_LT(clockMs() - start, 500u);
}

// A process that plays for hours keeps only the latest bytes played.
TEST_F(NullWaveOutTest, KeepsOnlyTheLatestBytesPlayed) {
    setNullWaveOutPaced(false);
    auto device = open();
    const uint32_t ms = kNullWaveOutKeptBytes / kBytesPerMs / 4;
    makeBuffers(6, ms);  // one and a half times what is kept
    writeAll(*device);
    ASSERT_TRUE(returns_.waitFor(6, 5000));
    const std::vector<uint8_t> played = nullWaveOutPlayed();
    ASSERT_EQ(played.size(), kNullWaveOutKeptBytes);
    std::vector<uint8_t> latest;
    for (auto& b : bytes_) latest.insert(latest.end(), b.begin(), b.end());
    latest.erase(latest.begin(), latest.end() - kNullWaveOutKeptBytes);
    EXPECT_EQ(played, latest);
}

TEST_F(NullWaveOutTest, PauseHoldsThePlayingAndRestartGoesOn) {
    auto device = open();
    makeBuffers(2, 100);
    uint64_t start = clockMs();
    writeAll(*device);
    sleepMs(30);
    ASSERT_EQ(device->pause(), WaveOutResult::Ok);
    sleepMs(300);
    EXPECT_EQ(returns_.count(), 0u);
    ASSERT_EQ(device->restart(), WaveOutResult::Ok);
    ASSERT_TRUE(returns_.waitFor(2, 2000));
    uint64_t took = clockMs() - start;
    EXPECT_GE(took, 490u);
    EXPECT_LT(took, 650u);
}

TEST_F(NullWaveOutTest, ResetHandsEveryQueuedBufferBackBeforeItReturns) {
    auto device = open();
    makeBuffers(5, 200);
    writeAll(*device);
    ASSERT_EQ(device->pause(), WaveOutResult::Ok);
    uint64_t start = clockMs();
    ASSERT_EQ(device->reset(), WaveOutResult::Ok);
    EXPECT_EQ(returns_.count(), 5u);
    EXPECT_LT(clockMs() - start, 100u);
    EXPECT_LT(nullWaveOutPlayed().size(), bytes_[0].size());
    // Not paused any more, and still playing what comes next.
    ASSERT_EQ(device->write(headers_[0]), WaveOutResult::Ok);
    EXPECT_TRUE(returns_.waitFor(6, 2000));
}

TEST_F(NullWaveOutTest, CloseDropsWhatIsQueued) {
    auto device = open();
    makeBuffers(3, 500);
    writeAll(*device);
    sleepMs(20);
    uint64_t start = clockMs();
    device.reset();
    EXPECT_LT(clockMs() - start, 100u);
    EXPECT_EQ(returns_.count(), 3u);
}

TEST_F(NullWaveOutTest, RefusesFormatsItCannotPlay) {
    WaveFormat eightBitLinear = monoWaveFormat(WaveFormatTag::Pcm, kRate);
    eightBitLinear.bitsPerSample = 8;
    WaveFormat unknownTag = monoWaveFormat(WaveFormatTag::Pcm, kRate);
    unknownTag.tag = 2;
    for (const WaveFormat& f : {eightBitLinear, unknownTag, monoWaveFormat(WaveFormatTag::ALaw, 0)}) {
        WaveOutResult r = WaveOutResult::Ok;
        EXPECT_EQ(openNullWaveOut(f, returns_.callback(), r), nullptr);
        EXPECT_EQ(r, WaveOutResult::BadFormat);
    }
}

TEST_F(NullWaveOutTest, TheEnvironmentChoosesTheNullDevice) {
    const char* was = std::getenv("STTS_WAVEOUT");
    std::string saved = was ? was : "";
    setenv("STTS_WAVEOUT", "null", 1);
    WaveOutResult r;
    auto device = openWaveOut(3, monoWaveFormat(WaveFormatTag::MuLaw, kRate), returns_.callback(), r);
    ASSERT_EQ(r, WaveOutResult::Ok);
    std::vector<uint8_t> bytes(80, 0x7F);
    WaveHeader h{bytes.data(), 80, 0};
    ASSERT_EQ(device->write(h), WaveOutResult::Ok);
    EXPECT_TRUE(returns_.waitFor(1, 1000));
    EXPECT_EQ(nullWaveOutPlayed(), bytes);
    if (was) setenv("STTS_WAVEOUT", saved.c_str(), 1);
    else unsetenv("STTS_WAVEOUT");
}

// ALSA's "null" PCM takes samples at once; the buffers still come back at
// about the pace they would have played (less the device's latency), since
// the engine times its events by the returns.
TEST(AlsaWaveOutTest, PlaysOnAlsasNullDeviceAtThePaceOfTheSamples) {
    Returns returns;
    WaveOutResult r;
    auto device = openAlsaWaveOut("null", monoWaveFormat(WaveFormatTag::Pcm, 16000), returns.callback(), r);
    ASSERT_EQ(r, WaveOutResult::Ok);
    std::vector<int16_t> samples(4 * 1600, 1000);
    std::vector<WaveHeader> headers(4);
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        headers[i] = {samples.data() + i * 1600, 3200, static_cast<uintptr_t>(i)};
        ASSERT_EQ(device->write(headers[i]), WaveOutResult::Ok);
    }
    ASSERT_TRUE(returns.waitFor(4, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(250)) << "400 ms of samples";
    EXPECT_EQ(returns.order, (std::vector<uintptr_t>{0, 1, 2, 3}));
    ASSERT_EQ(device->write(headers[0]), WaveOutResult::Ok);
    EXPECT_EQ(device->reset(), WaveOutResult::Ok);
    EXPECT_EQ(returns.count(), 5u);
}

// An unknown device is no device, not a busy one; what the sound library
// said about it is kept for the opener's message, not written on stderr.
TEST(AlsaWaveOutTest, AnUnknownDeviceIsNoDeviceAndTheLibrarysWordsAreKept) {
    Returns returns;
    WaveOutResult r = WaveOutResult::Ok;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(openAlsaWaveOut("no-such-device", monoWaveFormat(WaveFormatTag::Pcm, 16000), returns.callback(), r),
              nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(r, WaveOutResult::NoDevice);
    EXPECT_NE(soundLibraryMessages().find("no-such-device"), std::string::npos) << soundLibraryMessages();
}
