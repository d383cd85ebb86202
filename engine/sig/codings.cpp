// Coding conversion, gain and byte order.
#include "sig/codings.h"
#include <cstring>
#include <utility>
#include "snv/audio_block.h"

namespace sig {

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
    if (coding == 'a') return snv::alawToLinear(stored[index]);
    if (coding == 'u') return snv::mulawToLinear(stored[index]);
    int16_t v;
    std::memcpy(&v, stored + 2 * index, sizeof v);
    if (byteSwap) swapBytes(&v, 1);
    return v;
}

void storeSample(uint8_t* buffer, size_t index, char coding, int16_t value) {
    if (coding == 'a') buffer[index] = snv::linearToAlaw(value);
    else if (coding == 'u') buffer[index] = snv::linearToMulaw(value);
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
