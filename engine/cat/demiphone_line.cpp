#include "cat/demiphone_line.h"
#include <cstdlib>
#include "core/stage/unit_database.h"

namespace cat {

namespace {

// Durations must leave the pitch its bits in the packed word.
constexpr int64_t kDurationLimit = int64_t{1} << (32 - CAT_PITCH_BITS);
// Larger than any field can be; keeps the arithmetic below in range.
constexpr int64_t kTooLarge = int64_t{1} << 40;

// A decimal field; an empty one (the next character a comma or the end)
// gives no value.
bool decimalField(const char*& at, int64_t* value) {
    if (*at == ',' || *at == 0) return false;
    char* end = nullptr;
    const long long v = std::strtoll(at, &end, 10);
    *value = v > kTooLarge ? kTooLarge : v < -kTooLarge ? -kTooLarge : v;
    at = end;
    return true;
}

// "D <phoneme>,<S|D>,[<start>],<end>,<pitch>"
const char* parseDecimal(const char* at, uint32_t previousEnd, DemiphoneLine* out) {
    int64_t phoneme = -1, start = previousEnd, end = 0, pitch = 0;
    const bool phonemeGiven = decimalField(at, &phoneme);
    if (*at != ',') return "No separator";
    if (!phonemeGiven || phoneme < 0 || phoneme > UINT16_MAX) return "Error in phoneme order";
    ++at;
    if (*at != 'S' && *at != 'D') return "Unknown phoneme part";
    out->right = *at++ == 'D';
    if (*at != ',') return "No separator";
    decimalField(++at, &start);
    if (*at != ',') return "No separator";
    decimalField(++at, &end);
    if (*at != ',') return "No separator";
    decimalField(++at, &pitch);
    if (start < 0 || end < start) return "Negative duration";
    if (pitch < 0) return "Pitch negative";
    if (pitch > CAT_MAX_PITCH) return "Pitch too high";
    if (end - start >= kDurationLimit || end > UINT32_MAX) return "Duration too long";
    out->phoneme = static_cast<uint32_t>(phoneme);
    out->start = static_cast<uint32_t>(start);
    out->duration = static_cast<uint32_t>(end - start);
    out->pitch = static_cast<uint32_t>(pitch);
    return nullptr;
}

// Base 93: each character of code 34 to 126 is a digit (its code less 34),
// the most significant first; a character of code 33 or less ends the number.
int64_t base93(const char*& at) {
    int64_t value = 0;
    while (static_cast<unsigned char>(*at) > 33) {
        value = value * 93 + static_cast<unsigned char>(*at++) - 34;
        if (value > kTooLarge) value = kTooLarge;
    }
    return value;
}

// "<phoneme>[!<start>] <duration> <read over> <pitch>" after the letter.
const char* parseCompact(const char* at, uint32_t previousEnd, DemiphoneLine* out) {
    const int64_t phoneme = base93(at);
    int64_t start = previousEnd;
    if (*at == '!') start = base93(++at);
    if (*at != ' ') return "No separator";
    const int64_t duration = base93(++at);
    if (*at != ' ') return "No separator";
    base93(++at);
    if (*at != ' ') return "No separator";
    const int64_t pitch = base93(++at);
    if (phoneme > UINT16_MAX) return "Error in phoneme order";
    if (pitch > CAT_MAX_PITCH) return "Pitch too high";
    if (duration >= kDurationLimit || start + duration > UINT32_MAX) return "Duration too long";
    out->phoneme = static_cast<uint32_t>(phoneme);
    out->start = static_cast<uint32_t>(start);
    out->duration = static_cast<uint32_t>(duration);
    out->pitch = static_cast<uint32_t>(pitch);
    return nullptr;
}

}  // namespace

const char* parseDemiphoneLine(const char* line, uint32_t previousEnd, DemiphoneLine* out) {
    *out = {};
    if (line[0] == 'D') return line[1] == ' ' ? parseDecimal(line + 2, previousEnd, out) : "No separator";
    out->right = line[0] == 'R';
    return parseCompact(line + 1, previousEnd, out);
}

}  // namespace cat
