// The two decimal forms the inter-stage texts and the unit list write:
// seconds with five decimals, and gains.
#pragma once

#include <cstdint>

// Gain word standing for 1.0.
inline constexpr uint16_t FON_UNIT_GAIN = 13107;

// "1.5" -> 150000: the integer part times 100000 plus up to five decimals
// after "."; a sixth decimal from 1 to 9 adds 1. Leading blanks and tabs are
// skipped; a value beyond 32 bits gives 0xFFFFFFFF.
uint32_t ParseFixedPoint(const char* text);

// "0.5" -> 6553, "2" -> 26214: FON_UNIT_GAIN times the value, with up to five
// decimals after "." or ",". An integer part outside 0 to 4 (negative
// included) gives FON_UNIT_GAIN.
uint16_t ParseGainValue(const char* text);
