// Where the glottal periods of a recording start. The engine rebuilds a
// voiced unit period by period from marks that it finds itself, the first
// at the unit's start and each next at the rising zero crossing about a
// period on whose peak is highest; a unit cut at the same place of a period
// gives it marks one a period, at the same phase, from its first sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include "voicebuild.h"

namespace voicebuild {

// The start of each period in the voiced stretches of samples, in order:
// the rising zero crossing before the period's highest peak. A stretch's
// first period is its highest peak's; each next is looked for about one
// period later, by the pitch of the stretch around it.
std::vector<size_t> periodMarks(std::span<const int16_t> samples, uint32_t rate, PitchRange range);

// The mark nearest to sample, when it lies within reach of it; else sample.
size_t nearestMark(const std::vector<size_t>& marks, size_t sample, size_t reach);

}  // namespace voicebuild
