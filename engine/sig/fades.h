// The two fade windows of the joins and the weights they give over an
// overlap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sig {

constexpr size_t kFadeSize = 628;
using FadeTable = std::array<int32_t, kFadeSize>;

// Raised cosine from 32767 down to 0, for every ordinary fade.
const FadeTable& windowTableA();
// A faster fall, for the end of a period shortened by the overlap-add.
const FadeTable& fastFadeTableB();

// Over an overlap of n samples: the weight (of 32768) of an arriving signal
// at sample i, and of a leaving one.
inline int32_t arrivingWeight(const FadeTable& w, uint32_t i, uint32_t n) {
    return n ? w[(kFadeSize - 1) * (n - i) / n] : 0;
}
inline int32_t leavingWeight(const FadeTable& w, uint32_t i, uint32_t n) { return n ? w[(kFadeSize - 1) * i / n] : 0; }
inline int32_t weighted(int32_t value, int32_t weight) { return value * weight / 32768; }

// The weights of a whole fade of n samples, arrivingWeight (arriving) or
// leavingWeight of every sample, found without a division per sample.
void fadeWeights(const FadeTable& w, uint32_t n, bool arriving, int32_t* weights);
// Each value weighted by its weight.
void applyWeights(int16_t* values, const int32_t* weights, size_t count);

}  // namespace sig
