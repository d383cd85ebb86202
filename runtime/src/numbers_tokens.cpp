// Tests on the chunks around a number (Roman numerals, currency symbols) and
// the reset of a token record.
#include <cstdint>
#include <cstring>
#include <string>
#include "numbers_internal.h"
#include "snv/portable.h"
#include "text_internal.h"

namespace snv {

constexpr uint32_t kRomanMax = 3999999;  // what the lettering below can write

uint32_t SNVRomanValue(char c) {
    switch (foldAscii(static_cast<unsigned char>(c))) {
        case 'i': return 1;
        case 'v': return 5;
        case 'x': return 10;
        case 'l': return 50;
        case 'c': return 100;
        case 'd': return 500;
        case 'm': return 1000;
        default: return 0;
    }
}

// V, L and D never stand before a greater letter.
bool SNVRomanIsFive(char c) {
    const unsigned char f = foldAscii(static_cast<unsigned char>(c));
    return f == 'v' || f == 'l' || f == 'd';
}

void SNVRomanDigit(const char* one, const char* five, const char* ten, int digit, std::string& out) {
    auto repeat = [&](int times) {
        for (int i = 0; i < times; ++i) out += one;
    };
    if (digit <= 3) {
        repeat(digit);
    } else if (digit == 4) {
        out += one;
        out += five;
    } else if (digit <= 8) {
        out += five;
        repeat(digit - 5);
    } else {
        out += one;
        out += ten;
    }
}

// The lower-case numeral of value, digit by digit from the millions down;
// "_" marks a letter worth a thousand times its own, so that nothing above
// 3999 can equal a text of Roman letters.
std::string SNVRomanFormat(uint32_t value) {
    struct Letters {
        uint32_t unit;
        const char *one, *five, *ten;
    };
    static const Letters kLetters[] = {
        {1000000, "m_", "", ""}, {100000, "c_", "d_", "m_"}, {10000, "x_", "l_", "c_"}, {1000, "m", "v_", "x_"},
        {100, "c", "d", "m"},    {10, "x", "l", "c"},        {1, "i", "v", "x"},
    };
    std::string numeral;
    if (value > kRomanMax) return numeral;
    for (const Letters& l : kLetters) {
        SNVRomanDigit(l.one, l.five, l.ten, static_cast<int>(value / l.unit % 10), numeral);
    }
    return numeral;
}

}  // namespace snv

extern "C" {

SNV_API uint32_t SNVRomanToInt(const char* text) {
    if (!text) return 0;
    int64_t total = 0;
    uint32_t prev = 0;
    for (size_t i = std::strlen(text); i-- > 0;) {
        const uint32_t v = snv::SNVRomanValue(text[i]);
        if (v == 0) return 0;
        if (v < prev) {
            if (snv::SNVRomanIsFive(text[i]) || prev / v > 10) return 0;
            total -= v;
        } else {
            total += v;
            prev = v;
        }
    }
    if (total <= 0 || total > snv::kRomanMax) return 0;
    const auto value = static_cast<uint32_t>(total);
    return SNVStrCmpNoCase(snv::SNVRomanFormat(value).c_str(), text) == 0 ? value : 0;
}

SNV_API uint8_t SNVIsCurrency(const char* text) {
    if (!text) return 0;
    const auto first = static_cast<unsigned char>(text[0]);
    return first == '$' || first == 0xA3 || first == 0x80 || first == 0xA5;
}

SNV_API uint8_t SNVNumReaderInit(NumberTokenType* token, const char* text) {
    if (!token) return 0;
    token->kind = 0;
    const std::string_view copy = snv::numberText(text);
    copy.copy(token->text, copy.size());
    token->text[copy.size()] = '\0';
    token->subKind = 0;
    return 0;
}

}  // extern "C"
