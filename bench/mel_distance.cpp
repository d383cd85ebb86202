/*
 * Measures how far apart two stretches of speech sound. melCepstra cuts samples into overlapping
 * frames and takes each through a Hamming window, the FFT, a mel filterbank, logarithms and a
 * cosine transform; melCepstralDistance compares two of the resulting cepstra in dB, and
 * warpedDistance averages that along the best alignment of two sequences. Cepstra are comparable
 * only if made at the same rate, because the filters reach up to half of it. withoutEdgeSilence is
 * meant to run before melCepstra, so that pauses at the ends don't enter the alignment.
 */
#include "mel_distance.h"
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>

namespace bench {

namespace {

constexpr uint32_t kFramesPerSecond = 40;  // 25 ms
constexpr uint32_t kHopsPerSecond = 100;   // 10 ms
// A frame has to fit in this: 400 samples at 16000 Hz or 200 at 8000 Hz, the rest staying zero.
constexpr size_t kFftSize = 512;
// The spectrum of real samples is symmetric, so the bins from 0 to half the rate hold all of it.
constexpr size_t kBins = kFftSize / 2 + 1;
constexpr size_t kFilters = 24;
// The band energy below which a filter counts as silent: all-silent frames
// then give the same cepstrum, whatever digital noise they hold.
constexpr double kEnergyFloor = 1e5;
constexpr int kSilence = 300;  // sample magnitude below which a sample is near silence

using Complex = std::complex<double>;

// In-place radix-2 transform; the size is a power of two.
void fft(std::vector<Complex>& x) {
    const size_t n = x.size();
    // Puts the elements in bit-reversed order, j being i with its bits reversed. For n = 8, 1
    // changes places with 4 and 3 with 6; the test i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Joins transforms of half the length into ones of the full length, doubling until one spans
    // the whole input.
    for (size_t length = 2; length <= n; length <<= 1) {
        const Complex step = std::polar(1.0, -2 * std::numbers::pi / double(length));
        for (size_t start = 0; start < n; start += length) {
            Complex w = 1;
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                const Complex even = x[start + k], odd = w * x[start + k + length / 2];
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
            }
        }
    }
}

double mel(double hz) { return 2595 * std::log10(1 + hz / 700); }
double hertz(double m) { return 700 * (std::pow(10, m / 2595) - 1); }

// Triangular filters evenly spaced on the mel scale from 0 to half the
// rate, as weights per spectrum bin.
using Filterbank = std::array<std::array<double, kBins>, kFilters>;

// Filter f rises from edges[f] to its peak at edges[f + 1] and falls to zero at edges[f + 2], so
// neighbours overlap. The edges are fractional bins; the last is bin 256 at any rate.
Filterbank makeFilterbank(uint32_t rate) {
    Filterbank bank{};
    std::array<double, kFilters + 2> edges;  // in bins
    const double top = mel(rate / 2.0);
    for (size_t i = 0; i < edges.size(); ++i) edges[i] = hertz(top * i / (kFilters + 1)) * kFftSize / rate;
    for (size_t f = 0; f < kFilters; ++f) {
        for (size_t b = 0; b < kBins; ++b) {
            const double rise = (b - edges[f]) / (edges[f + 1] - edges[f]);
            const double fall = (edges[f + 2] - b) / (edges[f + 2] - edges[f + 1]);
            bank[f][b] = std::max(0.0, std::min(rise, fall));
        }
    }
    return bank;
}

Cepstrum frameCepstrum(std::span<const int16_t> frame, const Filterbank& bank) {
    std::vector<Complex> spectrum(kFftSize);
    for (size_t n = 0; n < frame.size(); ++n) {
        const double hamming = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * n / (frame.size() - 1));
        spectrum[n] = frame[n] * hamming;
    }
    fft(spectrum);
    std::array<double, kFilters> logEnergy;
    for (size_t f = 0; f < kFilters; ++f) {
        double energy = 0;
        for (size_t b = 0; b < kBins; ++b) energy += bank[f][b] * std::norm(spectrum[b]);
        logEnergy[f] = std::log(std::max(energy, kEnergyFloor));
    }
    Cepstrum c;
    // Starts at 1 because coefficient 0 is just the sum of the log energies: a louder copy of a
    // frame raises the logs above the floor equally, which these cosines cancel.
    for (size_t k = 1; k <= kCepstrumSize; ++k) {
        double sum = 0;
        for (size_t f = 0; f < kFilters; ++f)
            sum += logEnergy[f] * std::cos(std::numbers::pi * k * (f + 0.5) / kFilters);
        c[k - 1] = sum * std::sqrt(2.0 / kFilters);
    }
    return c;
}

}  // namespace

// One second at 16000 Hz gives 98 frames of 400 samples, 160 apart. A tail shorter than a frame is
// dropped, and input shorter than one gives an empty result.
std::vector<Cepstrum> melCepstra(std::span<const int16_t> samples, uint32_t rate) {
    const auto bank = std::make_unique<Filterbank>(makeFilterbank(rate));
    const size_t frame = rate / kFramesPerSecond, hop = rate / kHopsPerSecond;
    std::vector<Cepstrum> cepstra;
    for (size_t start = 0; start + frame <= samples.size(); start += hop)
        cepstra.push_back(frameCepstrum(samples.subspan(start, frame), *bank));
    return cepstra;
}

double melCepstralDistance(const Cepstrum& a, const Cepstrum& b) {
    double sum = 0;
    for (size_t k = 0; k < kCepstrumSize; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    // The factor turns natural logarithms into dB: a difference of 1 in a single coefficient gives
    // about 6.14 dB.
    return 10 / std::numbers::ln10 * std::sqrt(2 * sum);
}

// Dynamic time warping that keeps only two rows of the table. The result is the mean per frame
// pair on the cheapest path, so long sentences don't score worse for their length; an empty side
// gives 0.
double warpedDistance(const std::vector<Cepstrum>& a, const std::vector<Cepstrum>& b) {
    if (a.empty() || b.empty()) return 0;
    // Per cell: the least total distance of a path from (0, 0) to it, and
    // the number of frame pairs on that path.
    struct Cell {
        double total;
        size_t steps;
    };
    const size_t columns = b.size();
    std::vector<Cell> previous(columns), current(columns);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < columns; ++j) {
            const double d = melCepstralDistance(a[i], b[j]);
            Cell best{0, 0};
            if (i > 0 || j > 0) {
                best = {std::numeric_limits<double>::infinity(), 0};
                // A path arrives by advancing in a, in b or in both; on a tie the earlier
                // candidate stays.
                const Cell* candidates[] = {i > 0 ? &previous[j] : nullptr, j > 0 ? &current[j - 1] : nullptr,
                                            i > 0 && j > 0 ? &previous[j - 1] : nullptr};
                for (const Cell* c : candidates)
                    if (c && c->total < best.total) best = *c;
            }
            current[j] = {best.total + d, best.steps + 1};
        }
        std::swap(previous, current);
    }
    // The swap after the last row left it in previous, whose final cell pairs both last frames.
    return previous.back().total / double(previous.back().steps);
}

std::span<const int16_t> withoutEdgeSilence(std::span<const int16_t> samples) {
    auto loud = [](int16_t s) { return std::abs(int{s}) >= kSilence; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    // base() points one past the last loud sample. With no loud sample, first is the end and last
    // the beginning, hence the empty span; quiet samples between loud ones stay.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    return first < last ? std::span<const int16_t>(first, last) : std::span<const int16_t>();
}

}  // namespace bench
