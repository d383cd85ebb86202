// Zero crossings of a source period and the left border chosen among them,
// where an overlap-added period stops being copied straight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sig {

constexpr uint32_t kMaxCrossings = 32;

struct Crossings {
    uint16_t at[kMaxCrossings] = {};
    uint32_t count = 0;
};

// Sign changes with a step of more than 10 (rising through zero or falling
// through it), at most 32.
Crossings findZeroCrossings(const int16_t* samples, size_t count);

// The left border of a source period of length source played as a period of
// length output, among the crossings counted from its pitch mark; none when
// the rules give none.
std::optional<uint16_t> leftBorder(uint32_t source, uint32_t output, const Crossings& x);

}  // namespace sig
