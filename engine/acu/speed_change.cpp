#include "acu/speed_change.h"
#include <cstring>
#include "acu/channel.h"
#include "snv/audio_block.h"

namespace {

// Sample values as the splice compares and smooths them: 8-bit codings are
// expanded to 16-bit values first, so that their correlation means the same.
struct Samples {
    uint8_t* bytes;
    char coding;

    int32_t get(uint32_t i) const {
        switch (coding) {
            case 'a': return snv::alawToLinear(bytes[i]);
            case 'u': return snv::mulawToLinear(bytes[i]);
            default: {
                int16_t v;
                std::memcpy(&v, bytes + 2 * i, sizeof v);
                return v;
            }
        }
    }
    void set(uint32_t i, int32_t value) const {
        const auto v = static_cast<int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
        switch (coding) {
            case 'a': bytes[i] = snv::linearToAlaw(v); break;
            case 'u': bytes[i] = snv::linearToMulaw(v); break;
            default: std::memcpy(bytes + 2 * i, &v, sizeof v);
        }
    }
};

// Where the first piece ends and the second starts.
struct Cut {
    uint32_t end;
    uint32_t start;
};

Cut cutFor(uint32_t samples, uint32_t period, int32_t speedFast) {
    const uint32_t n = samples / period;
    if (speedFast > ACU_SPEED_NORMAL) {
        const uint32_t repeated = n * static_cast<uint32_t>(speedFast - ACU_SPEED_NORMAL) / 100;
        const uint32_t middle = period * n / 2;
        return {middle, middle - repeated * period};
    }
    uint32_t skip = period * (n - static_cast<uint32_t>(speedFast) * n / 100 + 4);
    while (skip > samples) skip -= period;
    return {3 * period, skip};
}

// The shift of the end, within a quarter period either way, where one period
// of the first piece best matches the second piece's first period; the
// first maximum met from the largest shift down wins.
int32_t bestShift(const Samples& in, uint32_t samples, uint32_t period, const Cut& cut) {
    const auto quarter = static_cast<int32_t>(period / 4);
    int32_t best = quarter;
    int64_t bestSum = 0;
    bool first = true;
    for (int32_t c = quarter; c >= -quarter; --c) {
        const int64_t at = static_cast<int64_t>(cut.end) + c;
        if (at < 0) break;
        int64_t sum = 0;
        for (uint32_t i = 0; i < period && at + i < samples && cut.start + i < samples; ++i) {
            sum += static_cast<int64_t>(in.get(static_cast<uint32_t>(at + i))) * in.get(cut.start + i);
        }
        if (first || sum > bestSum) {
            best = c;
            bestSum = sum;
            first = false;
        }
    }
    return best;
}

// The three samples around the junction j, so that the join makes no click.
void smooth(const Samples& out, uint32_t count, uint32_t j) {
    if (j < 2 || j + 2 >= count) return;
    out.set(j, (out.get(j - 1) + out.get(j + 1)) / 2);
    out.set(j - 1, (out.get(j) + out.get(j - 2)) / 2);
    out.set(j + 1, (out.get(j + 2) + out.get(j)) / 2);
}

}  // namespace

SNVResult KnobElab(const uint8_t* source, uint8_t* destination, char coding, uint32_t samples, bool splice,
                   uint32_t period, int32_t speedFast, uint32_t* outSamples, SNVLogContext* log) {
    if (!source) {
        SNVReport(SNV_LOG_RESERVED, log, "KnobElab: Null input pointer error.\n");
        return SNV_ERR_ARGUMENT;
    }
    if (samples == 0) {
        SNVReport(SNV_LOG_RESERVED, log, "KnobElab: Zero samples in input.\n");
        return SNV_ERR_ARGUMENT;
    }
    if (speedFast < ACU_SPEED_MIN || speedFast > ACU_SPEED_MAX) {
        SNVReport(SNV_LOG_RESERVED, log, "SpeedFast=%d out of range (%d,%d).\n", speedFast, ACU_SPEED_MIN,
                  ACU_SPEED_MAX);
        return SNV_ERR_ARGUMENT;
    }
    const uint32_t width = AcuBytesPerSample(coding);
    if (period == 0 || speedFast == ACU_SPEED_NORMAL || samples / period <= 6) {
        std::memmove(destination, source, static_cast<size_t>(samples) * width);
        *outSamples = samples;
        return SNV_OK;
    }
    Cut cut = cutFor(samples, period, speedFast);
    const Samples in{const_cast<uint8_t*>(source), coding};
    if (splice) {
        const int32_t shift = bestShift(in, samples, period, cut);
        cut.end = static_cast<uint32_t>(static_cast<int32_t>(cut.end) + shift);
    }
    const uint32_t tail = samples - cut.start;
    std::memcpy(destination, source, static_cast<size_t>(cut.end) * width);
    std::memcpy(destination + static_cast<size_t>(cut.end) * width, source + static_cast<size_t>(cut.start) * width,
                static_cast<size_t>(tail) * width);
    *outSamples = cut.end + tail;
    if (splice) smooth(Samples{destination, coding}, *outSamples, cut.end);
    return SNV_OK;
}
