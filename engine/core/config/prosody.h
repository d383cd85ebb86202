// Prosody ranges (a voice's pitch and speed limits, read from its
// descriptor) and the scales through which the API and the tags give values,
// with the piecewise-linear mapping between the two.
#pragma once

#include <cstdint>
#include "snv/snvdefs.h"

struct SNVProsodyRange {
    uint32_t minimum;
    uint32_t maximum;
    uint32_t defaultValue;
    bool operator==(const SNVProsodyRange&) const = default;
};

// All three zero: no mapping is applied.
struct SNVProsodyScale {
    uint32_t low;
    uint32_t high;
    uint32_t middle;
    bool operator==(const SNVProsodyScale&) const = default;
};

// Read three numbers "minimum, default, maximum" (separated by blanks, commas
// or semicolons) over the start {50, 500, 100} (baseline, Hz) or
// {50, 500, 128} (speed), and bring the limits within 50 to 500 and the
// default within the limits. SNV_ERR_ARGUMENT when fewer than three numbers
// are read (those read stay stored), when they are out of order, or when the
// limits lie wholly outside 50 to 500. An empty baseline text keeps the
// start; an empty speed text is an error.
SNVResult SNVParseBaselineRange(SNVProsodyRange* range, const char* text);
SNVResult SNVParseSpeedRange(SNVProsodyRange* range, const char* text);

// Copies an ordered range (minimum <= default <= maximum); otherwise
// SNV_ERR_ARGUMENT and the destination is unchanged.
SNVResult SNVCopyRange(SNVProsodyRange* to, const SNVProsodyRange* from);

// A value of the range on the scale, and back: the default meets the middle,
// the limits meet the ends, values between are interpolated (rounded half
// up) and values outside are clamped. An all-zero scale, or a null argument,
// leaves the value as it is.
uint32_t SNVRangeToScale(const SNVProsodyRange* range, const SNVProsodyScale* scale, uint32_t value);
uint32_t SNVScaleToRange(const SNVProsodyRange* range, const SNVProsodyScale* scale, uint32_t value);
