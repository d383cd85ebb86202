// The sample-rate converter: exact at ratios 1 and 2, a tone keeps its pitch
// and loudness, channels stay apart, a stream cut into blocks gives what it
// gives in one piece, long streams keep their length and stay inside the
// converter's buffers, and converters on two threads do not meet.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>
#include "snv/mixer_source.h"
#include "testsupport/log_capture.h"

namespace {

using Samples = std::vector<int16_t>;

// Lets unique_ptr release the converter even when an ASSERT leaves the test early.
struct FreeResampler {
    void operator()(MixResampler* r) const { MixResamplerFree(r); }
};
using Resampler = std::unique_ptr<MixResampler, FreeResampler>;

Resampler makeResampler(double ratio, int32_t channels = 1) {
    Resampler r(MixResamplerInit(ratio, channels, nullptr));
    // A failed EXPECT does not stop the test. The null then reaches MixResample, which answers -1.
    EXPECT_NE(r, nullptr);
    return r;
}

// The default amplitude stays well inside the 16-bit range, so a converter that overshoots a
// little is not clipped unnoticed.
Samples tone(double hz, int rate, int count, double amplitude = 10000) {
    Samples s(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    return s;
}

// Samples that change a lot from one to the next, across the whole range.
Samples noise(int count) {
    Samples s(static_cast<size_t>(count));
    uint32_t x = 12345;
    for (auto& v : s) {
        // Unsigned arithmetic wraps by definition, and the fixed seed gives the same samples on
        // each call. The upper half is used because the low bits of such a generator repeat after
        // short periods.
        x = x * 1103515245u + 12345u;
        v = static_cast<int16_t>(x >> 16);
    }
    return s;
}

// One call: the output (planar, its count per channel) and the input taken.
struct Call {
    int32_t result;
    int32_t taken;
    Samples out;
};

// Samples are planar: all of channel 0, then all of channel 1. MixResample takes the input count
// per channel through a pointer and overwrites it with the number it consumed, so the count is a
// local variable here.
Call convert(MixResampler* r, const Samples& in, int32_t channels, int32_t wanted) {
    int32_t count = static_cast<int32_t>(in.size()) / channels;
    // The extra element gives data() real storage even when no output is wanted.
    Samples out(static_cast<size_t>(wanted) * channels + 1, 0x5A5A);
    int32_t result = MixResample(r, &count, wanted, in.data(), out.data());
    // Trims to what was produced, so the second channel starts at result and not at wanted. A
    // refused call leaves no output.
    out.resize(result > 0 ? static_cast<size_t>(result) * channels : 0);
    return {result, count, out};
}

// A mono stream converted in blocks of blockSize input samples, each asked
// for the exact output its place in the stream gives (the fraction carried
// from block to block), or for that count rounded down when roundDown.
Samples convertStream(MixResampler* r, const Samples& in, double ratio, size_t blockSize, bool roundDown = false) {
    Samples out;
    for (size_t start = 0; start < in.size(); start += blockSize) {
        size_t n = std::min(blockSize, in.size() - start);
        Samples block(in.begin() + static_cast<long>(start), in.begin() + static_cast<long>(start + n));
        // At 16000 to 22050 Hz a block of 4000 is worth 5512.5 samples. The exact form asks for
        // 5512 and 5513 in turn, because the floors of 5512.5 and 11025 differ by 5513; rounding
        // down asks for 5512 each time.
        int32_t wanted = roundDown ? static_cast<int32_t>(n * ratio)
                                   : static_cast<int32_t>(std::floor((start + n) * ratio) - std::floor(start * ratio));
        Call c = convert(r, block, 1, wanted);
        EXPECT_GE(c.result, 0) << "block at " << start;
        // After a refusal the later blocks would no longer match their place in the stream.
        if (c.result < 0) break;
        EXPECT_EQ(c.taken, static_cast<int32_t>(n));
        out.insert(out.end(), c.out.begin(), c.out.end());
    }
    return out;
}

TEST(ResamplerTest, RatioOneGivesTheInputSampleBySample) {
    Resampler r = makeResampler(1.0);
    Samples in = noise(12000), out;
    size_t start = 0;
    // The sizes add up to the 12000 input samples and include a single sample and an empty block,
    // neither of which may disturb the stream.
    for (size_t n : {1000u, 1u, 4096u, 0u, 5000u, 1903u}) {
        Samples block(in.begin() + static_cast<long>(start), in.begin() + static_cast<long>(start + n));
        Call c = convert(r.get(), block, 1, static_cast<int32_t>(n));
        ASSERT_EQ(c.result, static_cast<int32_t>(n));
        out.insert(out.end(), c.out.begin(), c.out.end());
        start += n;
    }
    EXPECT_EQ(out, in);
}

TEST(ResamplerTest, RatioTwoAddsTheRoundedMeanBetweenNeighbours) {
    Resampler r = makeResampler(16000.0 / 8000.0);
    Samples in = noise(3000);
    Samples first(in.begin(), in.begin() + 1000), rest(in.begin() + 1000, in.end());
    // The cut after 1000 samples falls between two neighbours, so the mean across it can only be
    // right if the converter keeps the last sample for the next call.
    Call a = convert(r.get(), first, 1, 2000);
    Call b = convert(r.get(), rest, 1, 4000);
    // The sample halfway after the newest input waits for its right neighbour.
    ASSERT_EQ(a.result, 1999);
    ASSERT_EQ(b.result, 4000);
    Samples out = a.out;
    out.insert(out.end(), b.out.begin(), b.out.end());
    for (size_t i = 0; i + 1 < in.size(); ++i) {
        ASSERT_EQ(out[2 * i], in[i]) << i;
        // Halves round up: 3 and 4 give 4, and -3 and -4 give -3. The sum is computed in int and
        // cannot overflow 16 bits.
        ASSERT_EQ(out[2 * i + 1], (in[i] + in[i + 1] + 1) >> 1) << i;
    }
}

// The first call returns 100 samples yet takes all 4000 of its input, so the converter has to hold
// the rest. The second call asks for more than the 11025 samples of the whole stream, so the
// backlog can come out completely.
TEST(ResamplerTest, OutputIsCutAtTheWantedCountAndTheRestFollows) {
    const double ratio = 22050.0 / 16000.0;
    Samples in = noise(8000);
    Resampler whole = makeResampler(ratio);
    Call one = convert(whole.get(), in, 1, 20000);

    Resampler cut = makeResampler(ratio);
    Call a = convert(cut.get(), Samples(in.begin(), in.begin() + 4000), 1, 100);
    EXPECT_EQ(a.result, 100);
    EXPECT_EQ(a.taken, 4000);
    Call b = convert(cut.get(), Samples(in.begin() + 4000, in.end()), 1, 20000);
    Samples joined = a.out;
    joined.insert(joined.end(), b.out.begin(), b.out.end());
    EXPECT_EQ(joined, one.out);
}

struct ToneCase {
    int from, to;
};

class ResamplerToneTest : public testing::TestWithParam<ToneCase> {};

int zeroCrossings(const Samples& s) {
    int n = 0;
    // Zero counts as positive, so the run -1, 0, 1 is one crossing and not two.
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST_P(ResamplerToneTest, AToneKeepsItsFrequencyAndAmplitude) {
    const auto [from, to] = GetParam();
    const double ratio = static_cast<double>(to) / from;
    const double hz = 440.5;  // no crossing falls on a sample exactly
    Resampler r = makeResampler(ratio);
    // Two seconds of input go through in blocks of a quarter of a second, so the tone also has to
    // survive the joins.
    Samples out = convertStream(r.get(), tone(hz, from, 2 * from), ratio, static_cast<size_t>(from / 4));
    // The samples after the newest input sample wait for the next one.
    EXPECT_LE(out.size(), 2u * to);
    // Up to one input step of output may still be waiting, plus one sample for rounding. From
    // 16000 to 96000 Hz the ratio is 6, which allows 191993 to 192000 samples.
    EXPECT_GE(out.size(), 2.0 * to - ratio - 1);
    // A sine crosses zero twice a period.
    EXPECT_NEAR(zeroCrossings(out) / 2.0 / (out.size() / static_cast<double>(to)), hz, hz * 0.005);
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_NEAR(peak, 10000, 10000 * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerToneTest,
                         testing::Values(ToneCase{8000, 16000}, ToneCase{16000, 8000}, ToneCase{16000, 22050},
                                         ToneCase{22050, 16000}, ToneCase{11025, 44100}, ToneCase{44100, 8000},
                                         ToneCase{16000, 96000}),
                         [](const testing::TestParamInfo<ToneCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence "8000to16000".
                             return std::to_string(p.param.from) + "to" + std::to_string(p.param.to);
                         });

// Interpolating a constant gives the same constant, so any trace of the left tone in the right
// channel shows as a value other than -777. The left channel must equal a mono conversion exactly.
TEST(ResamplerTest, TwoChannelsStayApart) {
    const double ratio = 22050.0 / 16000.0;
    Samples left = tone(440, 16000, 4000), right(4000, -777);
    Samples both = left;
    both.insert(both.end(), right.begin(), right.end());

    Resampler stereo = makeResampler(ratio, 2);
    Call s = convert(stereo.get(), both, 2, 5512);
    Resampler mono = makeResampler(ratio);
    Call m = convert(mono.get(), left, 1, 5512);
    ASSERT_EQ(s.result, m.result);
    Samples outLeft(s.out.begin(), s.out.begin() + s.result), outRight(s.out.begin() + s.result, s.out.end());
    EXPECT_EQ(outLeft, m.out);
    for (size_t i = 0; i < outRight.size(); ++i) ASSERT_EQ(outRight[i], -777) << i;
}

TEST(ResamplerTest, ALongStreamKeepsItsLength) {
    // 60 s of 250-ms blocks at 16000 Hz to 22050 Hz.
    const double ratio = 22050.0 / 16000.0;
    Samples in = tone(300, 16000, 60 * 16000);
    Resampler exact = makeResampler(ratio);
    // The tolerance covers the few samples that still wait for a right neighbour at the end. A
    // rounding error repeated in each of the 240 blocks would exceed it.
    EXPECT_NEAR(static_cast<double>(convertStream(exact.get(), in, ratio, 4000).size()), 60.0 * 22050, 2);

    // Asked each block for 5512 samples instead of 5512.5: the input not
    // reached waits in the converter, which never leaves its buffers.
    Resampler roundedDown = makeResampler(ratio);
    // Half a sample per block is left behind, 120 output samples by the end, and the converter has
    // to carry that growing remainder without refusing a block.
    EXPECT_EQ(convertStream(roundedDown.get(), in, ratio, 4000, true).size(), 240u * 5512);
}

// The 6000 input samples are worth about 8268 output samples, so with only 10 wanted nearly all of
// them would have to be held back, and the call is refused. The same input must then give what a
// fresh converter gives, which shows that the refused call stored nothing.
TEST(ResamplerTest, TooLittleOutputForTheInputIsRefusedAndChangesNothing) {
    const double ratio = 22050.0 / 16000.0;
    Samples in = noise(6000);
    Resampler r = makeResampler(ratio);
    Call refused = convert(r.get(), in, 1, 10);
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.taken, 0);
    Call after = convert(r.get(), in, 1, 9000);
    Resampler fresh = makeResampler(ratio);
    EXPECT_EQ(after.out, convert(fresh.get(), in, 1, 9000).out);
}

// The ratio must be finite, positive and not too large, and the channel count must lie between 1
// and the maximum. Each refusal also has to leave a log message that names the function.
TEST(ResamplerTest, BadArgumentsAreRefused) {
    for (auto [ratio, channels] : {std::pair{0.0, 1},
                                   {-2.0, 1},
                                   {NAN, 1},
                                   {INFINITY, 1},
                                   {100.0, 1},
                                   {1.0, 0},
                                   {1.0, -1},
                                   {1.0, MIX_RESAMPLER_MAX_CHANNELS + 1}}) {
        testsupport::LogCapture log;
        EXPECT_EQ(MixResamplerInit(ratio, channels, log.log()), nullptr) << ratio << " " << channels;
        EXPECT_TRUE(log.sawPart("MixResamplerInit: ")) << ratio << " " << channels;
    }
    // Freeing null must be harmless.
    MixResamplerFree(nullptr);

    Resampler r = makeResampler(2.0);
    Samples in(10), out(40);
    int32_t n = 10, negative = -1;
    EXPECT_EQ(MixResample(nullptr, &n, 20, in.data(), out.data()), -1);
    EXPECT_EQ(MixResample(r.get(), nullptr, 20, in.data(), out.data()), -1);
    EXPECT_EQ(MixResample(r.get(), &negative, 20, in.data(), out.data()), -1);
    EXPECT_EQ(MixResample(r.get(), &n, -1, in.data(), out.data()), -1);
    EXPECT_EQ(MixResample(r.get(), &n, 20, nullptr, out.data()), -1);
    EXPECT_EQ(MixResample(r.get(), &n, 20, in.data(), nullptr), -1);
}

TEST(ResamplerThreadsTest, ConvertersOnTwoThreadsGiveTheSerialResults) {
    struct Job {
        double ratio;
        Samples in, out;
    };
    std::vector<Job> jobs = {{22050.0 / 16000.0, noise(80000), {}}, {8000.0 / 11025.0, tone(500, 11025, 80000), {}}};
    std::vector<Samples> serial;
    for (const Job& j : jobs) {
        Resampler r = makeResampler(j.ratio);
        // The reference results are made one after the other before any thread starts.
        serial.push_back(convertStream(r.get(), j.in, j.ratio, 1000));
    }
    std::vector<std::thread> threads;
    // Each thread works on its own element and its own converter. The vector must not grow while
    // the threads hold references into it.
    for (Job& j : jobs)
        threads.emplace_back([&j] {
            Resampler r(MixResamplerInit(j.ratio, 1, nullptr));
            j.out = convertStream(r.get(), j.in, j.ratio, 1000);
        });
    // The outputs may be read only after the join, because the threads write them.
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].out, serial[i]) << i;
}

}  // namespace
