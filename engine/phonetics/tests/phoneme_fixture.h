// A small phoneme table shaped like a language module's: reserved rows 0 to
// 3, stressed and unstressed a, a phoneme the dialect does not use (feature
// word 0), special rows sharing an IPA code with ordinary ones, and a
// two-symbol affricate next to its parts.
#pragma once

#include <iterator>
#include <string>
#include "core/stage/phoneme_table.h"

namespace fixture {

inline constexpr FonPhonemeInfoType kRows[] = {
    {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},
    {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
    {"#", 2, 0, {}, 0, 0x34C00000, {}},            // |
    {"@", 3, 0, {}, 0, 0xEEC00000, {}},            // double bar
    {"`a", 4, 8, {}, 0x00080821, 0x00A00000, {}},  // stressed a
    {"a", 5, 7, {}, 0x00080811, 0x00C00000, {}},
    {"p", 6, 1, {}, 0x02002014, 0x1EC00000, {}},
    {"g", 7, 3, {}, 0x03100014, 0x0CC00000, {}},
    {"Th", 8, 0, {}, 0, 0xEAC00000, {}},  // theta, not in use
    {"s", 9, 2, {}, 0x00010104, 0x24C00000, {}},
    {"ss", 10, 2, {}, 0x00010104 | FON_FEAT_SPECIAL, 0x24C00000, {}},
    {"x1", 11, 2, {}, 0x00100104 | FON_FEAT_SPECIAL, 0x2EC00000, {}},
    {"x2", 12, 2, {}, 0x00100104 | FON_FEAT_SPECIAL, 0x2EC00000, {}},
    {"tS", 13, 2, {}, 0x02021004, 0x27D40000, {}},  // t + esh
    {"S", 14, 2, {}, 0x00020104, 0xA8C00000, {}},   // esh
    {"t", 15, 1, {}, 0x02010014, 0x26C00000, {}},
    {"BH", 16, 7, {}, 0x01002404, 0xE8B50000, {}},  // beta, lowered
    {"w", 17, 9, {}, 0x81102404, 0x2CC00000, {}},
    {"stres", 18, 2, {}, 0x00010104, IPA_CODE_NONE, {}},
};

inline constexpr TabellaFonemi kTable = {kRows, std::size(kRows)};

inline uint8_t CodeOf(const char* name) {
    for (const FonPhonemeInfoType& row : kRows)
        if (std::string(row.name) == name) return row.code;
    return 0xFF;
}

}  // namespace fixture
