// Signals for the waveform tests: tones with harmonics, a voice-like pulse
// train, and the pitch of a stretch of output measured by autocorrelation.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <vector>
#include "testsupport/pitch.h"

namespace sigtest {

inline std::vector<int16_t> tone(double pitch, uint32_t rate, uint32_t count, double amplitude = 8000) {
    std::vector<int16_t> s(count);
    for (uint32_t n = 0; n < count; ++n) {
        double v = 0;
        for (int k = 1; k <= 4; ++k) v += std::sin(2 * std::numbers::pi * k * pitch * n / rate) / k;
        s[n] = static_cast<int16_t>(std::lround(amplitude * v / 2));
    }
    return s;
}

// A voice-like signal at 16000 Hz: glottal pulses whose periods vary from
// one to the next as a speaker's do (150 to 181 samples, about 95 Hz), each
// ringing through two damped resonances.
inline std::vector<int16_t> unevenVoice(uint32_t count) {
    const uint32_t periods[] = {172, 158, 181, 150, 166, 177, 155, 169, 160, 174, 152, 163};
    std::vector<double> v(count, 0);
    uint32_t at = 0;
    for (size_t k = 0; at < count; at += periods[k++ % std::size(periods)]) {
        for (uint32_t n = 0; n < 400 && at + n < count; ++n) {
            const double t = n / 16000.0;
            v[at + n] += std::exp(-t * 400) * (6000 * std::sin(2 * std::numbers::pi * 650 * t) +
                                               3000 * std::sin(2 * std::numbers::pi * 1700 * t));
        }
    }
    std::vector<int16_t> s(count);
    for (uint32_t n = 0; n < count; ++n) s[n] = static_cast<int16_t>(std::lround(v[n]));
    return s;
}

// The largest step between neighbouring samples of [from, to).
inline int32_t largestStep(const std::vector<int16_t>& s, size_t from, size_t to) {
    int32_t step = 0;
    for (size_t n = std::max<size_t>(from, 1); n < std::min(to, s.size()); ++n)
        step = std::max(step, std::abs(int32_t{s[n]} - s[n - 1]));
    return step;
}

using testsupport::measuredPitch;

}  // namespace sigtest
