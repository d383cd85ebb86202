// Coding conversion, gain and byte order.
#include "sig/codings.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include "snv/audio_block.h"

namespace sig {
namespace {

// The G.711 codec as tables, built from the runtime's codec: 256 values
// per coding for expansion, and a code for every 16-bit value for
// compression (64 KiB a coding, built the first time it is asked for).
using Expansion = std::array<int16_t, 256>;
using Compression = std::array<uint8_t, 65536>;

Expansion expansionOf(int16_t (*expand)(uint8_t)) {
    Expansion t{};
    for (int code = 0; code < 256; ++code) t[code] = expand(static_cast<uint8_t>(code));
    return t;
}

const Compression* compressionOf(uint8_t (*compress)(int16_t)) {
    auto* t = new Compression;  // kept for the process
    // The counter is an int because an int16_t can't pass 32767 and the loop would never end. The
    // cast puts negative values in the upper half of the table: -32768 lands at 32768 and -1 at
    // 65535. compressValues must index with the same cast.
    for (int v = -32768; v <= 32767; ++v) (*t)[static_cast<uint16_t>(v)] = compress(static_cast<int16_t>(v));
    return t;
}

const Expansion& expansion(char coding) {
    // Both tables are filled on the first call, whichever coding asks. Any coding but 'a' gets the
    // mu-law table, so callers rule out linear samples first.
    static const Expansion alaw = expansionOf(snv::alawToLinear), mulaw = expansionOf(snv::mulawToLinear);
    return coding == 'a' ? alaw : mulaw;
}

const Compression& compression(char coding) {
    // Each static sits in its own path, so that asking for one coding doesn't build the table of
    // the other.
    if (coding == 'a') {
        static const Compression* const alaw = compressionOf(snv::linearToAlaw);
        return *alaw;
    }
    static const Compression* const mulaw = compressionOf(snv::linearToMulaw);
    return *mulaw;
}

void expandCodes(const uint8_t* codes, size_t count, const Expansion& table, int16_t* values) {
    for (size_t n = 0; n < count; ++n) values[n] = table[codes[n]];
}

void compressValues(const int16_t* values, size_t count, const Compression& table, uint8_t* codes) {
    for (size_t n = 0; n < count; ++n) codes[n] = table[static_cast<uint16_t>(values[n])];
}

}  // namespace

void prepareCodingTables(char coding) {
    if (coding == 'a' || coding == 'u') compression(coding);
}

int16_t applyGain(int32_t value, uint32_t gain) {
    // The product is taken in 64 bits and the quotient truncated towards zero. A value of 20000 at
    // gain 26214 (2.0) gives 40000, which is held at 32767.
    return saturate(static_cast<int32_t>(static_cast<int64_t>(value) * gain / SIG_UNITY_GAIN));
}

void swapBytes(int16_t* samples, size_t count) {
    for (size_t n = 0; n < count; ++n) {
        const auto u = static_cast<uint16_t>(samples[n]);
        // Working on the unsigned value keeps the sign bit from spreading through the right shift,
        // and the inner cast drops what the left shift pushes above bit 15: 0x1234 becomes 0x3412.
        samples[n] = static_cast<int16_t>(static_cast<uint16_t>((u << 8) | (u >> 8)));
    }
}

int16_t expandSample(const uint8_t* stored, size_t index, char coding, bool byteSwap) {
    if (coding == 'a') return snv::alawToLinear(stored[index]);
    if (coding == 'u') return snv::mulawToLinear(stored[index]);
    int16_t v;
    // Copied as bytes because stored need not be aligned for a 16-bit read; index counts samples,
    // hence the factor 2.
    std::memcpy(&v, stored + 2 * index, sizeof v);
    if (byteSwap) swapBytes(&v, 1);
    return v;
}

void storeSample(uint8_t* buffer, size_t index, char coding, int16_t value) {
    if (coding == 'a') buffer[index] = snv::linearToAlaw(value);
    else if (coding == 'u') buffer[index] = snv::linearToMulaw(value);
    else std::memcpy(buffer + 2 * index, &value, sizeof value);
}

void expandSamples(const uint8_t* stored, size_t index, size_t count, char coding, bool byteSwap, int16_t* values) {
    if (count == 0) return;  // an empty run may come with no buffer at all
    if (coding == 'a' || coding == 'u') return expandCodes(stored + index, count, expansion(coding), values);
    std::memcpy(values, stored + 2 * index, count * sizeof(int16_t));
    if (byteSwap) swapBytes(values, count);
}

void storeSamples(uint8_t* buffer, size_t index, size_t count, char coding, const int16_t* values) {
    if (count == 0) return;
    if (coding == 'a' || coding == 'u') return compressValues(values, count, compression(coding), buffer + index);
    std::memcpy(buffer + 2 * index, values, count * sizeof(int16_t));
}

void applyGain(int16_t* values, size_t count, uint32_t gain) {
    if (gain == SIG_UNITY_GAIN) return;
    // 65535 is exactly 5.0 times unity. Larger gains could overflow a 32-bit product, so they take
    // the 64-bit path sample by sample.
    if (gain > 0xFFFF) {
        for (size_t n = 0; n < count; ++n) values[n] = applyGain(values[n], gain);
        return;
    }
    // A 16-bit value times a 16-bit gain fits 32 bits: the same quotient as
    // in 64 bits, in lanes the vector unit has.
    const auto g = static_cast<int32_t>(gain);
    // The cast of the divisor keeps the division signed; against the unsigned constant a negative
    // product would be read as a huge positive one.
    for (size_t n = 0; n < count; ++n) values[n] = saturate(values[n] * g / static_cast<int32_t>(SIG_UNITY_GAIN));
}

void mixSaturated(int16_t* into, const int16_t* added, size_t count) {
    // The sum is formed in int, so it can't wrap before it is clamped: 30000 + 10000 gives 32767.
    for (size_t n = 0; n < count; ++n) into[n] = saturate(into[n] + added[n]);
}

}  // namespace sig

SNVResult SigConvertSamples(char sourceCoding, char outputCoding, const void* source, void* destination, uint32_t count,
                            uint32_t gain, uint8_t byteSwap, uint8_t scrambled) {
    if (scrambled) return SNV_ERR_SIG_CODING;
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    // With nothing to convert or scale, the stored codes pass through without the codec, and
    // memmove lets the two buffers overlap.
    if (gain == SIG_UNITY_GAIN && sourceCoding == outputCoding) {
        std::memmove(out, in, static_cast<size_t>(count) * sig::bytesPerSample(outputCoding));
        if (byteSwap && outputCoding == 'l') {
            for (uint32_t n = 0; n < count; ++n) std::swap(out[2 * n], out[2 * n + 1]);
        }
        return SNV_OK;
    }
    constexpr size_t kRun = 512;
    int16_t values[kRun];
    // Passes through 16-bit values in a fixed stack buffer, so that no count needs an allocation:
    // 1200 samples go as 512, 512 and 176.
    for (size_t done = 0; done < count;) {
        const size_t run = std::min<size_t>(kRun, count - done);
        sig::expandSamples(in, done, run, sourceCoding, byteSwap, values);
        sig::applyGain(values, run, gain);
        sig::storeSamples(out, done, run, outputCoding, values);
        done += run;
    }
    return SNV_OK;
}
