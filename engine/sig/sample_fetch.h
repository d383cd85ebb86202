// Finding a unit's samples (a file of the voice's sample database or an
// inserted audio file), its range, and reading it as 16-bit values.
#pragma once

#include <cstdint>
#include "sig/channel.h"

namespace sig {

// A position in hundredths of a millisecond as a sample index. Computed in
// 64 bits in one step, so rates such as 11025 Hz do not drift.
uint32_t sampleIndex(uint32_t position, uint32_t rate);

struct SampleRange {
    uint32_t start = 0;
    uint32_t end = 0;  // past the last sample
};

// The unit's range within length samples. An end of 0xFFFFFFFF (none), of 0,
// or below the start plays to the end of the samples.
SampleRange sampleRange(uint32_t startPosition, uint32_t endPosition, uint32_t rate, uint32_t length);

// Makes the unit's file the one unitBin reads: false after reporting, when
// the unit has none.
bool findSamples(SigChannelType& channel, const CatUnitType& unit);

// Samples in the held file.
uint32_t fileSamples(const SigChannelType& channel);

// Reads samples from..to of the held file into channel.unit as 16-bit values.
SNVResult readUnitSamples(SigChannelType& channel, uint32_t from, uint32_t to);

}  // namespace sig
