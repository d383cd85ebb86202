// G.711 expansion and compression, gain and byte order.
#include "sig/codings.h"
#include <array>
#include <cstring>
#include <utility>

namespace sig {
namespace {

// Compression to mu-law goes through a table of the codes of 8 x index for
// index 0..4095; negative values use the same table with the sign bit cleared.
constexpr size_t kMulawTableSize = 4096;

uint8_t mulawCodeOf(int32_t value) {  // the standard G.711 segment rule, value >= 0
    constexpr int32_t kBias = 0x84;
    constexpr int32_t kClip = 8159;
    constexpr std::array<int32_t, 8> kSegmentEnds = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
    int32_t v = value >> 2;
    if (v > kClip) v = kClip;
    v += kBias >> 2;
    int32_t segment = 0;
    while (segment < 8 && v > kSegmentEnds[segment]) ++segment;
    if (segment >= 8) return 0x80;
    return static_cast<uint8_t>(((segment << 4) | ((v >> (segment + 1)) & 0xF)) ^ 0xFF);
}

const std::array<uint8_t, kMulawTableSize>& mulawTable() {
    static const auto table = [] {
        std::array<uint8_t, kMulawTableSize> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = mulawCodeOf(static_cast<int32_t>(8 * i));
        return t;
    }();
    return table;
}

}  // namespace

int16_t alawToLinear(uint8_t code) {
    const int32_t a = code ^ 0x55;
    int32_t t = (a & 0x0F) << 4;
    const int32_t segment = (a & 0x70) >> 4;
    if (segment == 0) t += 8;
    else t = (t + 0x108) << (segment - 1);
    return static_cast<int16_t>((a & 0x80) ? t : -t);
}

int16_t mulawToLinear(uint8_t code) {
    const int32_t u = ~code & 0xFF;
    const int32_t t = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
    return static_cast<int16_t>((u & 0x80) ? (0x84 - t) : (t - 0x84));
}

uint8_t linearToAlaw(int16_t value) {
    constexpr std::array<int32_t, 8> kSegmentEnds = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int32_t v = value >> 3;
    int32_t mask = 0xD5;
    if (v < 0) {
        mask = 0x55;
        v = -v - 1;
    }
    int32_t segment = 0;
    while (segment < 8 && v > kSegmentEnds[segment]) ++segment;
    if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
    const int32_t mantissa = segment < 2 ? (v >> 1) & 0xF : (v >> segment) & 0xF;
    return static_cast<uint8_t>(((segment << 4) | mantissa) ^ mask);
}

uint8_t linearToMulaw(int16_t value) {
    // (x + 4) / 8 reaches 4096 for the loudest values: they take the last entry.
    const int32_t x = value;
    const bool negative = x < 0;
    size_t index = static_cast<size_t>(negative ? (4 - x) / 8 : (x + 4) / 8);
    if (index >= kMulawTableSize) index = kMulawTableSize - 1;
    const uint8_t code = mulawTable()[index];
    return negative ? static_cast<uint8_t>(code & 0x7F) : code;
}

int16_t applyGain(int32_t value, uint32_t gain) {
    return saturate(static_cast<int32_t>(static_cast<int64_t>(value) * gain / SIG_UNITY_GAIN));
}

void swapBytes(int16_t* samples, size_t count) {
    for (size_t n = 0; n < count; ++n) {
        const auto u = static_cast<uint16_t>(samples[n]);
        samples[n] = static_cast<int16_t>(static_cast<uint16_t>((u << 8) | (u >> 8)));
    }
}

int16_t expandSample(const uint8_t* stored, size_t index, char coding, bool byteSwap) {
    if (coding == 'a') return alawToLinear(stored[index]);
    if (coding == 'u') return mulawToLinear(stored[index]);
    int16_t v;
    std::memcpy(&v, stored + 2 * index, sizeof v);
    if (byteSwap) swapBytes(&v, 1);
    return v;
}

void storeSample(uint8_t* buffer, size_t index, char coding, int16_t value) {
    if (coding == 'a') buffer[index] = linearToAlaw(value);
    else if (coding == 'u') buffer[index] = linearToMulaw(value);
    else std::memcpy(buffer + 2 * index, &value, sizeof value);
}

}  // namespace sig

SNVResult SigConvertSamples(char sourceCoding, char outputCoding, const void* source, void* destination, uint32_t count,
                            uint32_t gain, uint8_t byteSwap, uint8_t scrambled) {
    if (scrambled) return SNV_ERR_SIG_CODING;
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    if (gain == SIG_UNITY_GAIN && sourceCoding == outputCoding) {
        std::memmove(out, in, static_cast<size_t>(count) * sig::bytesPerSample(outputCoding));
        if (byteSwap && outputCoding == 'l') {
            for (uint32_t n = 0; n < count; ++n) std::swap(out[2 * n], out[2 * n + 1]);
        }
        return SNV_OK;
    }
    for (uint32_t n = 0; n < count; ++n) {
        const int16_t v = sig::expandSample(in, n, sourceCoding, byteSwap);
        sig::storeSample(out, n, outputCoding, sig::applyGain(v, gain));
    }
    return SNV_OK;
}
