// How far apart two readings of one text sound: mel-frequency cepstra of
// speech (16 kHz unless said otherwise), the mel-cepstral distance of two frames in dB, and its mean
// along the dynamic-time-warping path that aligns two readings.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace bench {

inline constexpr uint32_t kMelRate = 16000;
// Coefficients 1 to 12; the 0th, the frame's loudness, is left out so that
// two recording levels do not count as a difference.
inline constexpr size_t kCepstrumSize = 12;

using Cepstrum = std::array<double, kCepstrumSize>;

// One cepstrum per 25 ms frame, a frame every 10 ms, of samples at rate
// (a 25 ms frame must fit the transform's 512 samples: 20 kHz at most).
std::vector<Cepstrum> melCepstra(std::span<const int16_t> samples, uint32_t rate = kMelRate);

// The mel-cepstral distance in dB: 10 / ln 10 x sqrt(2 x sum of squared
// differences).
double melCepstralDistance(const Cepstrum& a, const Cepstrum& b);

// The mean frame distance along the warping path of least total distance
// (steps of one frame in either or both); 0 when either has no frame.
double warpedDistance(const std::vector<Cepstrum>& a, const std::vector<Cepstrum>& b);

// The samples from the first to the last that is not near silence.
std::span<const int16_t> withoutEdgeSilence(std::span<const int16_t> samples);

}  // namespace bench
