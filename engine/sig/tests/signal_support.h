// Signals for the waveform tests: tones with harmonics, and the pitch of a
// stretch of output measured by autocorrelation.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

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

// The pitch whose period gives the best normalised autocorrelation between
// 60 and 400 Hz.
inline double measuredPitch(const int16_t* s, size_t count, uint32_t rate) {
    double best = -1;
    uint32_t bestLag = 0;
    for (uint32_t lag = rate / 400; lag <= rate / 60 && lag < count; ++lag) {
        double sum = 0, e1 = 0, e2 = 0;
        for (size_t n = 0; n + lag < count; ++n) {
            sum += double(s[n]) * s[n + lag];
            e1 += double(s[n]) * s[n];
            e2 += double(s[n + lag]) * s[n + lag];
        }
        const double r = e1 > 0 && e2 > 0 ? sum / std::sqrt(e1 * e2) : 0;
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    return bestLag ? double(rate) / bestLag : 0;
}

}  // namespace sigtest
