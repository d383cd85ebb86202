// Accented vowels, phoneme lookups and character-class tests.
#include <cstring>
#include "snv/textconv.h"

namespace {

struct AccentRow {
    uint8_t plain;
    uint8_t grave;
    uint8_t acute;
};

// Latin-1 codes. J counts as I, and the diaeresis gives way to the accent.
constexpr AccentRow kAccents[] = {
    {'A', 0xC0, 0xC1},  {'E', 0xC8, 0xC9}, {'I', 0xCC, 0xCD}, {'J', 0xCC, 0xCD},  {'O', 0xD2, 0xD3}, {'U', 0xD9, 0xDA},
    {0xDC, 0xD9, 0xDA}, {'Y', 0xDD, 0xDD}, {'a', 0xE0, 0xE1}, {'e', 0xE8, 0xE9},  {'i', 0xEC, 0xED}, {'j', 0xEC, 0xED},
    {0xEF, 0xED, 0xED}, {'o', 0xF2, 0xF3}, {'u', 0xF9, 0xFA}, {0xFC, 0xF9, 0xFA}, {'y', 0xFD, 0xFD},
};

// Null means that the character has no row; both accent functions then hand it back unchanged, as
// they do for letters already accented that have no row.
const AccentRow* findAccent(uint8_t character) {
    for (const AccentRow& row : kAccents) {
        if (row.plain == character) return &row;
    }
    return nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" {

SNV_API uint8_t SNVGraveAccent(uint8_t character) {
    const AccentRow* row = findAccent(character);
    return row ? row->grave : character;
}

SNV_API uint8_t SNVAcuteAccent(uint8_t character) {
    const AccentRow* row = findAccent(character);
    return row ? row->acute : character;
}

// A phoneme's code is its row index. The first row with the name decides, even if it is not in use
// and a later row repeats the name.
SNV_API uint8_t SNVPhonemeCode(const TabellaFonemi* table, const char* name) {
    if (!table || !table->rows || !name || !*name) return FON_CODE_UNKNOWN;
    // A code is one byte: rows past 255 cannot be named by one.
    const uint32_t count = table->count < 256 ? table->count : 256;
    for (uint32_t i = 0; i < count; ++i) {
        const FonPhonemeInfoType& row = table->rows[i];
        if (!row.name || std::strcmp(row.name, name) != 0) continue;
        // Rows below FON_CODE_FIRST_PHONEME are valid even with no features; from there on, zero
        // features mark a row as not in use.
        const bool inUse = row.features != 0 || i < FON_CODE_FIRST_PHONEME;
        return inUse ? static_cast<uint8_t>(i) : FON_CODE_UNKNOWN;
    }
    return FON_CODE_UNKNOWN;
}

// Gives an empty string, never null, when there is no name. Unlike SNVPhonemeCode, it also reaches
// rows past 255.
SNV_API const char* SNVPhonemeName(const TabellaFonemi* table, uint32_t code) {
    if (!table || !table->rows || code >= table->count) return "";
    const char* name = table->rows[code].name;
    return name ? name : "";
}

SNV_API int SNVHasClassChar(const void*, const char* word, const SNVGraphemeRow* table) {
    if (!word || !table) return 0;
    for (const char* p = word; *p; ++p) {
        // The table is indexed by byte value, so it needs a row for every byte the word can hold;
        // the cast keeps accented letters from giving a negative index.
        if (table[static_cast<uint8_t>(*p)].flags & SNV_GRAPHEME_ACCENTED) return 1;
    }
    return 0;
}

// Tests characters, not syntax: with "-." allowed, "1-.2" and even "--" pass. A nonzero digitsOnly
// ignores the allowed set, and empty text is no number.
SNV_API int SNVIsNumber(const char* text, const char* allowed, int digitsOnly) {
    if (!text || !*text) return 0;
    for (const char* p = text; *p; ++p) {
        const bool isAllowed = !digitsOnly && allowed && std::strchr(allowed, *p);
        if (!isDigit(*p) && !isAllowed) return 0;
    }
    return 1;
}

}  // extern "C"
