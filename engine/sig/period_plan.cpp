#include "sig/period_plan.h"
#include <algorithm>
#include <cstdlib>

namespace sig {
namespace {

constexpr uint32_t kUnknownPeriod = 100;

bool voicedUnit(const CatUnitType& u) { return u.voicing == '0'; }

uint32_t roundedDivision(uint64_t a, uint64_t b) { return b ? static_cast<uint32_t>((a + b / 2) / b) : 0; }

// A SCALING pitch of 0 (a unit read from a file) leaves the pitch as it is.
uint32_t percent(uint32_t value) { return value ? value : 100; }

uint32_t periodOf(uint32_t rate, uint32_t pitch) { return pitch ? roundedDivision(rate, pitch) : kUnknownPeriod; }

// The mean distance of the marks: an unvoiced unit is rebuilt from periods of
// that length, so it is what each of its output periods lasts.
uint32_t meanMarkDistance(const SigPitchMarks& m) { return (m.at[m.count - 1] - m.at[0]) / (m.count - 1); }

// Interpolated linearly from a at j = 0 to b at j = n - 1.
uint32_t interpolate(uint32_t a, uint32_t b, uint32_t j, uint32_t n) {
    if (n <= 1) return a;
    return static_cast<uint32_t>(static_cast<int64_t>(a) +
                                 (static_cast<int64_t>(b) - a) * static_cast<int64_t>(j) / (n - 1));
}

// A voiced unit cut in the middle of a period has a first "period" (from its
// start to the first mark found) much shorter than the next: played as a
// period it would break the pitch once per unit.
bool startsWithPiece(const CatUnitType& u, const SigPitchMarks& m) {
    if (!voicedUnit(u) || m.count < 3) return false;
    return 4 * (m.at[1] - m.at[0]) < 3 * (m.at[2] - m.at[1]);
}

uint32_t scalingPeriods(const CatUnitType& u, uint32_t sourcePeriods) {
    if (voicedUnit(u))
        return static_cast<uint32_t>(
            (static_cast<uint64_t>(percent(u.endPitch) + percent(u.startPitch)) * u.duration * sourcePeriods + 10000) /
            20000);
    return static_cast<uint32_t>((static_cast<uint64_t>(sourcePeriods) * u.duration + 50) / 100);
}

// period: the unit's own, which an unvoiced unit's output periods last.
uint32_t sequensPeriods(const CatUnitType& u, uint32_t period, uint32_t rate) {
    const uint64_t samples = static_cast<uint64_t>(rate) * u.duration / 1000;
    uint32_t c = periodOf(rate, u.endPitch);
    uint32_t d = periodOf(rate, u.startPitch);
    if (!voicedUnit(u)) c = d = period;
    return roundedDivision(2 * samples, c + d);
}

// The unit's period: the recorded pitch's, else the mean distance of its
// marks; 0 with neither.
uint32_t typicalPeriod(const CatUnitType& u, const SigPitchMarks& marks, uint32_t rate) {
    if (voicedUnit(u) && u.meanPitch) return std::max(rate / u.meanPitch, 1u);
    return marks.count >= 2 ? std::max(meanMarkDistance(marks), 1u) : 0;
}

// A SCALING unit keeps every sample of its recording: its first piece of a
// period is a source period of its own, and what follows its last mark
// (which the mark search leaves up to two periods long) is cut into pieces of
// about a period that end where the unit ends. Rebuilt at its own duration
// and pitch, the unit then lasts as long as its recording; at any other
// duration its length follows that duration, and at any other pitch it keeps
// it.
void coverWholeUnit(SigPeriodPlan& plan, const SigPitchMarks& marks, uint32_t period) {
    const uint32_t last = marks.at[marks.count - 1];
    const uint32_t tail = plan.length > last ? plan.length - last : 0;
    if (tail) {
        plan.tailStep = period ? period : tail;
        plan.tailPieces = std::max(roundedDivision(tail, plan.tailStep), 1u);
    }
    plan.sourcePeriods = marks.count - 1 + plan.tailPieces;
}

// A SEQUENS unit stretches every source period to a period of its pitch, so
// a piece of a period would break that pitch: what follows its last mark
// becomes source periods only when it holds about a whole period or more,
// as it does when the unit ends where a period starts (the mark search stops
// a period before such an end). A unit as short as one period is then
// rebuilt from it instead of being copied at its recorded length.
void closeWithWholePeriods(SigPeriodPlan& plan, const SigPitchMarks& marks, uint32_t period) {
    const uint32_t last = marks.at[marks.count - 1];
    const uint32_t tail = plan.length > last ? plan.length - last : 0;
    if (period && 4 * tail >= 3 * period) {
        plan.tailStep = period;
        plan.tailPieces = std::max(roundedDivision(tail, period), 1u);
    }
    plan.sourcePeriods = marks.count - 1 + plan.tailPieces - plan.firstSource;
}

// Where source period i begins, counted from the unit's start; i =
// sourcePeriods gives where the last one ends.
uint32_t sourceBoundary(const SigPitchMarks& marks, const SigPeriodPlan& plan, uint32_t i) {
    if (i < marks.count) return marks.at[i];
    const uint32_t piece = i - (marks.count - 1);
    if (piece >= plan.tailPieces) return plan.length;
    return marks.at[marks.count - 1] + piece * plan.tailStep;
}

// The samples that the plan's periods make.
uint64_t plannedSamples(const CatUnitType& u, const SigPitchMarks& marks, const SigPeriodPlan& plan, uint32_t rate) {
    uint64_t samples = 0;
    for (uint32_t j = 0; j < plan.periods; ++j) samples += choosePeriod(u, marks, plan, j, rate).outputLength;
    return samples;
}

// Counted as the algorithm counts them, a unit's periods miss its duration
// by up to half a period, and units of like length would all miss it the
// same way. Of the counts near that estimate, the unit takes the one whose
// periods come nearest to the samples it asks for less what the units before
// it made too much (carried; negative when they made too little).
void fitPeriods(SigPeriodPlan& plan, const CatUnitType& u, const SigPitchMarks& marks, uint32_t rate, uint32_t estimate,
                int64_t carried) {
    const int64_t goal = std::max<int64_t>(static_cast<int64_t>(plan.asked) - carried, 0);
    estimate = std::max(estimate, 1u);
    uint32_t best = estimate;
    uint64_t bestSamples = 0;
    int64_t bestMiss = -1;
    for (int32_t step : {0, -1, 1, -2, 2}) {
        const int64_t n = static_cast<int64_t>(estimate) + step;
        if (n < 1) continue;
        plan.periods = static_cast<uint32_t>(n);
        const uint64_t samples = plannedSamples(u, marks, plan, rate);
        const int64_t miss = std::llabs(static_cast<int64_t>(samples) - goal);
        if (bestMiss < 0 || miss < bestMiss) {
            best = plan.periods;
            bestSamples = samples;
            bestMiss = miss;
        }
    }
    plan.periods = best;
    plan.planned = bestSamples;
}

}  // namespace

SigPeriodPlan planPeriods(const CatUnitType& unit, const SigPitchMarks& marks, uint32_t rate, int64_t carried) {
    SigPeriodPlan plan;
    const bool scaling = unit.algorithm == CAT_SCALING;
    if (marks.count == 0 || (!scaling && unit.algorithm != CAT_SEQUENS)) return plan;
    const uint32_t period = typicalPeriod(unit, marks, rate);
    plan.head = period / 2;
    plan.length = marks.end - marks.start;
    if (scaling) {
        coverWholeUnit(plan, marks, period);
        if (plan.sourcePeriods == 0) return {};
        plan.on = true;
        plan.asked = static_cast<uint64_t>(plan.length) * unit.duration / 100;
        fitPeriods(plan, unit, marks, rate, scalingPeriods(unit, plan.sourcePeriods), carried);
        return plan;
    }
    plan.firstSource = startsWithPiece(unit, marks) ? 1 : 0;
    closeWithWholePeriods(plan, marks, period);
    if (plan.sourcePeriods == 0) return {};
    plan.on = true;
    plan.asked = static_cast<uint64_t>(rate) * unit.duration / 1000;
    const uint32_t estimate = sequensPeriods(unit, period ? period : plan.length, rate);
    fitPeriods(plan, unit, marks, rate, estimate, carried);
    return plan;
}

PeriodChoice choosePeriod(const CatUnitType& unit, const SigPitchMarks& marks, const SigPeriodPlan& plan, uint32_t j,
                          uint32_t rate) {
    const uint32_t n = plan.periods;
    const uint32_t m = plan.sourcePeriods;
    PeriodChoice p;
    p.source =
        plan.firstSource + (n > 1 ? std::min(roundedDivision(static_cast<uint64_t>(j) * (m - 1), n - 1), m - 1) : 0);
    p.sourceStart = sourceBoundary(marks, plan, p.source);
    p.sourceLength = sourceBoundary(marks, plan, p.source + 1) - p.sourceStart;
    if (!voicedUnit(unit)) p.outputLength = p.sourceLength;
    else if (unit.algorithm == CAT_SEQUENS)
        p.outputLength = periodOf(rate, interpolate(unit.startPitch, unit.endPitch, j, n));
    else
        p.outputLength = roundedDivision(static_cast<uint64_t>(p.sourceLength) * 100,
                                         interpolate(percent(unit.startPitch), percent(unit.endPitch), j, n));
    p.outputLength = std::min(p.outputLength, rate / 40);
    return p;
}

}  // namespace sig
