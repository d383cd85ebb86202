#include "sig/period_plan.h"
#include <algorithm>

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

uint32_t sequensPeriods(const CatUnitType& u, const SigPitchMarks& marks, uint32_t rate) {
    const uint64_t samples = static_cast<uint64_t>(rate) * u.duration / 1000;
    uint32_t c = periodOf(rate, u.endPitch);
    uint32_t d = periodOf(rate, u.startPitch);
    if (!voicedUnit(u)) c = d = meanMarkDistance(marks);
    return roundedDivision(2 * samples, c + d);
}

}  // namespace

SigPeriodPlan planPeriods(const CatUnitType& unit, const SigPitchMarks& marks, uint32_t rate) {
    SigPeriodPlan plan;
    const bool synchronous = unit.algorithm == CAT_SEQUENS || unit.algorithm == CAT_SCALING;
    if (!synchronous || marks.count < 2) return plan;
    plan.on = true;
    plan.firstSource = startsWithPiece(unit, marks) ? 1 : 0;
    plan.sourcePeriods = marks.count - 1 - plan.firstSource;
    plan.periods =
        unit.algorithm == CAT_SCALING ? scalingPeriods(unit, plan.sourcePeriods) : sequensPeriods(unit, marks, rate);
    plan.periods = std::max(plan.periods, 1u);
    return plan;
}

PeriodChoice choosePeriod(const CatUnitType& unit, const SigPitchMarks& marks, const SigPeriodPlan& plan, uint32_t j,
                          uint32_t rate) {
    const uint32_t n = plan.periods;
    const uint32_t m = plan.sourcePeriods;
    PeriodChoice p;
    p.source =
        plan.firstSource + (n > 1 ? std::min(roundedDivision(static_cast<uint64_t>(j) * (m - 1), n - 1), m - 1) : 0);
    p.sourceLength = marks.at[p.source + 1] - marks.at[p.source];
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
