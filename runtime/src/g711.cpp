/*
 * Converts single samples between 16-bit linear values and 8-bit A-law or mu-law codes. A code
 * packs a sign bit, a three-bit segment that sets the step size and a four-bit mantissa, so steps
 * widen as magnitude grows. The functions keep no state, and a round trip gives back a near value
 * rather than the exact sample.
 */
#include "snv/audio_block.h"

namespace snv {
namespace {

constexpr int kMulawBias = 0x84;
// Clip plus bias is 32767, so a biased magnitude stays within 15 bits and segment 7.
constexpr int kMulawClip = 32635;

// The segment of a magnitude: the position of its highest bit above bit 7.
int segmentOf(int magnitude) {
    int segment = 0;
    for (int m = magnitude >> 8; m && segment < 7; m >>= 1) ++segment;
    return segment;
}

}  // namespace

SNV_API int16_t alawToLinear(uint8_t code) {
    code ^= 0x55;
    int magnitude = (code & 0x0F) << 4;
    const int segment = (code & 0x70) >> 4;
    if (segment == 0) magnitude += 8;
    else magnitude = (magnitude + 0x108) << (segment - 1);
    return static_cast<int16_t>(code & 0x80 ? magnitude : -magnitude);
}

SNV_API uint8_t linearToAlaw(int16_t value) {
    int v = value;
    const int sign = v >= 0 ? 0x80 : 0x00;
    // Negatives map -1 to 0 and -32768 to 32767, so both signs share one range.
    int magnitude = v >= 0 ? v : -v - 1;
    if (magnitude > 32767) magnitude = 32767;
    const int segment = segmentOf(magnitude);
    const int mantissa = segment == 0 ? (magnitude >> 4) & 0x0F : (magnitude >> (segment + 3)) & 0x0F;
    return static_cast<uint8_t>((sign | (segment << 4) | mantissa) ^ 0x55);
}

SNV_API int16_t mulawToLinear(uint8_t code) {
    code = static_cast<uint8_t>(~code);
    const int segment = (code & 0x70) >> 4;
    const int magnitude = ((((code & 0x0F) << 3) + kMulawBias) << segment) - kMulawBias;
    return static_cast<int16_t>(code & 0x80 ? -magnitude : magnitude);
}

// For example, 1000 is biased to 1132, giving segment 3, mantissa 1 and code 0xCE; mulawToLinear
// returns 988.
SNV_API uint8_t linearToMulaw(int16_t value) {
    int v = value;
    const int sign = v < 0 ? 0x80 : 0x00;
    int magnitude = v < 0 ? -v : v;
    if (magnitude > kMulawClip) magnitude = kMulawClip;
    magnitude += kMulawBias;
    int segment = 0;
    for (int m = magnitude >> 7; m > 1 && segment < 7; m >>= 1) ++segment;
    const int mantissa = (magnitude >> (segment + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (segment << 4) | mantissa));
}

}  // namespace snv
