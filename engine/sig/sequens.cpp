#include "sig/sequens.h"
#include <algorithm>
#include <cstring>
#include "core/config/settings.h"
#include "sig/codings.h"
#include "sig/joins.h"
#include "sig/markers.h"
#include "sig/period_plan.h"
#include "sig/pitch_mark_cache.h"
#include "sig/pitch_marks.h"
#include "sig/sample_fetch.h"

namespace sig {
namespace {

// How far before its start a unit's samples are read, so that a join can
// fade the unit in over the output's tail: the longest tail, 1.5 periods of
// at most 25 ms each.
uint32_t lookBack(const SigChannelType& ch) { return ch.sampleRate / 20; }

void handOver(SigChannelType& ch, uint32_t samples) {
    ch.output.length = samples;
    setAsideStraddling(ch, samples);
    ch.hasOutput = 1;
}

// The output was taken: the tail after what was handed moves to the start.
SNVResult carryTail(SigChannelType& ch) {
    SNVResult result = SNV_OK;
    const uint32_t handed = ch.output.length;
    const uint32_t width = bytesPerSample(ch.outputCoding);
    if (handed > ch.outputLength) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "Sequens: synchronization error\n");
        ch.outputLength = handed;
        result = SNV_WARN_SIG_SYNC;
    }
    std::memmove(ch.output.samples, ch.output.samples + handed * width, (ch.outputLength - handed) * width);
    ch.outputLength -= handed;
    ch.joinPosition -= std::min(ch.joinPosition, handed);
    ch.total += handed;
    ch.output.length = 0;
    restoreStraddling(ch, handed);
    ch.hasOutput = 0;
    return result;
}

void endOfPhrase(SigChannelType& ch, const CatUnitType& unit) {
    markPendingTags(ch, unit.ipa);
    if (ch.outputLength > 0 || ch.output.markerCount > 0) {
        ch.joinPosition = ch.outputLength;
        handOver(ch, ch.outputLength);
    }
    ch.firstPeriod = false;
    ch.carried = 0;
    ch.state = SIG_TAKE_UNIT;
    ch.needsInput = 1;
}

bool pitchSynchronous(const CatUnitType& unit) {
    return unit.algorithm == CAT_SEQUENS || unit.algorithm == CAT_SCALING;
}

// The unit's pitch marks: those of the unit before when it is the same,
// else the session's when an instance found them already, else found in
// values (the unit's samples from its start) and given to the session.
// Only the voice's sample database files are shared: an inserted audio
// file may change between readings.
void findUnitMarks(SigChannelType& ch, const CatUnitType& unit, const int16_t* values) {
    SigPitchMarks& marks = ch.marks;
    if (marks.name == unit.name && marks.start == ch.unit.start && marks.end == ch.unit.end) return;
    PitchMarkCache* shared =
        ch.session && ch.unitFile && !ch.unitFile->key.empty() ? ch.session->pitchMarks.get() : nullptr;
    PitchMarkKey key;
    if (shared) {
        key = {ch.unitFile->key,
               ch.unit.start,
               ch.unit.end,
               ch.sampleRate,
               unit.meanPitch,
               unit.voicing == '0',
               ch.params && ch.params->bytesSwap};
    }
    if (!shared || !shared->find(key, marks)) {
        findPitchMarks(values, ch.unit.end - ch.unit.start, ch.sampleRate, unit.voicing == '0', unit.meanPitch, marks);
        if (shared) shared->add(key, marks);
    }
    marks.name = unit.name;
    marks.start = ch.unit.start;
    marks.end = ch.unit.end;
}

// The unit's samples, range, marks and plan.
SNVResult prepareUnit(SigChannelType& ch, const CatUnitType& unit) {
    const SampleRange range = sampleRange(unit.start, unit.end, ch.sampleRate, fileSamples(ch));
    const uint32_t from = range.start - std::min(range.start, lookBack(ch));
    if (SNVResult r = readUnitSamples(ch, from, range.end)) return r;
    ch.unit.start = range.start;
    ch.unit.end = range.end;
    if (pitchSynchronous(unit)) findUnitMarks(ch, unit, ch.unit.values.data() + (range.start - from));
    ch.plan = pitchSynchronous(unit) ? planPeriods(unit, ch.marks, ch.sampleRate, ch.carried) : SigPeriodPlan{};
    // A unit copied as recorded makes what it makes: the count starts again.
    if (ch.plan.on && unit.duration)
        ch.carried += static_cast<int64_t>(ch.plan.planned) - static_cast<int64_t>(ch.plan.asked);
    else ch.carried = 0;
    return SNV_OK;
}

// State 1. Returns true when the loop goes on with the unit.
bool takeUnit(SigChannelType& ch, const CatUnitType& unit, SNVResult& result) {
    if ((result = addPendingTags(ch, unit.tags)) != SNV_OK) return false;
    if (!findSamples(ch, unit)) {
        result = SNV_WARN_SIG_UNKNOWN_UNIT;
        ch.needsInput = 1;
        return false;
    }
    if ((result = prepareUnit(ch, unit)) != SNV_OK) return false;
    unitBegins(ch, unit);
    if (ch.unit.end > ch.unit.start) {
        if (!ch.plan.on) {
            result = InizioConcatenazione(ch, &unit);
            ch.state = SIG_DIRECT_JOIN;
            return true;
        }
        if (unit.duration) {
            ch.periodCounter = 0;
            ch.state = SIG_PERIOD_LOOP;
            return true;
        }
    }
    unitEnds(ch, unit);
    ch.needsInput = 1;
    return false;
}

// State 2. Returns true when the loop goes on.
bool nextPeriod(SigChannelType& ch, const CatUnitType& unit, SNVResult& result) {
    if (ch.periodCounter >= ch.plan.periods) {
        if (ch.periodCounter > ch.plan.periods)
            SNVReport(SNV_LOG_RESERVED, ch.log, "Synchronization error in sequens\n");
        ch.periodCounter = 0;
        unitEnds(ch, unit);
        ch.state = SIG_UNIT_DONE;
        return true;
    }
    const PeriodChoice period = choosePeriod(unit, ch.marks, ch.plan, ch.periodCounter, ch.sampleRate);
    if (!outputHasRoom(ch, period.sourceLength * 3 / 2 + period.outputLength) && ch.joinPosition > 0) {
        handOver(ch, ch.joinPosition);
        return false;
    }
    const SNVResult r = overlapAddPeriod(ch, unit, period);
    if (r != SNV_OK) result = r;
    ++ch.periodCounter;
    ch.firstPeriod = true;
    return true;
}

// State 3.
bool continueJoin(SigChannelType& ch, const CatUnitType& unit) {
    if (Concatenazione(ch, &unit) == SIG_JOIN_BUFFER_FULL) {
        handOver(ch, ch.joinPosition);
        return false;
    }
    unitEnds(ch, unit);
    ch.state = SIG_UNIT_DONE;
    return true;
}

}  // namespace
}  // namespace sig

SNVResult Sequens(SigChannelType& ch, const CatUnitType* unit) {
    if (!ch.output.samples) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Synthesis buffer not allocated\n");
        ch.needsInput = 1;
        return SNV_ERR_SIG_BUFFER;
    }
    ch.needsInput = 0;
    SNVResult result = ch.hasOutput ? sig::carryTail(ch) : SNV_OK;
    if (unit->kind == 0) {
        sig::endOfPhrase(ch, *unit);
        return result;
    }
    for (bool more = true; more;) {
        switch (ch.state) {
            case SIG_TAKE_UNIT:
                more = sig::takeUnit(ch, *unit, result);
                if (SNV_IS_ERROR(result)) ch.needsInput = 1;  // the unit is given up
                break;
            case SIG_PERIOD_LOOP: more = sig::nextPeriod(ch, *unit, result); break;
            case SIG_DIRECT_JOIN: more = sig::continueJoin(ch, *unit); break;
            case SIG_UNIT_DONE:
                ch.needsInput = 1;
                ch.state = SIG_TAKE_UNIT;
                more = false;
                break;
        }
    }
    return result;
}
