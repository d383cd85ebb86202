#include "core/text/decimal_parse.h"
#include <algorithm>

namespace {

constexpr int kDecimals = 5;
constexpr uint32_t kDecimalScale = 100000;
constexpr uint64_t kSaturated = UINT32_MAX;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Reads digits at p; the value stops growing once it passes 32 bits.
uint64_t ReadInteger(const char*& p) {
    uint64_t value = 0;
    for (; IsDigit(*p); ++p) value = std::min<uint64_t>(value * 10 + uint64_t(*p - '0'), kSaturated + 1);
    return value;
}

// Reads up to five decimals at p as hundred-thousandths (fewer are padded
// with zeros); p is left after the last one read.
uint32_t ReadDecimals(const char*& p) {
    uint32_t value = 0;
    int n = 0;
    for (; n < kDecimals && IsDigit(*p); ++n, ++p) value = value * 10 + uint32_t(*p - '0');
    for (; n < kDecimals; ++n) value *= 10;
    return value;
}

}  // namespace

uint32_t ParseFixedPoint(const char* text) {
    if (text == nullptr) return 0;
    const char* p = SkipBlanks(text);
    uint64_t value = ReadInteger(p) * kDecimalScale;
    if (*p == '.') {
        ++p;
        const char* first = p;
        value += ReadDecimals(p);
        if (p - first == kDecimals && *p >= '1' && *p <= '9') value += 1;
    }
    return uint32_t(std::min(value, kSaturated));
}

uint16_t ParseGainValue(const char* text) {
    if (text == nullptr) return FON_UNIT_GAIN;
    const char* p = SkipBlanks(text);
    if (*p == '-') return FON_UNIT_GAIN;
    if (*p == '+') ++p;
    uint64_t integer = ReadInteger(p);
    if (integer > 4) return FON_UNIT_GAIN;
    uint32_t decimals = 0;
    if (*p == '.' || *p == ',') {
        ++p;
        decimals = ReadDecimals(p);
    }
    uint32_t gain = uint32_t(integer) * FON_UNIT_GAIN + decimals * uint32_t(FON_UNIT_GAIN) / kDecimalScale;
    return uint16_t(gain % 65536u);
}
