// How many periods a pitch-synchronous unit is rebuilt with, and which
// source period and output length each of them takes.
#pragma once

#include <cstdint>
#include "sig/channel.h"

namespace sig {

// No plan without a pitch-synchronous algorithm, for SEQUENS with fewer than
// 2 marks, nor for a unit without samples.
// carried: the samples that the units rebuilt before this one made beyond
// what they were asked (negative when fewer), which this one makes up.
SigPeriodPlan planPeriods(const CatUnitType& unit, const SigPitchMarks& marks, uint32_t rate, int64_t carried = 0);

struct PeriodChoice {
    uint32_t source = 0;       // index of the source period (from mark source to the next)
    uint32_t sourceStart = 0;  // where it begins, in samples from the unit's start
    uint32_t sourceLength = 0;
    uint32_t outputLength = 0;  // at most 25 ms
};

// Output period j of the plan.
PeriodChoice choosePeriod(const CatUnitType& unit, const SigPitchMarks& marks, const SigPeriodPlan& plan, uint32_t j,
                          uint32_t rate);

}  // namespace sig
