// The mixer's work on samples: the mixing rule, volume, the G.711 edges, and
// bringing a stream of another width, channel count or rate to the output
// format.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "mixer_internal.h"

namespace snv::mixer {
namespace {

// The mixing rule of two samples whose zero lies at `half` (32768 for 16-bit
// samples, 128 for 8-bit): below the middle both pull down together,
// otherwise they add without passing the top. Worked in 64 bits: the
// product of two 16-bit offsets does not fit 32, and the top comes out one
// past the largest sample, which is clamped.
int32_t mixPair(int32_t a, int32_t b, int64_t half) {
    const int64_t A = a + half, B = b + half;
    int64_t r = (A < half && B < half) ? A * B / half : 2 * (A + B) - A * B / half - 2 * half;
    return static_cast<int32_t>(std::clamp<int64_t>(r, 0, 2 * half - 1) - half);
}

int32_t sampleAt(const uint8_t* p, size_t i, uint16_t width) {
    if (width == 1) return static_cast<int8_t>(p[i]);
    int16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    return v;
}

void putSample(uint8_t* p, size_t i, uint16_t width, int32_t v) {
    if (width == 1) {
        p[i] = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(v, -128, 127)));
        return;
    }
    const auto s = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    std::memcpy(p + 2 * i, &s, 2);
}

// Linear samples of 1 or 2 bytes to 16-bit values, and back.
void widen(const uint8_t* from, size_t count, uint16_t width, int16_t* to) {
    if (width == 2) {
        std::memcpy(to, from, count * 2);
        return;
    }
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<int16_t>(static_cast<int8_t>(from[i]) * 256);
}

void narrow(const int16_t* from, size_t count, uint16_t width, uint8_t* to) {
    if (width == 2) {
        std::memcpy(to, from, count * 2);
        return;
    }
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(static_cast<int8_t>(from[i] >> 8));
}

// Frames of `from` channels to frames of `to` channels: to one channel all
// are folded by the mixing rule; to more, each takes the source channel of
// its number, the channels repeated when the source has fewer.
void mapChannels(const int16_t* in, size_t frames, uint16_t from, uint16_t to, int16_t* out) {
    for (size_t f = 0; f < frames; ++f) {
        const int16_t* frame = in + f * from;
        if (to == 1) {
            int32_t v = frame[0];
            for (uint16_t c = 1; c < from; ++c) v = mixPair(v, frame[c], 32768);
            out[f] = static_cast<int16_t>(v);
        } else {
            for (uint16_t c = 0; c < to; ++c) out[f * to + c] = frame[c % from];
        }
    }
}

template <typename T>
T* sized(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
    return v.data();
}

// Interleaved 16-bit frames through the converter into work.converted:
// at most `wanted` frames; their count.
uint32_t resample(MixWork& work, MixResampler* converter, const int16_t* in, uint32_t frames, uint16_t channels,
                  uint32_t wanted) {
    int16_t* planar = sized(work.planarIn, size_t{frames} * channels);
    for (uint32_t f = 0; f < frames; ++f)
        for (uint16_t c = 0; c < channels; ++c) planar[size_t{c} * frames + f] = in[size_t{f} * channels + c];
    int16_t* planarOut = sized(work.planarOut, size_t{wanted} * channels);
    int32_t count = static_cast<int32_t>(frames);
    int32_t made = MixResample(converter, &count, static_cast<int32_t>(wanted), planar, planarOut);
    if (made < 0) made = 0;
    // The converter lays its planes out at the count it returns.
    int16_t* out = sized(work.converted, size_t{wanted} * channels);
    for (int32_t f = 0; f < made; ++f)
        for (uint16_t c = 0; c < channels; ++c) out[size_t(f) * channels + c] = planarOut[size_t{c} * made + f];
    return static_cast<uint32_t>(made);
}

// Linear frames of `from` (not yet at the output rate) as 16-bit frames in
// the output's channels, in work.mapped.
const int16_t* toOutputChannels(MixWork& work, const uint8_t* samples, uint32_t frames, const Format& from,
                                const Format& to) {
    int16_t* wide = sized(work.wide, size_t{frames} * from.channels);
    widen(samples, size_t{frames} * from.channels, from.width, wide);
    if (from.channels == to.channels) return wide;
    int16_t* mapped = sized(work.mapped, size_t{frames} * to.channels);
    mapChannels(wide, frames, from.channels, to.channels, mapped);
    return mapped;
}

}  // namespace

bool widthMixable(uint16_t width) { return width == 1 || width == 2; }

bool ratioConvertible(uint32_t to, uint32_t from) {
    const double ratio = static_cast<double>(to) / from;
    return ratio >= MIX_RESAMPLER_MIN_RATIO && ratio <= MIX_RESAMPLER_MAX_RATIO;
}

SNVResult mixInto(uint8_t* into, const uint8_t* from, size_t count, uint16_t width) {
    if (!widthMixable(width)) return SNV_ERR_ARGUMENT;
    const int64_t half = width == 2 ? 32768 : 128;
    for (size_t i = 0; i < count; ++i)
        putSample(into, i, width, mixPair(sampleAt(into, i, width), sampleAt(from, i, width), half));
    return SNV_OK;
}

void applyVolume(uint8_t* samples, size_t count, uint16_t width, int32_t volume) {
    for (size_t i = 0; i < count; ++i) {
        const int64_t v = int64_t{sampleAt(samples, i, width)} * volume / 100;
        putSample(samples, i, width, static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
    }
}

void applyGain(uint8_t* samples, size_t count, uint16_t width, uint64_t numerator, uint64_t denominator) {
    for (size_t i = 0; i < count; ++i) {
        const int64_t v =
            int64_t{sampleAt(samples, i, width)} * static_cast<int64_t>(numerator) / static_cast<int64_t>(denominator);
        putSample(samples, i, width, static_cast<int32_t>(v));
    }
}

uint32_t convertVoice(MixWork& work, const uint8_t* samples, uint32_t frames, const Format& from, const Format& to,
                      MixResampler* converter) {
    const int16_t* frames16 = toOutputChannels(work, samples, frames, from, to);
    uint32_t made = frames;
    if (converter) {
        // Every frame the input reaches, with room for the fraction carried in.
        const auto wanted = static_cast<uint32_t>(std::ceil(static_cast<double>(frames) * to.rate / from.rate)) + 2;
        made = resample(work, converter, frames16, frames, to.channels, wanted);
        frames16 = work.converted.data();
    }
    narrow(frames16, size_t{made} * to.channels, to.width, sized(work.track, size_t{made} * to.frameBytes()));
    return made;
}

void trackFrames(MixWork& work, MixTrack& track, uint32_t frames, const Format& to, SNVLogContext* log) {
    const Format from{track.rate, track.channels, track.bytesPerSample};
    uint64_t need = frames;
    if (track.converter) {
        // Source frames up to the one after the last output frame's place.
        const uint64_t made = track.framesMade + frames;
        need = (made * from.rate + to.rate - 1) / to.rate + 1 - track.framesFed;
    }
    const size_t rawBytes = need * from.frameBytes();
    uint8_t* raw = sized(work.raw, rawBytes);
    // 8-bit WAVE samples are unsigned (128 is silence); the mixer works on
    // signed ones, as raw 8-bit sources are given.
    const bool unsignedSamples = from.width == 1 && track.source->type == MIX_SOURCE_WAVE;
    std::memset(raw, unsignedSamples ? 0x80 : 0, rawBytes);  // silence past the source's end
    // A source that cannot be read is reported by the read and finished: the
    // track ends, and the voice goes on.
    MixReadData(track.source, raw, static_cast<uint32_t>(rawBytes));
    if (unsignedSamples)
        for (size_t i = 0; i < rawBytes; ++i) raw[i] ^= 0x80;
    uint8_t* out = sized(work.track, size_t{frames} * to.frameBytes());
    if (!track.converter && from.channels == to.channels && from.width == to.width) {
        std::memcpy(out, raw, size_t{frames} * to.frameBytes());
        return;
    }
    const int16_t* frames16 = toOutputChannels(work, raw, static_cast<uint32_t>(need), from, to);
    if (track.converter) {
        uint32_t made = resample(work, track.converter, frames16, static_cast<uint32_t>(need), to.channels, frames);
        if (made < frames) {
            SNVReport(SNV_LOG_RESERVED, log, "RunMixing: %u of %u samples converted.\n", made, frames);
            std::fill(work.converted.begin() + size_t{made} * to.channels,
                      work.converted.begin() + size_t{frames} * to.channels, 0);
        }
        track.framesMade += frames;
        track.framesFed += need;
        frames16 = work.converted.data();
    }
    narrow(frames16, size_t{frames} * to.channels, to.width, out);
}

void decode(char coding, const uint8_t* from, size_t count, uint8_t* to) {
    for (size_t i = 0; i < count; ++i) {
        const int16_t v = coding == 'a' ? alawToLinear(from[i]) : mulawToLinear(from[i]);
        std::memcpy(to + 2 * i, &v, 2);
    }
}

void encode(char coding, const uint8_t* from, size_t count, uint8_t* to) {
    for (size_t i = 0; i < count; ++i) {
        int16_t v;
        std::memcpy(&v, from + 2 * i, 2);
        to[i] = coding == 'a' ? linearToAlaw(v) : linearToMulaw(v);
    }
}

}  // namespace snv::mixer
