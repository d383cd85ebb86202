// The 8-bit instance of the engine and its fixed code-page-1252 case table.
#include <array>
#include "regexpr_engine.h"

namespace outlook {

namespace {

// Each letter's other case in code page 1252; a character without one maps
// to itself.
constexpr std::array<unsigned char, 256> makeCaseTable() {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
    auto pair = [&table](int upper, int lower) {
        table[upper] = static_cast<unsigned char>(lower);
        table[lower] = static_cast<unsigned char>(upper);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) pair(c, c + 32);  // not the multiplication and division signs
    pair(0x8A, 0x9A);                    // S and s with caron
    pair(0x8C, 0x9C);                    // OE ligature
    pair(0x8E, 0x9E);                    // Z and z with caron
    pair(0x9F, 0xFF);                    // Y and y with diaeresis
    return table;
}

constexpr std::array<unsigned char, 256> kOtherCase = makeCaseTable();

}  // namespace

AnsiUnits::Cell AnsiUnits::invertCase(Cell c) { return kOtherCase[c]; }

template class RegExprEngine<AnsiUnits>;

}  // namespace outlook
