// Signal routines of the voice build: rate conversion and pitch estimation.
// The runtime's converter interpolates linearly, which folds the recording's
// upper band into the voice; a recording is converted once, so a longer
// filter costs nothing that matters here.
#include <algorithm>
#include <cmath>
#include <numbers>
#include "voicebuild.h"

namespace voicebuild {

namespace {

// Input samples on each side of an output sample.
constexpr int kFilterHalfWidth = 32;
// Part of the lower rate's half band that the filter passes.
constexpr double kPassBand = 0.92;

// The tests a stretch must pass to count as voiced.
constexpr double kVoicedCorrelation = 0.6;
constexpr double kQuietRms = 200.0;

double sinc(double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

// A Hann window over [-kFilterHalfWidth, kFilterHalfWidth].
double window(double x) { return 0.5 + 0.5 * std::cos(std::numbers::pi * x / kFilterHalfWidth); }

int16_t saturated(double value) { return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L)); }

// Normalised correlation of the stretch with itself lag samples later.
double correlation(std::span<const int16_t> s, size_t lag) {
    double product = 0, early = 0, late = 0;
    for (size_t n = 0; n + lag < s.size(); ++n) {
        product += double(s[n]) * s[n + lag];
        early += double(s[n]) * s[n];
        late += double(s[n + lag]) * s[n + lag];
    }
    return early > 0 && late > 0 ? product / std::sqrt(early * late) : 0.0;
}

}  // namespace

std::vector<int16_t> resample(std::span<const int16_t> samples, uint32_t from, uint32_t to) {
    if (from == to) return {samples.begin(), samples.end()};
    const double step = double(from) / to;                        // input samples per output sample
    const double cutoff = kPassBand * std::min(1.0, 1.0 / step);  // in input half bands
    const auto count = static_cast<size_t>(double(samples.size()) / step);
    std::vector<int16_t> out(count);
    for (size_t n = 0; n < count; ++n) {
        const double t = n * step;
        const auto centre = static_cast<long>(std::floor(t));
        double sum = 0;
        for (long k = centre - kFilterHalfWidth + 1; k <= centre + kFilterHalfWidth; ++k) {
            if (k < 0 || k >= static_cast<long>(samples.size())) continue;
            const double x = t - double(k);
            sum += samples[k] * cutoff * sinc(cutoff * x) * window(x);
        }
        out[n] = saturated(sum);
    }
    return out;
}

uint32_t estimatePitch(std::span<const int16_t> samples, uint32_t rate, PitchRange range) {
    const auto shortest = static_cast<size_t>(rate / range.highest);
    const auto longest = static_cast<size_t>(rate / range.lowest);
    if (samples.size() < 2 * longest) return 0;
    double energy = 0;
    for (int16_t s : samples) energy += double(s) * s;
    if (std::sqrt(energy / samples.size()) < kQuietRms) return 0;
    // The period is the first peak above the voicing threshold beyond the
    // first valley: before it the correlation is still falling from lag 0,
    // which a stretch of mostly low frequencies keeps high for a while; a
    // later, similar peak would be a multiple of the period.
    size_t lag = shortest;
    double value = correlation(samples, lag);
    for (double next; lag < longest && (next = correlation(samples, lag + 1)) <= value; ++lag) value = next;
    while (lag <= longest && (value = correlation(samples, lag)) < kVoicedCorrelation) ++lag;
    if (lag > longest) return 0;
    for (double next; lag < longest && (next = correlation(samples, lag + 1)) > value; ++lag) value = next;
    return static_cast<uint32_t>(std::lround(double(rate) / lag));
}

}  // namespace voicebuild
