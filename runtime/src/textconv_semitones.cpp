// Scaling a pitch by an interval given in tenths of a semitone.
#include "snv/textconv.h"

namespace {

// Frequency ratios of 0 to 12 semitones as small fractions.
constexpr uint32_t kNumerator[13] = {1, 18, 46, 44, 34, 4, 41, 3, 27, 37, 41, 17, 2};
constexpr uint32_t kDenominator[13] = {1, 17, 41, 37, 27, 3, 29, 2, 17, 22, 23, 9, 1};

// Above this a value can only end saturated; keeping it there keeps the
// arithmetic below far from overflow however many octaves are asked for.
constexpr uint64_t kCeiling = uint64_t{1} << 40;

// Brings an interval of more than 12 semitones within an octave, moving the
// value by octaves (halving or doubling). Returns the remaining semitones.
uint32_t foldOctaves(uint64_t& value, uint64_t semitones, bool up) {
    if (semitones < 13) return static_cast<uint32_t>(semitones);
    const uint64_t octaves = (semitones - 1) / 12;
    for (uint64_t i = 0; i < octaves && value != 0 && value <= kCeiling; ++i) {
        value = up ? value << 1 : value >> 1;
    }
    return static_cast<uint32_t>(semitones - 12 * octaves);
}

}  // namespace

// The product is taken in 64 bits: values whose product with the ratio's
// numerator would not fit 16 bits come out right instead of wrapping.
extern "C" SNV_API uint16_t SNVScaleBySemitones(uint32_t value, int32_t tenths) {
    const int64_t semitones = tenths / 10;
    const int64_t rest = tenths % 10;  // has the sign of tenths
    uint64_t v = value;
    uint64_t result;
    if (semitones >= 0) {
        const uint32_t s = foldOctaves(v, static_cast<uint64_t>(semitones), true);
        result = v * kNumerator[s] / kDenominator[s];
    } else {
        const uint32_t s = foldOctaves(v, static_cast<uint64_t>(-semitones), false);
        result = v * kDenominator[s] / kNumerator[s];
    }
    int64_t scaled = static_cast<int64_t>(result);
    if (rest != 0) scaled += scaled / 17 * rest / 10;
    return static_cast<uint16_t>(scaled > 0xFFFF ? 0xFFFF : scaled);
}
