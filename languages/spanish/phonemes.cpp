// The phoneme tables of the five dialect groups. All share one numbering of
// 76 codes, the one the transcription writes; a dialect marks the phonemes it
// does not use with feature word 0. Each table is the castilian table with
// the rows where that dialect differs.
#include <array>
#include <span>
#include "dialects.h"
#include "tables.h"

namespace {

using PhonemeRows = std::array<FonPhonemeInfoType, SPANISH_PHONEME_CODES>;

// The two fields given as {} have no parameter: they start value-initialized, and no dialect
// change touches them.
constexpr FonPhonemeInfoType Row(const char* name, uint8_t code, uint8_t phonemeClass, uint32_t features,
                                 uint32_t ipa) {
    return {name, code, phonemeClass, {}, features, ipa, {}};
}

// Position must equal code, because WithChanges and SpanishPhonemeRow index by code and never
// search: the row at position 48 is the one with code 48. A row added, dropped or moved would
// shift the ones after it in every dialect. Rows with feature word 0, such as 22, 46 and 53, hold
// a place that another dialect can switch on.
constexpr PhonemeRows kCastilianRows = {{
    Row("", 0, 0, 0x00000000, 0xFFFFFFFF),     Row("^", 1, 0, 0x00000000, 0xFFFFFFFF),
    Row("#", 2, 0, 0x00000000, 0x34C00000),    Row("@", 3, 0, 0x00000000, 0xEEC00000),
    Row("`a", 4, 8, 0x00080821, 0x00A00000),   Row("a", 5, 7, 0x00080811, 0x00C00000),
    Row("`e", 6, 8, 0x00008421, 0x08A00000),   Row("e", 7, 7, 0x00008411, 0x08C00000),
    Row("`i", 8, 8, 0x00002421, 0x10A00000),   Row("i", 9, 7, 0x00002411, 0x10C00000),
    Row("`o", 10, 8, 0x00109021, 0x1CA00000),  Row("o", 11, 7, 0x00109011, 0x1CC00000),
    Row("`u", 12, 8, 0x00103021, 0x28A00000),  Row("u", 13, 7, 0x00103011, 0x28C00000),
    Row("i~", 14, 9, 0x00002451, 0x10B70000),  Row("u~", 15, 9, 0x00003051, 0x28B70000),
    Row("w", 16, 9, 0x81102404, 0x2CC00000),   Row("j", 17, 9, 0x81080404, 0x12C00000),
    Row("HEh", 18, 9, 0x00010851, 0x5EC00000), Row("BH", 19, 7, 0x01002404, 0xE8B50000),
    Row("Hr", 20, 0, 0x00000000, 0x98C00000),  Row("GH", 21, 3, 0x01100404, 0x88C00000),
    Row("RB", 22, 0, 0x00000000, 0x98545800),  Row("DH", 23, 7, 0x01008404, 0x3AB50000),
    Row("HDH", 24, 3, 0x40008404, 0x3A555800), Row("HBH", 25, 7, 0x40002404, 0xE8555800),
    Row("HGH", 26, 7, 0x40100404, 0x88CA0000), Row("p", 27, 1, 0x02002014, 0x1EC00000),
    Row("tt", 28, 1, 0x02010014, 0x26C00000),  Row("k", 29, 1, 0x02100014, 0x14C00000),
    Row("b", 30, 3, 0x03002014, 0x02C00000),   Row("HB", 31, 3, 0x02002014, 0x02AB0000),
    Row("dd", 32, 3, 0x03010014, 0x06C00000),  Row("Hdd", 33, 3, 0x02010014, 0x06AB0000),
    Row("g", 34, 3, 0x03100014, 0x0CC00000),   Row("HG", 35, 3, 0x02100014, 0x0CAB0000),
    Row("J", 36, 3, 0x01080014, 0x6AC00000),   Row("Ts", 37, 2, 0x02011004, 0xE2C00000),
    Row("T$", 38, 2, 0x02021004, 0xE4C00000),  Row("Dz", 39, 3, 0x03011004, 0xDCC00000),
    Row("Dg", 40, 3, 0x03021004, 0xDEC00000),  Row("f", 41, 2, 0x02004104, 0x0AC00000),
    Row("s", 42, 2, 0x00010104, 0x24C00000),   Row("z", 43, 3, 0x01010104, 0x32C00000),
    Row("$", 44, 2, 0x00020104, 0xA8C00000),   Row("x", 45, 2, 0x00100104, 0x2EC00000),
    Row("c", 46, 0, 0x00000000, 0x04AF0000),   Row("Zg", 47, 3, 0x01020104, 0xC0C00000),
    Row("Th", 48, 2, 0x02008104, 0xEAC00000),  Row("Th1", 49, 0, 0x00000000, 0xFFFFFFFF),
    Row("Th2", 50, 0, 0x00000000, 0xFFFFFFFF), Row("Th3", 51, 0, 0x00000000, 0xFFFFFFFF),
    Row("Zh", 52, 5, 0x01008104, 0xEAAC0000),  Row("h", 53, 0, 0x00000000, 0x0EC00000),
    Row("Hh", 54, 0, 0x00000000, 0x76C00000),  Row("Y", 55, 9, 0x01080104, 0xD0C00000),
    Row("m", 56, 5, 0x01002024, 0x18C00000),   Row("n", 57, 5, 0x01010024, 0x1AC00000),
    Row("M", 58, 5, 0x01004024, 0x8AC00000),   Row("N", 59, 5, 0x01100024, 0x40C00000),
    Row("Gn", 60, 5, 0x01080024, 0x8CC00000),  Row("GN", 61, 5, 0x01090024, 0x8CA60000),
    Row("l", 62, 6, 0x01010804, 0x16C00000),   Row("Gl", 63, 4, 0x01080804, 0xB8C00000),
    Row("Gl1", 64, 0, 0x00000000, 0xFFFFFFFF), Row("Gl2", 65, 0, 0x00000000, 0xFFFFFFFF),
    Row("GL", 66, 5, 0x01090804, 0xB8A60000),  Row("hr", 67, 5, 0x01010044, 0xA0C00000),
    Row("r:", 68, 5, 0x05010044, 0x22A20000),  Row("Bh", 69, 7, 0x01002404, 0xE8B50000),
    Row("Gh", 70, 7, 0x01100404, 0x88C00000),  Row("Dh", 71, 7, 0x01008104, 0x3AB50000),
    Row("t", 72, 1, 0x02010014, 0x26C00000),   Row("d", 73, 3, 0x03010014, 0x06C00000),
    Row("r", 74, 5, 0x01010044, 0xA0C00000),   Row("Hd", 75, 3, 0x02010014, 0x06AB0000),
}};

// A row in which a dialect differs from castilian; only the fields named in
// `fields` change.
enum : uint8_t { kClass = 1, kFeatures = 2, kIpa = 4 };

// Fields not named in the mask hold filler zeros that are never copied, so a zero is written only
// when its bit is set. Name and code have no place here: a dialect cannot rename or renumber a
// phoneme.
struct RowChange {
    uint8_t code;
    uint8_t fields;
    uint8_t phonemeClass;
    uint32_t features;
    uint32_t ipa;
};

// The dialect does not use the phoneme (feature word 0), class unchanged.
constexpr RowChange NoFeatures(uint8_t code) { return {code, kFeatures, 0, 0, 0}; }
// The dialect does not use the phoneme, class 0.
constexpr RowChange Unused(uint8_t code) { return {code, kClass | kFeatures, 0, 0, 0}; }
// Leaves the castilian symbol in place, since kIpa is not set. Used(22, 5, 0x00010404) turns class
// 0 and features 0 into 5 and 0x00010404, while the row keeps 0x98545800.
constexpr RowChange Used(uint8_t code, uint8_t phonemeClass, uint32_t features) {
    return {code, kClass | kFeatures, phonemeClass, features, 0};
}
// For codes whose castilian row has no symbol worth keeping: 49 goes from 0xFFFFFFFF to
// 0xEAC00000, the symbol of row 48.
constexpr RowChange Used(uint8_t code, uint8_t phonemeClass, uint32_t features, uint32_t ipa) {
    return {code, kClass | kFeatures | kIpa, phonemeClass, features, ipa};
}
// Class and features stay castilian. Ipa(67, 0x22C00000) replaces 0xA0C00000 and nothing else.
constexpr RowChange Ipa(uint8_t code, uint32_t ipa) { return {code, kIpa, 0, 0, ipa}; }
// A code the dialect's transcription never writes: it keeps its place in the
// numbering, with no class, no features and no symbol.
constexpr RowChange NeverWritten(uint8_t code) { return {code, kClass | kFeatures | kIpa, 0, 0, IPA_CODE_NONE}; }

// Works on a copy, so the castilian rows stay as they are for the other dialects. Changes are
// applied in list order; if a code came twice, the later entry would win in the fields it names.
constexpr PhonemeRows WithChanges(std::span<const RowChange> changes) {
    PhonemeRows rows = kCastilianRows;
    for (const RowChange& change : changes) {
        // The index is not checked here, but the tables below are constexpr, so a code past the
        // last row stops the build.
        FonPhonemeInfoType& row = rows[change.code];
        // The mask decides, not the value, because 0 is a real setting. NoFeatures(18) leaves
        // class 9 and clears the features; Unused(48) also takes class 2 down to 0.
        if (change.fields & kClass) row.phonemeClass = change.phonemeClass;
        if (change.fields & kFeatures) row.features = change.features;
        if (change.fields & kIpa) row.ipa = change.ipa;
    }
    return rows;
}

// Codes 53 and 54 are not listed, so they keep the castilian feature word 0 and stay unused here,
// unlike in the other changed tables.
constexpr RowChange kMexicanChanges[] = {
    NoFeatures(18), Used(22, 5, 0x00010404),
    NoFeatures(24), NoFeatures(25),
    NoFeatures(26), NoFeatures(39),
    Unused(40),     Unused(47),
    Unused(48),     Unused(52),
    Unused(55),     Unused(63),
};

// 47 must stay usable, so it is absent from this list: the letter rules write it for the Argentine
// "ll". 36 and 63, which other dialects write for "ll", are switched off.
constexpr RowChange kArgentineChanges[] = {
    NoFeatures(18),          NoFeatures(24), NoFeatures(25), NoFeatures(26), Unused(36),
    NoFeatures(39),          Unused(40),     Unused(48),     Unused(52),     Used(53, 5, 0x00800104),
    Used(54, 5, 0x01800104), Unused(55),     Unused(63),
};

// 36 and 55 are left as in castilian because the Chilean "ll" rules write both: 55 between vowels,
// 36 at the start of a word before a vowel.
constexpr RowChange kChileanChanges[] = {
    NoFeatures(18),
    Used(20, 5, 0x00010404),
    NoFeatures(24),
    NoFeatures(25),
    NoFeatures(26),
    NoFeatures(39),
    Unused(40),
    Used(46, 2, 0x00080104),
    Unused(47),
    Unused(48),
    Unused(52),
    Used(53, 5, 0x00800104),
    Used(54, 5, 0x01800104),
    Unused(63),
};

// Shared by "spanish" and "americanspanish", whose transcription never
// writes 24 to 26.
constexpr RowChange kSpanishChanges[] = {
    NoFeatures(18),
    Used(20, 9, 0x09010404),
    Used(22, 5, 0x00010404),
    NeverWritten(24),
    NeverWritten(25),
    NeverWritten(26),
    NoFeatures(39),
    Used(46, 2, 0x00080104),
    Used(49, 2, 0x02008104, 0xEAC00000),
    Used(50, 2, 0x02008104, 0xEAC00000),
    Used(51, 2, 0x02008104, 0xEAC00000),
    Used(53, 5, 0x00800104),
    Used(54, 5, 0x01800104),
    Used(64, 4, 0x01080804, 0xB8C00000),
    Used(65, 4, 0x01080804, 0xB8C00000),
    Ipa(67, 0x22C00000),
};

// Built at compile time, so no start-up order matters and the finished rows are constant.
constexpr PhonemeRows kMexicanRows = WithChanges(kMexicanChanges);
constexpr PhonemeRows kArgentineRows = WithChanges(kArgentineChanges);
constexpr PhonemeRows kChileanRows = WithChanges(kChileanChanges);
constexpr PhonemeRows kSpanishRows = WithChanges(kSpanishChanges);

// Holds a pointer to the rows, not a copy. The rows live as long as the program, so the pointer
// stays valid, and the count is the bound SpanishPhonemeRow checks.
constexpr TabellaFonemi kCastilianPhonemes = {kCastilianRows.data(), SPANISH_PHONEME_CODES};
constexpr TabellaFonemi kMexicanPhonemes = {kMexicanRows.data(), SPANISH_PHONEME_CODES};
constexpr TabellaFonemi kArgentinePhonemes = {kArgentineRows.data(), SPANISH_PHONEME_CODES};
constexpr TabellaFonemi kChileanPhonemes = {kChileanRows.data(), SPANISH_PHONEME_CODES};
constexpr TabellaFonemi kSpanishPhonemes = {kSpanishRows.data(), SPANISH_PHONEME_CODES};

// Indexed by SpanishDialect.
constexpr const TabellaFonemi* kDialectPhonemes[SPANISH_DIALECTS] = {
    &kCastilianPhonemes, &kMexicanPhonemes, &kArgentinePhonemes,
    &kChileanPhonemes,   &kSpanishPhonemes, &kSpanishPhonemes,
};

}  // namespace

// Never returns null: a number outside the enumeration, such as -1 or SPANISH_DIALECTS itself,
// gets the castilian table.
const TabellaFonemi* SpanishDialectPhonemes(int32_t dialect) {
    if (dialect < 0 || dialect >= SPANISH_DIALECTS) dialect = SPANISH_CASTILIAN;
    return kDialectPhonemes[dialect];
}

// Returns null for a missing table, missing rows or a code at or past the count; a negative number
// converted to uint32_t becomes large and fails the same test. A phoneme the dialect does not use
// still gets its row, so callers must look for feature word 0 themselves.
const FonPhonemeInfoType* SpanishPhonemeRow(const TabellaFonemi* table, uint32_t code) {
    if (table == nullptr || table->rows == nullptr || code >= table->count) return nullptr;
    return &table->rows[code];
}
