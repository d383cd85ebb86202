// The pitch of recorded or synthesized speech, measured on the samples by
// normalised autocorrelation, for tests that check what a voice says rather
// than what it was asked to say.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

struct PitchEstimate {
    double hz = 0;        // 0 when no period was found
    double strength = 0;  // the normalised autocorrelation at that period, up to 1
};

// The pitch of the shortest lag between the highest and the lowest pitch
// (and at most half the samples) whose normalised autocorrelation is a peak
// within 15 percent of the best, so that a multiple of the period does not
// win.
inline PitchEstimate estimatePitch(const int16_t* s, size_t count, uint32_t rate, double lowest = 60,
                                   double highest = 400) {
    const auto first = static_cast<uint32_t>(rate / highest);
    const uint32_t last = std::min(static_cast<uint32_t>(rate / lowest), static_cast<uint32_t>(count / 2));
    if (last <= first + 1) return {};
    std::vector<double> r(last + 2, 0);
    double best = 0;
    for (uint32_t lag = first; lag <= last + 1 && lag < count; ++lag) {
        double sum = 0, e1 = 0, e2 = 0;
        for (size_t n = 0; n + lag < count; ++n) {
            sum += double(s[n]) * s[n + lag];
            e1 += double(s[n]) * s[n];
            e2 += double(s[n + lag]) * s[n + lag];
        }
        r[lag] = e1 > 0 && e2 > 0 ? sum / std::sqrt(e1 * e2) : 0;
        if (lag <= last) best = std::max(best, r[lag]);
    }
    for (uint32_t lag = first + 1; lag <= last; ++lag) {
        if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) return {double(rate) / lag, r[lag]};
    }
    return {};
}

inline double measuredPitch(const int16_t* s, size_t count, uint32_t rate, double lowest = 60, double highest = 400) {
    return estimatePitch(s, count, rate, lowest, highest).hz;
}

// A pitch track: the pitch of a 40-ms frame every 10 ms, 0 where the frame
// is quiet (below an RMS of quietest) or shows no clear period.
inline std::vector<double> pitchTrack(const std::vector<int16_t>& s, uint32_t rate, double lowest, double highest,
                                      double quietest = 300) {
    const size_t frame = rate / 25, hop = rate / 100;
    std::vector<double> track;
    for (size_t at = 0; at + frame <= s.size(); at += hop) {
        double energy = 0;
        for (size_t n = at; n < at + frame; ++n) energy += double(s[n]) * s[n];
        const PitchEstimate p = energy > quietest * quietest * double(frame)
                                    ? estimatePitch(s.data() + at, frame, rate, lowest, highest)
                                    : PitchEstimate{};
        track.push_back(p.strength >= 0.5 ? p.hz : 0);
    }
    return track;
}

}  // namespace testsupport
