// The demiphone lines of a unit index: "D" lines in decimal and the compact
// "L" (left half) and "R" (right half) lines in base 93.
#pragma once

#include <cstdint>

namespace cat {

struct DemiphoneLine {
    uint32_t phoneme;  // within its unit
    bool right;        // the right half
    uint32_t start;    // where the previous demiphone ended when the line gives none
    uint32_t duration;
    uint32_t pitch;
};

// Parses a whole line, letter included (its line end already removed);
// previousEnd stands in for a start the line leaves out. Returns null, or
// the reason the line cannot be used ("No separator", "Negative duration",
// ...). A pitch or duration that does not fit the packed demiphone word is
// refused too.
const char* parseDemiphoneLine(const char* line, uint32_t previousEnd, DemiphoneLine* out);

}  // namespace cat
