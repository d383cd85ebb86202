// The sample-level kernels: codings, gain, fade tables, zero crossings and
// left borders.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include "sig/codings.h"
#include "sig/crossings.h"
#include "sig/fades.h"
#include "snv/audio_block.h"

namespace {

// Each of the 256 bytes goes through expansion and back, so a change to either direction that
// breaks their match shows up with the code that fails.
TEST(SigCodings, EveryG711CodeSurvivesExpansionAndCompression) {
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        EXPECT_EQ(snv::linearToAlaw(snv::alawToLinear(c)), c) << code;
        if (code != 0x7F) {  // -0 comes back as +0
            EXPECT_EQ(snv::linearToMulaw(snv::mulawToLinear(c)), c) << code;
        }
    }
    // Mu-law has two codes for silence, 0x7F and 0xFF. Both expand to 0, which carries no sign in
    // linear form, so the compressor can give back only one of them, and 0xFF is the one.
    EXPECT_EQ(snv::linearToMulaw(snv::mulawToLinear(0x7F)), 0xFF);
}

TEST(SigCodings, KnownExpansionsAndTheExtremes) {
    EXPECT_EQ(snv::mulawToLinear(0x00), -32124);
    EXPECT_EQ(snv::mulawToLinear(0x80), 32124);
    EXPECT_EQ(snv::mulawToLinear(0xFF), 0);
    EXPECT_EQ(snv::alawToLinear(0xD5), 8);
    EXPECT_EQ(snv::alawToLinear(0x55), -8);
    EXPECT_EQ(snv::alawToLinear(0xAA), 32256);
    // The mu-law table index (x + 4) / 8 reaches 4096 at the loudest values.
    for (int x : {32763, 32764, 32767, -32764, -32767, -32768}) {
        // The values lie on both sides of the last table step: (32763 + 4) / 8 is 4095, while
        // (32764 + 4) / 8 is 4096. -32768 has no positive counterpart in 16 bits and still has to
        // come out as the loudest negative code, not wrap round.
        const uint8_t code = snv::linearToMulaw(static_cast<int16_t>(x));
        EXPECT_EQ(code, x > 0 ? 0x80 : 0x00) << x;
        const uint8_t a = snv::linearToAlaw(static_cast<int16_t>(x));
        EXPECT_EQ(a, x > 0 ? 0xAA : 0x2A) << x;
    }
}

// The expected values follow in * gain / 13107, cut towards zero and clamped to 16 bits. 10000 *
// 6553 / 13107 is 4999.6 and gives 4999; 20000 at 26214 would be 40000 and stops at 32767.
TEST(SigCodings, GainScalesAndSaturates) {
    struct Case {
        int32_t in;
        uint32_t gain;
        int16_t out;
    } const cases[] = {
        {10000, 26214, 20000}, {20000, 26214, 32767}, {-20000, 26214, -32768},
        {10000, 13107, 10000}, {10000, 6553, 4999},   {-32768, 13107, -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(sig::applyGain(c.in, c.gain), c.out) << c.in << " x " << c.gain;
}

TEST(SigCodings, ConvertCopiesLinearAtUnityAndSwapsWhenAsked) {
    const int16_t in[] = {0x1234, -2, 32767};
    int16_t out[3] = {};
    ASSERT_EQ(SigConvertSamples('l', 'l', in, out, 3, SIG_UNITY_GAIN, 0, 0), SNV_OK);
    EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);
    ASSERT_EQ(SigConvertSamples('l', 'l', in, out, 3, SIG_UNITY_GAIN, 1, 0), SNV_OK);
    EXPECT_EQ(out[0], 0x3412);
    // -2 is 0xFFFE, so its swapped bytes read 0xFEFF, which is -257 as a signed sample.
    EXPECT_EQ(out[1], static_cast<int16_t>(0xFEFF));
    // With the last argument set, a linear to linear conversion is refused with an error code
    // instead of being carried out.
    EXPECT_EQ(SigConvertSamples('l', 'l', in, out, 3, SIG_UNITY_GAIN, 0, 1), SNV_ERR_SIG_CODING);
}

TEST(SigCodings, ConvertAcrossCodingsWithGain) {
    const int16_t in[] = {10000, 20000, -1000};
    uint8_t mu[3];
    // A gain of 26214 doubles the samples before they are compressed: 10000 becomes 20000, 20000
    // is clamped to 32767 and -1000 becomes -2000.
    ASSERT_EQ(SigConvertSamples('l', 'u', in, mu, 3, 26214, 0, 0), SNV_OK);
    EXPECT_EQ(mu[0], snv::linearToMulaw(20000));
    EXPECT_EQ(mu[1], snv::linearToMulaw(32767));
    int16_t back[3];
    ASSERT_EQ(SigConvertSamples('u', 'l', mu, back, 3, SIG_UNITY_GAIN, 0, 0), SNV_OK);
    // Mu-law steps grow with the level, so the allowed error is a share of the value: 1250 around
    // 20000, but only 125 around -2000.
    EXPECT_NEAR(back[0], 20000, 20000 / 16);
    EXPECT_NEAR(back[2], -2000, 2000 / 16);
    uint8_t alaw[3];
    ASSERT_EQ(SigConvertSamples('u', 'a', mu, alaw, 3, SIG_UNITY_GAIN, 0, 0), SNV_OK);
    // The A-law code is compared with that of the expanded mu-law sample, not of -2000, because
    // the mu-law rounding has already happened by then.
    EXPECT_EQ(alaw[2], snv::linearToAlaw(back[2]));
}

TEST(SigFades, TableEntries) {
    const sig::FadeTable& a = sig::windowTableA();
    const sig::FadeTable& b = sig::fastFadeTableB();
    struct Entry {
        size_t i;
        int32_t a, b;
    } const entries[] = {{0, 32767, 32767}, {1, 32766, 32765}, {314, 16383, 1247},
                         {532, 1853, 1},    {533, 1815, 0},    {627, 0, 0}};
    // Both tables fall from 32767 to 0, but the second gets there sooner: at 533 it is already 0
    // while the first still holds 1815.
    for (const Entry& e : entries) {
        EXPECT_EQ(a[e.i], e.a) << e.i;
        EXPECT_EQ(b[e.i], e.b) << e.i;
    }
    // Neither table may rise anywhere, or a fade would swell in the middle. Equal neighbours are
    // allowed, as in the run of zeros at the end.
    for (size_t i = 1; i < sig::kFadeSize; ++i) {
        EXPECT_LE(a[i], a[i - 1]) << i;
        EXPECT_LE(b[i], b[i - 1]) << i;
    }
}

// A crossing is noted at the sample after the sign change. In the second case -6 to 5 is a step of
// 11 and gives 1, 100 to -1 gives 3 and -100 to 0 gives 5. Going on from 0 to 50 gives nothing, so
// a pause at zero isn't counted twice.
TEST(SigCrossings, SignChangesOfMoreThanTen) {
    struct Case {
        std::vector<int16_t> samples;
        std::vector<uint16_t> at;
    } const cases[] = {
        {{-5, 5, -5, 5, -5}, {}},  // never more than 10
        {{-6, 5, 100, -1, -100, 0, 50}, {1, 3, 5}},
        {{0, 0, 0, 0}, {}},
        {{-11, 0, 11, 0}, {1, 3}},  // reaching zero counts
    };
    for (const Case& c : cases) {
        const sig::Crossings x = sig::findZeroCrossings(c.samples.data(), c.samples.size());
        EXPECT_EQ(std::vector<uint16_t>(x.at, x.at + x.count), c.at);
    }
    std::vector<int16_t> square(200);
    // The sign changes every two samples, 99 times in all. The count has to stop at kMaxCrossings,
    // which keeps the writes inside the fixed array.
    for (size_t n = 0; n < square.size(); ++n) square[n] = (n / 2) % 2 ? 1000 : -1000;
    EXPECT_EQ(sig::findZeroCrossings(square.data(), square.size()).count, sig::kMaxCrossings);
}

// The positions are given in ascending order, as a search through the samples would find them, and
// must fit in the array of Crossings.
sig::Crossings crossingsAt(std::initializer_list<uint16_t> at) {
    sig::Crossings x;
    for (uint16_t a : at) x.at[x.count++] = a;
    return x;
}

// Going from 160 to 170 samples needs room for 10 more, so a crossing may lie no later than 150:
// 140 is taken and 155 is passed over. An empty optional means that no crossing will do, as with
// an empty list, or with an output of 15 samples that ends before the first crossing at 20.
TEST(SigCrossings, LeftBorders) {
    struct Case {
        uint32_t source, output;
        sig::Crossings x;
        std::optional<uint16_t> border;
    } const cases[] = {
        {160, 150, crossingsAt({}), std::nullopt},
        // Growing a little: the last crossing leaving room for the growth.
        {160, 170, crossingsAt({10, 50, 90, 140, 155}), 140},
        // Growing by more than half: the fallback, the last crossing early enough for the growth.
        {100, 200, crossingsAt({10, 50, 90}), 50},
        // Shrinking with few crossings.
        {160, 150, crossingsAt({20, 60, 100}), 100},
        // Shrinking to less than half: fallback to the crossing before the first past the period.
        {160, 70, crossingsAt({20, 40, 65, 100}), 40},
        {160, 15, crossingsAt({20, 40}), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sig::leftBorder(c.source, c.output, c.x), c.border) << c.source << " -> " << c.output;
    }
}

}  // namespace
