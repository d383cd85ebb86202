// The grapheme table: case forms and letter classes of every Latin-1 byte,
// with the Windows letters at 0x8A to 0x9F.
#include <array>
#include "snv/engine_text.h"
#include "tables.h"

namespace {

// Letters whose small form is the byte 0x20 above the capital.
struct LetterGroup {
    const char* capitals;
    uint32_t capitalFlags;
    uint32_t smallFlags;
};

constexpr LetterGroup kLetterGroups[] = {
    {"AEIOUY", 0x037, 0x057},
    {"BCDFGHJKLMNPQRSTVWXZ", 0x02F, 0x04F},
    // vowels with a grave or acute accent, and Y with acute
    {"ÀÁÈÉÌÍÒÓÙÚÝ"_et, 0x0B1, 0x0D1},
    {"ÂÃÄÅÆÊËÎÏÔÕÖØÛÜ"_et, 0x031, 0x051},
    {"ÇÐÑ"_et, 0x029, 0x049},
};

// The Windows letters, whose two forms lie elsewhere.
struct LetterPair {
    uint8_t capital;
    uint8_t small;
    uint32_t capitalFlags;
    uint32_t smallFlags;
};

constexpr LetterPair kLetterPairs[] = {
    {0x8A, 0x9A, 0x029, 0x049},
    {0x8C, 0x9C, 0x031, 0x051},
    {0x8E, 0x9E, 0x029, 0x049},
    {0x9F, 0xFF, 0x031, 0x051},
};

// Bytes whose two forms are the byte itself.
struct PlainGroup {
    const char* bytes;
    uint32_t flags;
};

constexpr PlainGroup kPlainGroups[] = {
    {"0123456789", 0x004},
    {"!\"#',.:;?@¶"_et, 0x100},  // marks, with the pause sign
    {"ß"_et, 0x069},             // sharp s: a letter of both cases
};

constexpr uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

using GraphemeRows = std::array<SNVGraphemeRow, SNV_GRAPHEME_ROWS>;

constexpr void SetPair(GraphemeRows& rows, uint8_t capital, uint8_t small, uint32_t capitalFlags, uint32_t smallFlags) {
    rows[capital] = {small, capital, {}, capitalFlags};
    rows[small] = {small, capital, {}, smallFlags};
}

constexpr GraphemeRows BuildGraphemes() {
    GraphemeRows rows{};
    for (int b = 0; b < SNV_GRAPHEME_ROWS; ++b) {
        rows[b] = {static_cast<uint8_t>(b), static_cast<uint8_t>(b), {}, 0};
    }
    for (const LetterGroup& group : kLetterGroups) {
        for (const char* c = group.capitals; *c; ++c) {
            SetPair(rows, Byte(*c), Byte(*c) + 0x20, group.capitalFlags, group.smallFlags);
        }
    }
    for (const LetterPair& pair : kLetterPairs) {
        SetPair(rows, pair.capital, pair.small, pair.capitalFlags, pair.smallFlags);
    }
    for (const PlainGroup& group : kPlainGroups) {
        for (const char* c = group.bytes; *c; ++c) rows[Byte(*c)].flags = group.flags;
    }
    return rows;
}

constexpr GraphemeRows kGraphemes = BuildGraphemes();

}  // namespace

const SNVGraphemeRow* SpanishGraphemes() { return kGraphemes.data(); }
