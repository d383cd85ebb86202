// Period marks of a recording, followed from period to period: a pitch track
// of short stretches gives the period expected next, and within a window
// around it the highest peak is the next period's.
#include "period_marks.h"
#include <algorithm>
#include <functional>

namespace voicebuild {

namespace {

// The pitch track's step: 10 ms.
constexpr uint32_t kTrackStepsPerSecond = 100;
// Steps on either side of a step whose pitch the smoothed track weighs.
constexpr size_t kMedianReach = 2;
// Where the next peak is looked for, in periods after the last one.
constexpr double kEarliest = 0.7;
constexpr double kLatest = 1.3;
// The least height of a period's peak, absolute and against the peak before.
constexpr int16_t kLeastPeak = 100;
constexpr int kFallOff = 3;

// The track with each voiced step's pitch the median of the voiced steps
// around it, so that a step's error (a formant's period taken for the
// fundamental's) does not steer the marks.
std::vector<uint32_t> smoothed(const std::vector<uint32_t>& track) {
    std::vector<uint32_t> result = track;
    for (size_t t = 0; t < track.size(); ++t) {
        if (!track[t]) continue;
        std::vector<uint32_t> around;
        for (size_t k = t > kMedianReach ? t - kMedianReach : 0; k <= t + kMedianReach && k < track.size(); ++k)
            if (track[k]) around.push_back(track[k]);
        std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end());
        result[t] = around[around.size() / 2];
    }
    return result;
}

// The pitch at each step of the track (0 where unvoiced), each measured over
// a window of two periods of the lowest pitch sought around the step.
std::vector<uint32_t> pitchTrack(std::span<const int16_t> samples, uint32_t rate, PitchRange range, size_t step) {
    const auto window = static_cast<size_t>(2 * rate / range.lowest) + 1;
    std::vector<uint32_t> track;
    for (size_t centre = 0; centre < samples.size(); centre += step) {
        const size_t first = centre > window / 2 ? centre - window / 2 : 0;
        const size_t last = std::min(samples.size(), first + window);
        track.push_back(estimatePitch(samples.subspan(first, last - first), rate, range));
    }
    return smoothed(track);
}

size_t highestIn(std::span<const int16_t> samples, size_t from, size_t to) {
    return static_cast<size_t>(std::max_element(samples.begin() + long(from), samples.begin() + long(to)) -
                               samples.begin());
}

// The rising zero crossing before the peak, no further back than half a
// period; the peak itself when there is none.
size_t crossingBefore(std::span<const int16_t> samples, size_t peak, size_t period) {
    const size_t earliest = peak > period / 2 ? peak - period / 2 : 0;
    for (size_t n = peak; n > earliest && n > 0; --n)
        if (samples[n - 1] <= 0 && samples[n] > 0) return n;
    return peak;
}

// The peaks of a run of periods from the first loud sample at or after
// from, up to to; returns where the run ended. The pitch track gives the
// first period; after that the spacing of the marks does, which follows a
// gliding pitch where a step of the track may be taken by a formant.
size_t markRun(std::span<const int16_t> samples, const std::function<size_t(size_t)>& periodAt, size_t from, size_t to,
               std::vector<size_t>* marks) {
    size_t onset = from;
    while (onset < to && samples[onset] < kLeastPeak) ++onset;
    size_t period = onset < to ? periodAt(onset) : 0;
    if (!period || to - onset < period) return to;
    size_t peak = highestIn(samples, onset, onset + period), last = 0;
    int16_t level = kLeastPeak;
    // A peak far below the one before it is the run's dying away, or a
    // step of the track that reaches into the quiet beyond it.
    while (samples[peak] >= level) {
        if (last) period = peak - last;
        marks->push_back(crossingBefore(samples, peak, period));
        level = std::max<int16_t>(kLeastPeak, samples[peak] / kFallOff);
        last = peak;
        const size_t earliest = peak + static_cast<size_t>(kEarliest * double(period));
        const size_t latest = std::min(to, peak + static_cast<size_t>(kLatest * double(period)) + 1);
        if (earliest >= latest) return to;
        peak = highestIn(samples, earliest, latest);
    }
    return peak + 1;
}

// The peaks of a voiced stretch [from, to), one a period, in runs parted
// where the voice falters.
void markStretch(std::span<const int16_t> samples, uint32_t rate, const std::vector<uint32_t>& track, size_t step,
                 size_t from, size_t to, std::vector<size_t>* marks) {
    const std::function<size_t(size_t)> periodAt = [&](size_t n) {
        const uint32_t pitch = track[std::min((n + step / 2) / step, track.size() - 1)];
        return pitch ? size_t(rate / pitch) : size_t(0);
    };
    for (size_t at = from; at < to;) at = markRun(samples, periodAt, at, to, marks);
}

}  // namespace

std::vector<size_t> periodMarks(std::span<const int16_t> samples, uint32_t rate, PitchRange range) {
    const size_t step = std::max<size_t>(rate / kTrackStepsPerSecond, 1);
    const std::vector<uint32_t> track = pitchTrack(samples, rate, range, step);
    std::vector<size_t> marks;
    for (size_t t = 0; t < track.size();) {
        if (!track[t]) {
            ++t;
            continue;
        }
        size_t end = t;
        while (end < track.size() && track[end]) ++end;
        // A voiced step stands for the half step on either side of it.
        const size_t from = t * step > step / 2 ? t * step - step / 2 : 0;
        const size_t to = std::min(samples.size(), end * step + step / 2);
        markStretch(samples, rate, track, step, from, to, &marks);
        t = end;
    }
    return marks;
}

size_t nearestMark(const std::vector<size_t>& marks, size_t sample, size_t reach) {
    const auto after = std::lower_bound(marks.begin(), marks.end(), sample);
    size_t best = sample, distance = reach + 1;
    if (after != marks.end() && *after - sample < distance) best = *after, distance = *after - sample;
    if (after != marks.begin() && sample - *(after - 1) < distance) best = *(after - 1);
    return best;
}

}  // namespace voicebuild
