// The sample-rate converter: linear interpolation between neighbouring input
// samples. The converter keeps a window of input per channel and the time,
// the input position of its next output sample; an output sample is made only
// once both samples it lies between are in the window, and input beyond the
// last sample made stays there for the next call. So the time never runs
// ahead of the input or away from it, whatever counts the caller asks for.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>
#include "snv/mixer_source.h"

namespace {

constexpr int32_t kWindow = MIX_RESAMPLER_WINDOW;
constexpr int32_t kHistory = MIX_RESAMPLER_HISTORY;
// Each channel's buffer: the window and room beyond it.
constexpr size_t kBufferSize = 4224;

// The time is a fixed-point sample position: 15 fraction bits weigh the two
// neighbours, and 32 bits below them carry what rounding the step to 15 bits
// would lose, so that a long stream keeps its exact ratio.
constexpr int kPhaseBits = 15;
constexpr int kCarryBits = 32;
constexpr int kFractionBits = kPhaseBits + kCarryBits;
constexpr int32_t kOne = 1 << kPhaseBits;

using Time = uint64_t;
// Times of whole streams (input counts of up to 2^31 samples) need more bits.
using WideTime = unsigned __int128;

int64_t indexOf(Time t) { return static_cast<int64_t>(t >> kFractionBits); }
int32_t phaseOf(Time t) { return static_cast<int32_t>((t >> kCarryBits) & (kOne - 1)); }

// The first time at which an output sample needs more than `filled` input
// samples: a sample at index filled - 1 with no phase needs no neighbour.
WideTime readyLimit(int64_t filled) {
    if (filled <= 0) return 0;
    return (static_cast<WideTime>(filled - 1) << kFractionBits) + (static_cast<WideTime>(1) << kCarryBits);
}

// How many output samples, from time t on, the first `filled` input samples
// give.
int64_t readyCount(Time t, Time step, int64_t filled) {
    WideTime limit = readyLimit(filled);
    if (t >= limit) return 0;
    return static_cast<int64_t>((limit - t + step - 1) / step);
}

int16_t interpolate(const int16_t* x, Time t) {
    int64_t i = indexOf(t);
    int32_t frac = phaseOf(t);
    int32_t v = x[i] * (kOne - frac);
    if (frac) v += x[i + 1] * frac;  // without a phase the right neighbour may not have arrived
    return static_cast<int16_t>(std::clamp((v + (kOne >> 1)) >> kPhaseBits, -32768, 32767));
}

}  // namespace

// Lock order: none; a converter belongs to the thread that converts with it.
struct MixResampler {
    SNVLogContext* log = nullptr;
    std::vector<std::vector<int16_t>> input;  // per channel: history, then the window
    Time time = 0;                            // of the next output sample, inside input
    double ratio = 1.0;
    int32_t channels = 0;
    bool first = true;
    Time step = 0;       // input time between two output samples
    int32_t filled = 0;  // samples of each channel's buffer that hold input

    // Input samples a call would leave in the window after making `made`
    // samples from `arriving` more samples of input.
    int64_t keptAfter(int64_t arriving, int64_t made) const {
        int64_t total = filled + arriving;
        WideTime end = static_cast<WideTime>(time) + static_cast<WideTime>(made) * step;
        int64_t reached = static_cast<int64_t>(std::min<WideTime>(end >> kFractionBits, total));
        return total - std::max<int64_t>(0, reached - kHistory);
    }

    void takeIn(const int16_t* block, int32_t blockCount, int32_t from, int32_t count) {
        if (count == 0) return;  // an empty block may come without samples
        for (int32_t c = 0; c < channels; ++c)
            std::memcpy(input[c].data() + filled, block + static_cast<size_t>(c) * blockCount + from,
                        static_cast<size_t>(count) * sizeof(int16_t));
        filled += count;
    }

    // Makes output samples from made on, while they are wanted and ready.
    int32_t produce(int16_t* output, int32_t planeCount, int32_t made) {
        const WideTime limit = readyLimit(filled);
        for (; made < planeCount && time < limit; ++made, time += step)
            for (int32_t c = 0; c < channels; ++c)
                output[static_cast<size_t>(c) * planeCount + made] = interpolate(input[c].data(), time);
        return made;
    }

    // Drops the input before the time, keeping kHistory samples in front of
    // it, and moves the time down with it.
    void shift() {
        int64_t drop = std::min<int64_t>(indexOf(time), filled) - kHistory;
        if (drop <= 0) return;
        for (auto& x : input)
            std::memmove(x.data(), x.data() + drop, static_cast<size_t>(filled - drop) * sizeof(int16_t));
        filled -= static_cast<int32_t>(drop);
        time -= static_cast<Time>(drop) << kFractionBits;
    }
};

extern "C" SNV_API MixResampler* MixResamplerInit(double ratio, int32_t channels, SNVLogContext* log) {
    if (!std::isfinite(ratio) || ratio < MIX_RESAMPLER_MIN_RATIO || ratio > MIX_RESAMPLER_MAX_RATIO || channels < 1 ||
        channels > MIX_RESAMPLER_MAX_CHANNELS) {
        SNVReport(SNV_LOG_RESERVED, log,
                  "MixResamplerInit: ratio out of range or %d channels (1/64 to 64, 1 to 64 channels).\n",
                  static_cast<int>(channels));
        return nullptr;
    }
    auto* r = new (std::nothrow) MixResampler;
    if (r) {
        try {
            r->input.assign(static_cast<size_t>(channels), std::vector<int16_t>(kBufferSize, 0));
        } catch (const std::bad_alloc&) {
            delete r;
            r = nullptr;
        }
    }
    if (!r) {
        SNVReport(SNV_LOG_ERROR, log, "MixResamplerInit: Out of memory.\n");
        return nullptr;
    }
    r->log = log;
    r->ratio = ratio;
    r->channels = channels;
    r->step = static_cast<Time>(std::llround(std::ldexp(1.0, kFractionBits) / ratio));
    return r;
}

extern "C" SNV_API void MixResamplerFree(MixResampler* resampler) { delete resampler; }

extern "C" SNV_API int32_t MixResample(MixResampler* r, int32_t* inCount, int32_t wanted, const int16_t* input,
                                       int16_t* output) {
    if (!r || !inCount || *inCount < 0 || wanted < 0 || (*inCount > 0 && !input) || (wanted > 0 && !output)) return -1;
    if (r->first) {
        // The first input sample lands at kHistory, behind a history of silence.
        r->first = false;
        r->time = static_cast<Time>(kHistory) << kFractionBits;
        r->filled = kHistory;
    }
    const int32_t count = *inCount;
    const int32_t made = static_cast<int32_t>(
        std::min<int64_t>(wanted, readyCount(r->time, r->step, static_cast<int64_t>(r->filled) + count)));
    if (r->keptAfter(count, made) > kWindow) {
        *inCount = 0;
        return -1;
    }
    int32_t taken = 0, done = 0;
    do {
        int32_t take = std::min(count - taken, kWindow - r->filled);
        r->takeIn(input, count, taken, take);
        taken += take;
        int32_t before = done;
        done = r->produce(output, made, done);
        r->shift();
        if (take == 0 && done == before) break;  // a full window that nothing empties: keptAfter rules it out
    } while (taken < count);
    *inCount = taken;
    return done;
}
