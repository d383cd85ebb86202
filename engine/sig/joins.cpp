// Every join works on 16-bit values: the output is expanded where it is
// mixed, and every sum is saturated before it is stored in the output coding.
#include "sig/joins.h"
#include <algorithm>
#include "sig/codings.h"
#include "sig/crossings.h"
#include "sig/fades.h"
#include "snv/audio_block.h"

namespace sig {
namespace {

// Makes the output at least length samples long (within the buffer),
// filling the gap with silence.
void extendOutput(SigChannelType& ch, uint32_t length) {
    length = std::min(length, outputCapacity(ch));
    if (length <= ch.outputLength) return;
    const uint32_t width = bytesPerSample(ch.outputCoding);
    std::fill(ch.output.samples + ch.outputLength * width, ch.output.samples + length * width,
              snv::silenceByte(ch.outputCoding));
    ch.outputLength = length;
}

// Mixes count values into the output from at on, saturating each sum; what
// lies beyond the buffer is left out.
void mixInto(SigChannelType& ch, uint32_t at, const int16_t* values, uint32_t count) {
    const uint32_t capacity = outputCapacity(ch);
    if (at >= capacity) return;
    count = std::min(count, capacity - at);
    extendOutput(ch, at + count);
    if (ch.outputCoding == 'l') {
        // 16-bit samples in host order: mixed where they lie.
        mixSaturated(reinterpret_cast<int16_t*>(ch.output.samples) + at, values, count);
        return;
    }
    constexpr uint32_t kRun = 256;
    int16_t held[kRun];
    for (uint32_t done = 0; done < count;) {
        const uint32_t run = std::min(kRun, count - done);
        expandSamples(ch.output.samples, at + done, run, ch.outputCoding, false, held);
        mixSaturated(held, values + done, run);
        storeSamples(ch.output.samples, at + done, run, ch.outputCoding, held);
        done += run;
    }
}

// The unit's samples from file index from on, with the gain; 0 outside what
// was read of the unit.
void gainedSamples(const SigChannelType& ch, uint32_t from, uint32_t count, uint32_t gain, int16_t* values) {
    const SigUnitSamples& u = ch.unit;
    const int64_t first = u.first, last = first + static_cast<int64_t>(u.values.size());
    const int64_t begin = from, stop = begin + count;
    const int64_t copyFrom = std::clamp(first, begin, stop), copyTo = std::clamp(last, copyFrom, stop);
    std::fill(values, values + (copyFrom - begin), int16_t{0});
    if (copyTo > copyFrom)
        std::copy(u.values.data() + (copyFrom - first), u.values.data() + (copyTo - first),
                  values + (copyFrom - begin));
    std::fill(values + (copyTo - begin), values + count, int16_t{0});
    applyGain(values, count, gain);
}

// The weights of a fade of the table over count samples, found again only
// when none of the channel's last fades had that length.
const int32_t* fadeOver(SigChannelType& ch, uint32_t count, const FadeTable& table, bool arriving) {
    for (const SigFadeWeights& f : ch.fades) {
        if (f.table == &table && f.length == count && f.arriving == arriving) return f.weights.data();
    }
    SigFadeWeights& f = ch.fades[ch.nextFade++ % ch.fades.size()];
    f.weights.resize(count);
    fadeWeights(table, count, arriving, f.weights.data());
    f.table = &table;
    f.length = count;
    f.arriving = arriving;
    return f.weights.data();
}

// Weights count values by a fade of the table over them.
void fade(SigChannelType& ch, int16_t* values, uint32_t count, const FadeTable& table, bool arriving) {
    applyWeights(values, fadeOver(ch, count, table, arriving), count);
}

// Writes count of the unit's samples from file index from on, with the gain,
// at the end of the output.
void copyUnit(SigChannelType& ch, uint32_t from, uint32_t count, uint32_t gain) {
    constexpr uint32_t kRun = 512;
    int16_t values[kRun];
    for (uint32_t done = 0; done < count;) {
        const uint32_t run = std::min(kRun, count - done);
        gainedSamples(ch, from + done, run, gain, values);
        storeSamples(ch.output.samples, ch.outputLength + done, run, ch.outputCoding, values);
        done += run;
    }
}

// How many samples are faded in and out around a direct join that meets an
// empty tail: a short cross-fade, never more than a quarter of the unit.
uint32_t ownOverlap(const SigChannelType& ch) {
    return std::min(ch.sampleRate / 200, (ch.unit.end - ch.unit.start) / 4);
}

// Where the straight copy of a period (from its mark) ends and its fade-out
// begins: at a zero crossing for a voiced period, else 20 samples before the
// output period ends.
uint32_t periodBorder(SigChannelType& ch, const CatUnitType& unit, const int16_t* segment, uint32_t body,
                      uint32_t length, uint32_t out, SNVResult& result) {
    const uint32_t fallback = out > 20 ? out - 20 : 0;
    // A crossing in the last tenth of the period is the next period's start,
    // never a border.
    const Crossings x = findZeroCrossings(segment, std::min(body, length - length / 10));
    if (unit.voicing != '0' || x.count >= kMaxCrossings) return fallback;
    if (x.count == 0) return out >= body ? out : 0;
    if (auto found = leftBorder(length, out, x)) return *found;
    SNVReport(SNV_LOG_RESERVED, ch.log, "Left BSA border undetected\n");
    result = SNV_WARN_SIG_SYNC;
    return fallback;
}

}  // namespace

bool outputHasRoom(const SigChannelType& ch, uint32_t samples) {
    return ch.joinPosition + samples + SIG_HEADROOM_SAMPLES <= outputCapacity(ch);
}

SNVResult overlapAddPeriod(SigChannelType& ch, const CatUnitType& unit, const PeriodChoice& period) {
    const uint32_t length = period.sourceLength;
    const uint32_t mark = ch.unit.start + period.sourceStart;
    // Every period of the unit lays its mark the same way after the join
    // position, so that the marks come out exactly an output period apart
    // whatever their source periods' lengths.
    const uint32_t reach = ch.plan.head ? ch.plan.head : length / 2;
    const uint32_t head = std::min(reach, mark - ch.unit.first);
    const uint32_t body = std::min(length, ch.unit.end - mark);
    if (head + body == 0) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "Invalid <testa-finestra> assignment: internal error\n");
        ch.joinPosition = ch.outputLength;
        return SNV_WARN_SIG_SYNC;
    }
    if (!ch.firstPeriod) ch.outputLength = ch.joinPosition + (ch.outputLength - ch.joinPosition) / 2;
    // The period as it is laid: the head fading in, the body copied straight
    // up to the border, then fading out.
    std::vector<int16_t>& laid = ch.work;
    laid.resize(head + body);
    int16_t* segment = laid.data() + head;
    gainedSamples(ch, mark, body, unit.startGain, segment);

    const uint32_t out = period.outputLength;
    SNVResult result = SNV_OK;
    const uint32_t border = std::min(periodBorder(ch, unit, segment, body, length, out, result), body);
    const uint32_t fadeLength = body - border;
    const bool fast = out < length && fadeLength >= length / 2 && fadeLength / 3 < length - out;
    gainedSamples(ch, mark - head, head, unit.startGain, laid.data());
    fade(ch, laid.data(), head, windowTableA(), true);
    fade(ch, segment + border, fadeLength, fast ? fastFadeTableB() : windowTableA(), false);
    mixInto(ch, ch.joinPosition + (reach - head), laid.data(), head + body);
    ch.joinPosition = std::min(ch.joinPosition + out, outputCapacity(ch));
    extendOutput(ch, ch.joinPosition);
    return result;
}

}  // namespace sig

SNVResult InizioConcatenazione(SigChannelType& ch, const CatUnitType* unit) {
    const uint32_t tail = ch.outputLength - ch.joinPosition;
    uint32_t n = ch.firstPeriod ? tail : tail / 2;
    const SigUnitSamples& u = ch.unit;
    n = std::min({n, u.start - u.first, u.end - u.start});
    std::vector<int16_t>& arriving = ch.work;
    arriving.resize(n);
    sig::gainedSamples(ch, u.start - n, n, unit->startGain, arriving.data());
    sig::fade(ch, arriving.data(), n, sig::windowTableA(), true);
    sig::mixInto(ch, ch.outputLength - n, arriving.data(), n);
    ch.joinPosition = ch.outputLength;
    ch.join.next = u.start;
    ch.join.overlap = n ? std::min(n, (u.end - u.start) / 2) : sig::ownOverlap(ch);
    ch.firstPeriod = false;
    return SNV_OK;
}

SigJoinProgress Concatenazione(SigChannelType& ch, const CatUnitType* unit) {
    const SigUnitSamples& u = ch.unit;
    const uint32_t capacity = sig::outputCapacity(ch);
    const uint32_t tailStart = u.end - ch.join.overlap;
    while (ch.join.next < tailStart) {
        const uint32_t limit = capacity > SIG_HEADROOM_SAMPLES ? capacity - SIG_HEADROOM_SAMPLES : 0;
        if (ch.outputLength >= limit) return SIG_JOIN_BUFFER_FULL;
        const uint32_t count = std::min(limit - ch.outputLength, tailStart - ch.join.next);
        sig::copyUnit(ch, ch.join.next, count, unit->startGain);
        ch.outputLength += count;
        ch.joinPosition = ch.outputLength;
        ch.join.next += count;
    }
    const uint32_t n = ch.join.overlap;
    if (ch.outputLength + n > capacity) return SIG_JOIN_BUFFER_FULL;
    std::vector<int16_t>& leaving = ch.work;
    leaving.resize(n);
    sig::gainedSamples(ch, tailStart, n, unit->startGain, leaving.data());
    sig::fade(ch, leaving.data(), n, sig::windowTableA(), false);
    sig::storeSamples(ch.output.samples, ch.outputLength, n, ch.outputCoding, leaving.data());
    ch.outputLength += n;
    ch.join.next = u.end;
    return SIG_JOIN_DONE;
}
