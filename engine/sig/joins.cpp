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

int16_t outputAt(const SigChannelType& ch, uint32_t i) {
    return expandSample(ch.output.samples, i, ch.outputCoding, false);
}

// Makes the output at least length samples long (within the buffer),
// filling the gap with silence.
void extendOutput(SigChannelType& ch, uint32_t length) {
    length = std::min(length, outputCapacity(ch));
    const uint32_t width = bytesPerSample(ch.outputCoding);
    for (uint32_t i = ch.outputLength; i < length; ++i)
        std::fill_n(ch.output.samples + i * width, width, snv::silenceByte(ch.outputCoding));
    ch.outputLength = std::max(ch.outputLength, length);
}

// Mixes value into the output at i (within what the output holds).
void mixAt(SigChannelType& ch, uint32_t i, int32_t value) {
    if (i >= outputCapacity(ch)) return;
    extendOutput(ch, i + 1);
    storeSample(ch.output.samples, i, ch.outputCoding, saturate(outputAt(ch, i) + value));
}

// The unit's sample at file index i, with the gain.
int32_t unitSample(const SigChannelType& ch, uint32_t i, uint32_t gain) {
    const SigUnitSamples& u = ch.unit;
    if (i < u.first || i - u.first >= u.values.size()) return 0;
    return applyGain(u.values[i - u.first], gain);
}

// How many samples are faded in and out around a direct join that meets an
// empty tail: a short cross-fade, never more than a quarter of the unit.
uint32_t ownOverlap(const SigChannelType& ch) {
    return std::min(ch.sampleRate / 200, (ch.unit.end - ch.unit.start) / 4);
}

// Where the straight copy of a period (from its mark) ends and its fade-out
// begins: at a zero crossing for a voiced period, else 20 samples before the
// output period ends.
uint32_t periodBorder(SigChannelType& ch, const CatUnitType& unit, const std::vector<int16_t>& segment, uint32_t length,
                      uint32_t out, SNVResult& result) {
    const uint32_t fallback = out > 20 ? out - 20 : 0;
    // A crossing in the last tenth of the period is the next period's start,
    // never a border.
    const auto body = static_cast<uint32_t>(segment.size());
    const Crossings x = findZeroCrossings(segment.data(), std::min(body, length - length / 10));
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
    std::vector<int16_t>& segment = ch.work;
    segment.resize(body);
    for (uint32_t k = 0; k < body; ++k) segment[k] = static_cast<int16_t>(unitSample(ch, mark + k, unit.startGain));

    const uint32_t out = period.outputLength;
    SNVResult result = SNV_OK;
    const uint32_t border = std::min(periodBorder(ch, unit, segment, length, out, result), body);
    const uint32_t fade = body - border;
    const bool fast = out < length && fade >= length / 2 && fade / 3 < length - out;
    const FadeTable& fadeOut = fast ? fastFadeTableB() : windowTableA();

    const uint32_t at = ch.joinPosition + (reach - head);
    for (uint32_t k = 0; k < head; ++k)
        mixAt(ch, at + k,
              weighted(unitSample(ch, mark - head + k, unit.startGain), arrivingWeight(windowTableA(), k, head)));
    for (uint32_t k = 0; k < border; ++k) mixAt(ch, at + head + k, segment[k]);
    for (uint32_t k = 0; k < fade; ++k)
        mixAt(ch, at + head + border + k, weighted(segment[border + k], leavingWeight(fadeOut, k, fade)));
    ch.joinPosition = std::min(ch.joinPosition + out, outputCapacity(ch));
    extendOutput(ch, ch.joinPosition);
    return result;
}

}  // namespace sig

SNVResult InizioConcatenazione(SigChannelType* ch, const CatUnitType* unit) {
    const uint32_t tail = ch->outputLength - ch->joinPosition;
    uint32_t n = ch->firstPeriod ? tail : tail / 2;
    const SigUnitSamples& u = ch->unit;
    n = std::min({n, u.start - u.first, u.end - u.start});
    const uint32_t from = ch->outputLength - n;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t v = sig::unitSample(*ch, u.start - n + i, unit->startGain);
        sig::mixAt(*ch, from + i, sig::weighted(v, sig::arrivingWeight(sig::windowTableA(), i, n)));
    }
    ch->joinPosition = ch->outputLength;
    ch->join.next = u.start;
    ch->join.overlap = n ? std::min(n, (u.end - u.start) / 2) : sig::ownOverlap(*ch);
    ch->firstPeriod = false;
    return SNV_OK;
}

SigJoinProgress Concatenazione(SigChannelType* ch, const CatUnitType* unit) {
    const SigUnitSamples& u = ch->unit;
    const uint32_t capacity = sig::outputCapacity(*ch);
    const uint32_t tailStart = u.end - ch->join.overlap;
    while (ch->join.next < tailStart) {
        const uint32_t limit = capacity > SIG_HEADROOM_SAMPLES ? capacity - SIG_HEADROOM_SAMPLES : 0;
        if (ch->outputLength >= limit) return SIG_JOIN_BUFFER_FULL;
        const uint32_t count = std::min(limit - ch->outputLength, tailStart - ch->join.next);
        for (uint32_t k = 0; k < count; ++k) {
            const int16_t v = sig::saturate(sig::unitSample(*ch, ch->join.next + k, unit->startGain));
            sig::storeSample(ch->output.samples, ch->outputLength + k, ch->outputCoding, v);
        }
        ch->outputLength += count;
        ch->joinPosition = ch->outputLength;
        ch->join.next += count;
    }
    const uint32_t n = ch->join.overlap;
    if (ch->outputLength + n > capacity) return SIG_JOIN_BUFFER_FULL;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t v = sig::unitSample(*ch, tailStart + i, unit->startGain);
        sig::storeSample(ch->output.samples, ch->outputLength + i, ch->outputCoding,
                         sig::saturate(sig::weighted(v, sig::leavingWeight(sig::windowTableA(), i, n))));
    }
    ch->outputLength += n;
    ch->join.next = u.end;
    return SIG_JOIN_DONE;
}
