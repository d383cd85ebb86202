// Joining a unit onto the output: the direct join with its cross-fade, and
// the overlap-add of one pitch period.
#pragma once

#include "sig/channel.h"
#include "sig/period_plan.h"

// Starts the direct join of the unit in hand: its first samples are faded in
// over the output's tail.
SNVResult InizioConcatenazione(SigChannelType& channel, const CatUnitType* unit);

enum SigJoinProgress : uint8_t { SIG_JOIN_BUFFER_FULL, SIG_JOIN_DONE };

// Copies the unit on; at its end the last samples are written faded out as
// the tail for the next unit.
SigJoinProgress Concatenazione(SigChannelType& channel, const CatUnitType* unit);

namespace sig {

// Overlap-adds one period of the unit's samples at the join position and
// moves the join position on by the output period.
SNVResult overlapAddPeriod(SigChannelType& channel, const CatUnitType& unit, const PeriodChoice& period);

// The output's room, in samples, for a join of that many samples after the
// join position with the headroom a join keeps.
bool outputHasRoom(const SigChannelType& channel, uint32_t samples);

}  // namespace sig
