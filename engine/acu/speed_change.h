// The time-scale change of a block (the SpeedFast= tag): whole pitch periods
// are repeated or dropped in the middle of the block, and with the splice
// flag the join is moved to where the two pieces match best and smoothed.
#pragma once
#include <cstdint>
#include "snv/log.h"
#include "snv/portable.h"

constexpr int32_t ACU_SPEED_MIN = 50;
constexpr int32_t ACU_SPEED_MAX = 150;

// Writes the samples of source (in coding 'l', 'a' or 'u') scaled to
// speedFast percent of their duration into destination, which holds at least
// samples * 3 / 2 + period samples, and their number into *outSamples. A
// block of at most six periods, or without a period, is copied unchanged. A
// null source, no samples or a speed outside 50..150 are SNV_ERR_ARGUMENT
// and write nothing.
SNVResult KnobElab(const uint8_t* source, uint8_t* destination, char coding, uint32_t samples, bool splice,
                   uint32_t period, int32_t speedFast, uint32_t* outSamples, SNVLogContext* log);
