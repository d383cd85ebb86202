// The distance pieces whose faults the benchmark's figures would hide: a
// reading against itself, or against itself slowed down, is at distance 0;
// silence is one sound whatever its level of digital noise; other sounds are
// far apart.
#include "mel_distance.h"
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

namespace {

// A vowel-like buzz (a pitch and its first overtones) or hiss, at 16 kHz.
std::vector<int16_t> buzz(double pitch, double seconds) {
    std::vector<int16_t> s(static_cast<size_t>(bench::kMelRate * seconds));
    for (size_t n = 0; n < s.size(); ++n) {
        double v = 0;
        for (int h = 1; h <= 8; ++h) v += std::sin(2 * std::numbers::pi * pitch * h * n / bench::kMelRate) / h;
        s[n] = static_cast<int16_t>(4000 * v);
    }
    return s;
}

std::vector<int16_t> hiss(double seconds, int amplitude) {
    std::mt19937 generator(3);
    std::uniform_int_distribution<int> sample(-amplitude, amplitude);
    std::vector<int16_t> s(static_cast<size_t>(bench::kMelRate * seconds));
    for (int16_t& x : s) x = static_cast<int16_t>(sample(generator));
    return s;
}

std::vector<int16_t> joined(std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every frame of a reading twice: the same reading at half speed.
std::vector<bench::Cepstrum> slowed(const std::vector<bench::Cepstrum>& frames) {
    std::vector<bench::Cepstrum> twice;
    for (const bench::Cepstrum& c : frames) twice.insert(twice.end(), {c, c});
    return twice;
}

TEST(MelDistanceTest, AReadingAgainstItselfOrItselfSlowedIsAtNoDistance) {
    const auto reading = bench::melCepstra(joined(joined(buzz(110, 0.3), hiss(0.1, 8000)), buzz(180, 0.2)));
    ASSERT_EQ(reading.size(), 58u) << "25 ms frames every 10 ms over 0.6 s";
    EXPECT_EQ(bench::warpedDistance(reading, reading), 0.0);
    EXPECT_NEAR(bench::warpedDistance(reading, slowed(reading)), 0.0, 1e-9);
    EXPECT_NEAR(bench::warpedDistance(slowed(reading), reading), 0.0, 1e-9);
}

TEST(MelDistanceTest, OtherSoundsAreFarApartAndSilenceIsOneSound) {
    const auto vowel = bench::melCepstra(buzz(110, 0.2));
    const auto noise = bench::melCepstra(hiss(0.2, 8000));
    const auto zeros = bench::melCepstra(std::vector<int16_t>(3200));
    const auto faint = bench::melCepstra(hiss(0.2, 2));
    EXPECT_GT(bench::warpedDistance(vowel, noise), 5.0);
    EXPECT_GT(bench::warpedDistance(vowel, zeros), 5.0);
    EXPECT_EQ(bench::warpedDistance(zeros, faint), 0.0);
    // A difference of 1 in one coefficient is 10 / ln 10 x sqrt(2) dB.
    bench::Cepstrum a{}, b{};
    b[4] = 1;
    EXPECT_NEAR(bench::melCepstralDistance(a, b), 6.1418, 1e-4);
}

TEST(MelDistanceTest, EdgeSilenceIsCutAndAllSilenceLeavesNothing) {
    const std::vector<int16_t> s = joined(joined(std::vector<int16_t>(100), hiss(0.1, 8000)), std::vector<int16_t>(50));
    const auto speech = bench::withoutEdgeSilence(s);
    EXPECT_NEAR(speech.data() - s.data(), 100, 3);
    EXPECT_NEAR(s.data() + s.size() - (speech.data() + speech.size()), 50, 3);
    EXPECT_TRUE(bench::withoutEdgeSilence(std::vector<int16_t>(400)).empty());
}

}  // namespace
