// The speed change on synthetic periodic blocks, and the G.711 codings its
// splice reads and writes.
#include "acu/speed_change.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include "snv/audio_block.h"

namespace {

// Each test builds a sine, packs it as linear, A-law or mu-law bytes, runs KnobElab over it and
// judges the result by its sample count, its bytes or the steps between decoded neighbours. Input
// sines start at phase zero, so a block made with kPeriod repeats exactly at multiples of 100
// samples and whole periods can be added or dropped without a jump. Length tests run with the
// splice off, where the count is exact; the splice tests compare the same block with it off and
// on. The last test checks the G.711 conversions alone, on which the coded splice cases rest.
constexpr uint32_t kPeriod = 100;

// The period is a double so that a test can ask for one that is no whole number of samples, such
// as 104.5.
std::vector<int16_t> sine(uint32_t count, double period) {
    std::vector<int16_t> out(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * i / period));
    return out;
}

std::vector<uint8_t> encode(const std::vector<int16_t>& values, char coding) {
    std::vector<uint8_t> out;
    for (int16_t v : values) {
        if (coding == 'a') out.push_back(snv::linearToAlaw(v));
        else if (coding == 'u') out.push_back(snv::linearToMulaw(v));
        else {
            // Linear samples go out low byte first, two bytes each, so 4000 samples make 8000
            // bytes, against 4000 in A-law or mu-law.
            out.push_back(static_cast<uint8_t>(v & 0xFF));
            out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
    }
    return out;
}

// The count is in samples, not bytes: linear input must hold twice as many bytes. They are copied
// with memcpy because a byte vector promises no int16_t alignment.
std::vector<int16_t> decode(const std::vector<uint8_t>& bytes, uint32_t count, char coding) {
    std::vector<int16_t> out(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (coding == 'a') out[i] = snv::alawToLinear(bytes[i]);
        else if (coding == 'u') out[i] = snv::mulawToLinear(bytes[i]);
        else std::memcpy(&out[i], &bytes[2 * i], 2);
    }
    return out;
}

struct Scaling {
    int32_t speedFast;
    uint32_t periods;
    uint32_t expected;  // samples out without the splice
};

class KnobElabLengthTest : public testing::TestWithParam<Scaling> {};

// Whole periods are repeated or dropped: 150 on 40 periods adds 20; 50 keeps
// 3 periods and continues from period 24; short blocks are left alone.
TEST_P(KnobElabLengthTest, WholePeriodsAreRepeatedOrDropped) {
    const Scaling s = GetParam();
    const uint32_t count = s.periods * kPeriod;
    const std::vector<uint8_t> in = encode(sine(count, kPeriod), 'l');
    // Twice the input plus 400 bytes leaves room for the longest case: 40 periods are 8000 bytes
    // in, and speed 150 writes 12000 of the 16400.
    std::vector<uint8_t> out(in.size() * 2 + 4 * kPeriod);
    uint32_t produced = 0;
    ASSERT_EQ(KnobElab(in.data(), out.data(), 'l', count, false, kPeriod, s.speedFast, &produced, nullptr), SNV_OK);
    EXPECT_EQ(produced, s.expected);
    // An unchanged length must also mean unchanged samples, which covers speed 100 and the block
    // of 6 periods at 150.
    if (s.expected == count) {
        EXPECT_EQ(std::memcmp(out.data(), in.data(), in.size()), 0);
    }
}

// Speed 50 on 40 periods keeps 3 and then periods 24 to 39, so 19 periods or 1900 samples come
// out.
INSTANTIATE_TEST_SUITE_P(Speeds, KnobElabLengthTest,
                         testing::Values(Scaling{150, 40, 6000}, Scaling{120, 40, 4800}, Scaling{100, 40, 4000},
                                         Scaling{50, 40, 1900}, Scaling{80, 40, 3100}, Scaling{150, 6, 600},
                                         Scaling{50, 7, 300}));

TEST(KnobElab, BadArgumentsAreRefusedAndWriteNothing) {
    std::vector<uint8_t> in(8000, 1), out(16000, 0);
    // Neither 99 nor the zeroed output can come from a run over this input of ones, so both show
    // whether a refused call wrote something.
    uint32_t produced = 99;
    EXPECT_EQ(KnobElab(nullptr, out.data(), 'l', 4000, true, kPeriod, 120, &produced, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(KnobElab(in.data(), out.data(), 'l', 0, true, kPeriod, 120, &produced, nullptr), SNV_ERR_ARGUMENT);
    // 160 and 49 lie outside the speeds 50 and 150 that the length test accepts.
    EXPECT_EQ(KnobElab(in.data(), out.data(), 'l', 4000, true, kPeriod, 160, &produced, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(KnobElab(in.data(), out.data(), 'l', 4000, true, kPeriod, 49, &produced, nullptr), SNV_ERR_ARGUMENT);
    EXPECT_EQ(produced, 99u);
    EXPECT_EQ(out[0], 0);
}

TEST(KnobElab, WithoutAPeriodTheBlockIsCopied) {
    const std::vector<uint8_t> in = encode(sine(4000, kPeriod), 'l');
    std::vector<uint8_t> out(in.size() * 2);
    uint32_t produced = 0;
    // Speed 150 would lengthen this block to 6000 samples if the period were 100; a period of 0
    // leaves nothing to repeat, even with the splice on.
    ASSERT_EQ(KnobElab(in.data(), out.data(), 'l', 4000, true, 0, 150, &produced, nullptr), SNV_OK);
    EXPECT_EQ(produced, 4000u);
    EXPECT_EQ(std::memcmp(out.data(), in.data(), in.size()), 0);
}

// The splice moves the join, within a quarter period, to where the pieces
// match: pieces in phase keep their join and make no click; pieces out of
// phase (the given period is not the signal's) jump less than without it.
class KnobElabSpliceTest : public testing::TestWithParam<char> {};

struct Joined {
    uint32_t samples;
    // The largest difference between neighbouring decoded samples, the measure of a click at the
    // join.
    int largestStep;
};

Joined join(const std::vector<uint8_t>& in, uint32_t count, char coding, int32_t speed, bool splice) {
    std::vector<uint8_t> out(in.size() * 2 + 4 * kPeriod);
    Joined j{0, 0};
    // An ASSERT cannot be used in a function that returns a value. If the call fails without
    // setting the count, it stays 0, the loop is skipped and the largest step is 0.
    EXPECT_EQ(KnobElab(in.data(), out.data(), coding, count, splice, kPeriod, speed, &j.samples, nullptr), SNV_OK);
    const std::vector<int16_t> values = decode(out, j.samples, coding);
    for (uint32_t i = 1; i < j.samples; ++i)
        j.largestStep = std::max(j.largestStep, std::abs(values[i] - values[i - 1]));
    return j;
}

TEST_P(KnobElabSpliceTest, TheJoinMovesToWhereThePiecesMatch) {
    const char coding = GetParam();
    const uint32_t count = 4000;
    // Near the peak of 8000 both G.711 codings have steps 256 wide, so a sample may be off by 128
    // and the difference of two by 256; 300 covers that.
    const int quantisation = coding == 'l' ? 0 : 300;
    const std::vector<uint8_t> inPhase = encode(sine(count, kPeriod), coding);
    // KnobElab is still told 100, so pieces cut at multiples of 100 drift 4.5 samples out of phase
    // for each period skipped or repeated.
    const std::vector<uint8_t> outOfPhase = encode(sine(count, 104.5), coding);
    // The steepest slope is 8000 * 2 * pi / 100, about 502.7 a sample; cutting it to 502 and
    // adding 1 gives 503, which also covers the rounding of the samples.
    const int sineStep = static_cast<int>(8000 * 2 * M_PI / kPeriod) + 1;
    for (int32_t speed : {60, 85, 130, 150}) {
        SCOPED_TRACE(speed);
        const Joined plain = join(inPhase, count, coding, speed, false);
        const Joined spliced = join(inPhase, count, coding, speed, true);
        EXPECT_EQ(spliced.samples, plain.samples);
        EXPECT_LE(spliced.largestStep, sineStep + quantisation);
        const Joined jump = join(outOfPhase, count, coding, speed, false);
        const Joined mended = join(outOfPhase, count, coding, speed, true);
        EXPECT_LT(mended.largestStep, jump.largestStep);
        // The counts are unsigned, so they are cast before subtracting: a spliced result that is
        // shorter would otherwise wrap. The join may move by up to 25 samples.
        EXPECT_LE(std::abs(static_cast<int>(mended.samples) - static_cast<int>(jump.samples)),
                  static_cast<int>(kPeriod / 4));
    }
}

INSTANTIATE_TEST_SUITE_P(Codings, KnobElabSpliceTest, testing::Values('l', 'a', 'u'));

// G.711: known codes, and every 16-bit value back within its quantisation.
TEST(G711, ValuesComeBackWithinQuantisation) {
    EXPECT_EQ(snv::linearToAlaw(0), 0xD5);
    EXPECT_EQ(snv::linearToMulaw(0), 0xFF);
    EXPECT_EQ(snv::mulawToLinear(0xFF), 0);
    // The loop tries each seventh value and counts in an int, which can pass 32767 and end the
    // loop where an int16_t could not.
    for (int v = -32768; v <= 32767; v += 7) {
        const auto value = static_cast<int16_t>(v);
        // The allowance grows with the value as G.711 steps do: 32 up to 512, then a sixteenth, so
        // 1000 at 16000.
        const int step = std::max(32, std::abs(v) / 16);
        ASSERT_NEAR(snv::alawToLinear(snv::linearToAlaw(value)), v, step) << "A-law " << v;
        ASSERT_NEAR(snv::mulawToLinear(snv::linearToMulaw(value)), v, step + 32) << "mu-law " << v;
    }
    // All 256 codes must survive decoding and encoding. The counter is an int because a uint8_t
    // would never reach 256.
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        EXPECT_EQ(snv::linearToAlaw(snv::alawToLinear(c)), c);
        if (c != 0x7F) {  // mu-law has two zeros; 0x7F comes back as 0xFF
            EXPECT_EQ(snv::linearToMulaw(snv::mulawToLinear(c)), c);
        }
    }
}

}  // namespace
