// Pitch marks found at run time in a unit's samples: the start of each
// period of a voiced unit, or a fixed spacing for an unvoiced one.
#pragma once

#include <cstdint>
#include "sig/channel.h"

namespace sig {

// Marks of count samples (the unit from its start) at rate; meanPitch 0 when
// the recording's pitch is not known. At most SIG_MAX_PITCH_MARKS.
void findPitchMarks(const int16_t* samples, uint32_t count, uint32_t rate, bool voiced, uint32_t meanPitch,
                    SigPitchMarks& marks);

// The period, in samples, that the samples repeat with: the lag of the best
// correlation from the highest peak of their first quarter, 150 when none.
uint32_t estimatePeriod(const int16_t* samples, uint32_t count);

}  // namespace sig
