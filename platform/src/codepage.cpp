// Code page 1252: Latin-1 but for 0x80 to 0x9F, which hold the euro sign,
// typographic quotes and a few letters.
#include "plat/codepage.h"
#include <array>

namespace plat {

namespace {

// The characters of the bytes 0x80 to 0x9F; an undefined byte keeps its value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t toUnit(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

char toByte(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == unit) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string toAnsiCodePage(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : text) out += toByte(unit);
    return out;
}

std::u16string fromAnsiCodePage(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out += toUnit(static_cast<unsigned char>(c));
    return out;
}

}  // namespace plat
