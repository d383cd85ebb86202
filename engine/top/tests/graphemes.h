// A Latin-1 grapheme table for the TOP tests: ASCII and Latin-1 letters with
// their case forms, digits as alphanumeric characters.
#pragma once

#include <array>

#include "snv/langtables.h"

namespace toptest {

inline const SNVGraphemeRow* graphemes() {
    static const std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS> table = [] {
        std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS> rows{};
        for (int i = 0; i < SNV_GRAPHEME_ROWS; ++i) rows[i].lower = rows[i].upper = static_cast<uint8_t>(i);
        auto pair = [&](int upper, int lower, uint32_t flags) {
            rows[upper] = {static_cast<uint8_t>(lower), static_cast<uint8_t>(upper), {}, flags | SNV_GRAPHEME_UPPER};
            rows[lower] = {static_cast<uint8_t>(lower), static_cast<uint8_t>(upper), {}, flags | SNV_GRAPHEME_LOWER};
        };
        const uint32_t ascii = SNV_GRAPHEME_LETTER | SNV_GRAPHEME_ASCII_LETTER | SNV_GRAPHEME_ASCII_ALNUM;
        for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32, ascii);
        for (int c = 0xC0; c <= 0xDE; ++c)
            if (c != 0xD7) pair(c, c + 32, SNV_GRAPHEME_LETTER | SNV_GRAPHEME_ASCII_ALNUM);
        for (int c = '0'; c <= '9'; ++c) rows[c].flags = SNV_GRAPHEME_ASCII_ALNUM;
        return rows;
    }();
    return table.data();
}

}  // namespace toptest
