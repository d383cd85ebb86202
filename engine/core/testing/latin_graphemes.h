// A Latin-1 grapheme table for the engine's tests: ASCII and Latin-1 letters
// with their case forms, digits as alphanumeric characters.
#pragma once

#include <array>
#include "snv/langtables.h"

namespace enginetest {

using GraphemeTable = std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS>;

// ASCII letters carry the letter, initial-letter and alphanumeric bits,
// digits the alphanumeric bit, the Latin-1 letters the letter and
// alphanumeric bits; capitals fold to their small forms.
inline GraphemeTable makeGraphemes() {
    GraphemeTable rows{};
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
}

inline const SNVGraphemeRow* graphemes() {
    static const GraphemeTable table = makeGraphemes();
    return table.data();
}

}  // namespace enginetest
