// Prosody ranges from descriptor texts, and the mapping between ranges and
// scales.
#include "core/config/prosody.h"
#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t kLowestLimit = 50;
constexpr uint32_t kHighestLimit = 500;
// The members stand in the order minimum, maximum, default, while descriptor texts give the
// default second.
constexpr SNVProsodyRange kBaselineStart = {50, 500, 100};
constexpr SNVProsodyRange kSpeedStart = {50, 500, 128};

// The codes 8 to 13 take in tab and the line ends. The terminating zero is not a separator, which
// stops the skipping loop at the end of the text.
bool isSeparator(char c) { return c == ' ' || (c >= 8 && c <= 13) || c == ',' || c == ';'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the number at *p, if one is there after separators; saturates
// instead of wrapping.
bool readNumber(const char** p, uint32_t* number) {
    // Works on a copy of the position, so a failed read moves neither the caller's pointer nor the
    // number. A minus sign is neither separator nor digit and makes the read fail.
    const char* s = *p;
    while (isSeparator(*s)) ++s;
    if (!isDigit(*s)) return false;
    uint64_t n = 0;
    // Capping after each digit keeps n at or below UINT32_MAX, so the next multiplication by ten
    // cannot overflow 64 bits.
    for (; isDigit(*s); ++s) n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(*s - '0'), UINT32_MAX);
    *number = static_cast<uint32_t>(n);
    *p = s;
    return true;
}

// The start is stored before anything is read, so a failure leaves the start overlaid with the
// numbers read so far: "80 120" ends as minimum 80, default 120 and maximum 500.
SNVResult parseRange(SNVProsodyRange* range, const char* text, const SNVProsodyRange& start, bool emptyAllowed) {
    if (!range) return SNV_ERR_ARGUMENT;
    *range = start;
    if (!text || !*text) return emptyAllowed ? SNV_OK : SNV_ERR_ARGUMENT;
    const char* p = text;
    for (uint32_t* slot : {&range->minimum, &range->defaultValue, &range->maximum}) {
        if (!readNumber(&p, slot)) return SNV_ERR_ARGUMENT;
    }
    // Order is checked on the numbers as written, before the limits move. "60,600,700" passes;
    // then the maximum drops to 500 and the default follows it to 500.
    if (range->minimum > range->defaultValue || range->defaultValue > range->maximum) return SNV_ERR_ARGUMENT;
    range->minimum = std::max(range->minimum, kLowestLimit);
    range->maximum = std::min(range->maximum, kHighestLimit);
    // Limits such as 10-30 or 600-800 leave no room within 50 to 500.
    if (range->minimum > range->maximum) return SNV_ERR_ARGUMENT;
    // std::clamp needs its lower bound not above its upper one, which the check just before
    // guarantees.
    range->defaultValue = std::clamp(range->defaultValue, range->minimum, range->maximum);
    return SNV_OK;
}

// Three points of one axis: the low end, the middle and the high end.
struct Axis {
    uint32_t low;
    uint32_t middle;
    uint32_t high;
};

// The point offset of span steps along the way from a to b, rounded half up.
uint32_t interpolate(uint32_t a, uint32_t b, uint32_t offset, uint32_t span) {
    // Doubling the product and adding span rounds halves up in integers: from 0 to 5 at offset 25
    // of 50, (250 + 50) / 100 gives 3 for 2.5. span must not be zero.
    const int64_t delta = static_cast<int64_t>(b) - a;
    return static_cast<uint32_t>(a + (2 * delta * offset + span) / (2 * static_cast<int64_t>(span)));
}

uint32_t mapBetween(const Axis& from, const Axis& to, uint32_t v) {
    // The middle is tested before the ends, so a default that equals a limit still maps to the
    // middle of the other axis.
    if (v == from.middle) return to.middle;
    if (v <= from.low) return to.low;
    if (v >= from.high) return to.high;
    // The end tests have returned by now, so v lies strictly between low and high and the span it
    // is measured against is at least 1.
    if (v < from.middle) {
        return from.middle == from.low ? to.middle
                                       : interpolate(to.low, to.middle, v - from.low, from.middle - from.low);
    }
    return from.middle == from.high ? to.middle
                                    : interpolate(to.middle, to.high, v - from.middle, from.high - from.middle);
}

bool isIdentity(const SNVProsodyScale* scale) { return scale->low == 0 && scale->high == 0 && scale->middle == 0; }

Axis axisOf(const SNVProsodyRange* range) { return {range->minimum, range->defaultValue, range->maximum}; }
Axis axisOf(const SNVProsodyScale* scale) { return {scale->low, scale->middle, scale->high}; }

}  // namespace

SNVResult SNVParseBaselineRange(SNVProsodyRange* range, const char* text) {
    return parseRange(range, text, kBaselineStart, true);
}

SNVResult SNVParseSpeedRange(SNVProsodyRange* range, const char* text) {
    return parseRange(range, text, kSpeedStart, false);
}

SNVResult SNVCopyRange(SNVProsodyRange* to, const SNVProsodyRange* from) {
    if (!to || !from) return SNV_ERR_ARGUMENT;
    if (from->minimum > from->defaultValue || from->defaultValue > from->maximum) return SNV_ERR_ARGUMENT;
    *to = *from;
    return SNV_OK;
}

// Going to a coarse scale and back loses precision: on a scale of 0, 5, 10 for the range 50, 100,
// 500, the value 75 becomes 3, and 3 comes back as 80.
uint32_t SNVRangeToScale(const SNVProsodyRange* range, const SNVProsodyScale* scale, uint32_t value) {
    if (!range || !scale || isIdentity(scale)) return value;
    return mapBetween(axisOf(range), axisOf(scale), value);
}

uint32_t SNVScaleToRange(const SNVProsodyRange* range, const SNVProsodyScale* scale, uint32_t value) {
    if (!range || !scale || isIdentity(scale)) return value;
    return mapBetween(axisOf(scale), axisOf(range), value);
}
