/*
 * Turns hand-written lists of IPA symbols and viseme numbers into constant tables at compile time,
 * and decides which table a language uses. A builder copies each list into fixed-width rows. For
 * the four language lists it also derives the phone id from the position, so the order of entries
 * is itself data. The exported spans only view the built arrays. Language ids are tested in two
 * ways that have to be kept in step by hand: the group tests compare whole ids, while the choice
 * of table splits an id into primary language and sublanguage.
 */
#include "phone_tables.h"
#include <algorithm>
#include <array>
#include <cstddef>

namespace sapi {
namespace {

// An entry holds no phone id, because numbered() takes it from the position.
struct Entry {
    const char16_t* ipa;
    uint16_t viseme;
};

// Copies at most 9 of the row's 10 units and writes no terminator, so the target must arrive
// zeroed; text() finds its end by the zero that remains. Longer text would be cut without an
// error. A tied pair such as t, U+0361, U+0283 takes three units.
constexpr void copyIpa(const char16_t* from, char16_t (&to)[kIpaRowUnits]) {
    for (int i = 0; i < kIpaRowUnits - 1 && from[i]; ++i) to[i] = from[i];
}

// The rows in phone-id order: row n has phone id n + 1. In the tables
// below, the comment before a line gives the phone id (the viseme table: the
// row) of its first entry. Ids 1 to 7 are the same in every table: syllable
// and word marks, falling and rising tone, silence.
template <size_t N>
constexpr std::array<SapiPhoneRow, N> numbered(const Entry (&entries)[N]) {
    // The empty braces zero each row, which gives copyIpa its terminator.
    std::array<SapiPhoneRow, N> rows{};
    for (size_t i = 0; i < N; ++i) {
        copyIpa(entries[i].ipa, rows[i].ipa);
        // Index 7 becomes id 8, for example: the glottal stop in German, the stress mark U+02C8 in
        // the other three tables.
        rows[i].phoneId = static_cast<uint16_t>(i + 1);
        rows[i].viseme = entries[i].viseme;
    }
    return rows;
}

// The same build without an id, since these rows are not phones of one language.
template <size_t N>
constexpr std::array<IpaVisemeRow, N> visemeRows(const Entry (&entries)[N]) {
    std::array<IpaVisemeRow, N> rows{};
    for (size_t i = 0; i < N; ++i) {
        copyIpa(entries[i].ipa, rows[i].ipa);
        rows[i].viseme = entries[i].viseme;
    }
    return rows;
}

// An entry inserted here raises the id of each one after it. Ids 2 to 4 share the text %, so the
// text alone does not tell them apart. Phones start at id 10, the limit IsNonPhoneId tests.
constexpr Entry kFrench[] = {
    // clang-format off
    /*   1 */ {u".", 0}, {u"%", 0}, {u"%", 0}, {u"%", 0}, {u"\u2198", 0}, {u"\u2197", 0},
    /*   7 */ {u"\u0004", 0}, {u"\u02C8", 0}, {u"\u0303", 0}, {u"\u0251", 10}, {u"a", 10}, {u"\u0254", 8},
    /*  13 */ {u"\u0259", 1}, {u"b", 21}, {u"d", 19}, {u"\u025B", 4}, {u"e", 4}, {u"f", 18},
    /*  19 */ {u"g", 20}, {u"\u0265", 7}, {u"y", 6}, {u"i", 6}, {u"k", 20}, {u"l", 14},
    /*  25 */ {u"m", 21}, {u"n", 19}, {u"\u014B", 19}, {u"\u0272", 19}, {u"\u0153", 5}, {u"\u00F8", 5},
    /*  31 */ {u"o", 3}, {u"p", 21}, {u"\u0281", 5}, {u"s", 15}, {u"\u0283", 15}, {u"t", 19},
    /*  37 */ {u"u", 7}, {u"v", 7}, {u"w", 7}, {u"y", 6}, {u"z", 15}, {u"\u0292", 15},
    // clang-format on
};

// Marks run to id 12 here, with the glottal stop at 8 between them, so German needs its own test
// in IsNonPhoneId. The first vowel, a, is id 13.
constexpr Entry kGerman[] = {
    // clang-format off
    /*   1 */ {u".", 0}, {u"%", 0}, {u"%", 0}, {u"%", 0}, {u"\u2198", 0}, {u"\u2197", 0},
    /*   7 */ {u"\u0004", 0}, {u"\u0294", 0}, {u"\u02C8", 0}, {u"\u02CC", 0}, {u"\u0303", 0}, {u"\u02D0", 0},
    /*  13 */ {u"a", 2}, {u"a\u0361\u028A", 9}, {u"\u0259", 1}, {u"a\u0361i", 2}, {u"b", 21}, {u"d", 19},
    /*  19 */ {u"t\u0361\u0283", 16}, {u"\u025B", 4}, {u"\u00F8", 4}, {u"e", 4}, {u"f", 18}, {u"g", 20},
    /*  25 */ {u"h", 12}, {u"\u026A", 6}, {u"i", 6}, {u"d\u0361\u0283", 16}, {u"k", 20}, {u"l", 14},
    /*  31 */ {u"m", 21}, {u"n", 19}, {u"\u014B", 19}, {u"\u0153", 5}, {u"\u0254", 8}, {u"o", 8},
    /*  37 */ {u"\u0254\u0361i", 10}, {u"p", 21}, {u"p\u0361f", 21}, {u"\u027B", 13}, {u"s", 15}, {u"\u0283", 15},
    /*  43 */ {u"t", 19}, {u"t\u0361s", 15}, {u"y", 7}, {u"\u028A", 7}, {u"u", 7}, {u"\u028F", 7},
    /*  49 */ {u"v", 7}, {u"x", 12}, {u"j", 6}, {u"z", 15}, {u"\u0292", 15},
    // clang-format on
};

// Ids 8 and 9 are the two stress marks, and the phones follow from id 10, a.
constexpr Entry kSpanish[] = {
    // clang-format off
    /*   1 */ {u".", 0}, {u"%", 0}, {u"%", 0}, {u"%", 0}, {u"\u2198", 0}, {u"\u2197", 0},
    /*   7 */ {u"\u0004", 0}, {u"\u02C8", 0}, {u"\u02CC", 0}, {u"a", 2}, {u"e", 4}, {u"i", 6},
    /*  13 */ {u"o", 8}, {u"u", 7}, {u"t", 19}, {u"d", 19}, {u"p", 21}, {u"b", 21},
    /*  19 */ {u"k", 20}, {u"g", 20}, {u"t\u0361\u0283", 16}, {u"j\u0361j", 6}, {u"f", 18}, {u"s", 15},
    /*  25 */ {u"x", 12}, {u"m", 21}, {u"n", 19}, {u"\u0272", 19}, {u"l", 14}, {u"\u00F8", 0},
    /*  31 */ {u"\u027E", 13}, {u"r", 13}, {u"j", 6}, {u"w", 7}, {u"\u03B8", 17},
    // clang-format on
};

// A diphthong or affricate joined by the tie U+0361 is one entry with one id and one viseme: the
// tied a and U+028A is id 14, viseme 9.
constexpr Entry kEnglish[] = {
    // clang-format off
    /*   1 */ {u".", 0}, {u"%", 0}, {u"%", 0}, {u"%", 0}, {u"\u2198", 0}, {u"\u2197", 0},
    /*   7 */ {u"\u0004", 0}, {u"\u02C8", 0}, {u"\u02CC", 0}, {u"\u0251", 2}, {u"\u00E6", 1}, {u"\u028C", 1},
    /*  13 */ {u"\u0254", 3}, {u"a\u0361\u028A", 9}, {u"\u0259", 1}, {u"a\u0361i", 11}, {u"b", 21}, {u"t\u0361\u0283", 16},
    /*  19 */ {u"d", 19}, {u"\u00F0", 17}, {u"e", 4}, {u"\u025C", 5}, {u"e\u0361\u026A", 4}, {u"f", 18},
    /*  25 */ {u"g", 20}, {u"h", 12}, {u"\u026A", 6}, {u"i", 6}, {u"d\u0361\u0292", 16}, {u"k", 20},
    /*  31 */ {u"l", 14}, {u"m", 21}, {u"n", 19}, {u"\u014B", 19}, {u"o", 8}, {u"\u0254\u0361i", 10},
    /*  37 */ {u"p", 21}, {u"r", 13}, {u"s", 15}, {u"\u0283", 16}, {u"t", 19}, {u"\u03B8", 17},
    /*  43 */ {u"\u028A", 4}, {u"u", 7}, {u"v", 18}, {u"w", 7}, {u"j", 6}, {u"z", 15},
    /*  49 */ {u"\u0292", 16},
    // clang-format on
};

// This list is independent of the language tables and can differ from them: v is viseme 7 here but
// 18 in English, a is 10 here but 2 in Spanish. Some symbols begin with another row's text, as row
// 26 does with row 25, so a match on the beginning alone is ambiguous.
constexpr Entry kVisemes[] = {
    // clang-format off
    /*   0 */ {u"\u0004", 0}, {u"p", 21}, {u"b", 21}, {u"m", 21}, {u"\u0299", 21}, {u"\u0278", 21},
    /*   6 */ {u"\u03B2", 21}, {u"\u0271", 21}, {u"f", 18}, {u"v", 7}, {u"\u028B", 7}, {u"\u03B8", 17},
    /*  12 */ {u"\u00F0", 17}, {u"t", 19}, {u"d", 19}, {u"n", 19}, {u"r", 13}, {u"\u027E", 13},
    /*  18 */ {u"s", 15}, {u"z", 15}, {u"\u026C", 14}, {u"\u026E", 14}, {u"\u0279", 13}, {u"l", 14},
    /*  24 */ {u"l\u02E0", 14}, {u"\u0283", 15}, {u"\u0283\u02B2", 15}, {u"\u0292", 15}, {u"\u0292\u02B2", 15}, {u"\u0288", 19},
    /*  30 */ {u"\u0256", 19}, {u"\u0273", 19}, {u"\u027D", 13}, {u"\u0282", 15}, {u"\u0290", 15}, {u"\u027B", 13},
    /*  36 */ {u"\u026D", 14}, {u"r\u02DE", 13}, {u"c", 16}, {u"\u025F", 6}, {u"\u0272", 19}, {u"\u00E7", 16},
    /*  42 */ {u"\u029D", 16}, {u"j", 6}, {u"\u028E", 14}, {u"w", 7}, {u"k", 20}, {u"g", 20},
    /*  48 */ {u"\u014B", 19}, {u"x", 12}, {u"\u0263", 20}, {u"\u0270", 21}, {u"\u029F", 14}, {u"q", 7},
    /*  54 */ {u"\u0262", 20}, {u"\u0274", 19}, {u"\u0280", 13}, {u"\u03C7", 6}, {u"\u0281", 5}, {u"\u0127", 12},
    /*  60 */ {u"\u0295", 12}, {u"\u0294", 12}, {u"h", 12}, {u"\u0265", 7}, {u"p\u0361f", 21}, {u"t\u0361s", 15},
    /*  66 */ {u"t\u0361\u0283", 16}, {u"d\u0361\u0292", 16}, {u"j\u0361j", 6}, {u"d\u0361z", 15}, {u"t\u0361\u0255", 15}, {u"t\u0361\u0282", 16},
    /*  72 */ {u"d\u0361\u0291", 16}, {u"i", 6}, {u"y", 6}, {u"\u0268", 6}, {u"\u0289", 7}, {u"\u026F", 7},
    /*  78 */ {u"u", 7}, {u"\u026A", 6}, {u"\u028F", 7}, {u"\u028A", 7}, {u"e", 4}, {u"\u00F8", 5},
    /*  84 */ {u"\u0258", 4}, {u"\u0275", 8}, {u"\u0264", 8}, {u"o", 3}, {u"\u0259", 1}, {u"\u0259\u02DE", 1},
    /*  90 */ {u"\u025B", 4}, {u"\u0153", 5}, {u"\u025C", 5}, {u"\u025C\u02DE", 5}, {u"\u025E", 8}, {u"\u028C", 12},
    /*  96 */ {u"\u0254", 8}, {u"\u00E6", 1}, {u"\u0250", 1}, {u"a", 10}, {u"\u0276", 8}, {u"\u0251", 10},
    /* 102 */ {u"\u0252", 3}, {u"e\u0361i", 4}, {u"a\u0361\u028A", 4}, {u"\u0254\u0361i", 8}, {u"a\u0361i", 2}, {u"i\u0361\u0259", 6},
    /* 108 */ {u"\u025B\u0361\u0259", 4}, {u"u\u0361\u0259", 7}, {u"o\u0361\u0259", 3}, {u"\u0254\u0361\u0259", 8}, {u"e\u0303", 4}, {u"a\u0303", 10},
    /* 114 */ {u"o\u0303", 3}, {u"\u0153\u0303", 5},
    // clang-format on
};

// These arrays have static storage, so a span handed out by choosePhoneTable stays valid while the
// library is loaded.
constexpr auto kFrenchRows = numbered(kFrench);
constexpr auto kGermanRows = numbered(kGerman);
constexpr auto kSpanishRows = numbered(kSpanish);
constexpr auto kEnglishRows = numbered(kEnglish);
constexpr auto kVisemeRows = visemeRows(kVisemes);
// Stops the build when an entry is added or lost, which would shift ids. Two swapped entries pass
// unnoticed.
static_assert(kFrenchRows.size() == 42 && kGermanRows.size() == 53 && kSpanishRows.size() == 35 &&
              kEnglishRows.size() == 49 && kVisemeRows.size() == 116);

// Primary languages and sublanguages of the ids that choose a table.
constexpr LanguageId kPrimarySpanish = 0x0A, kPrimaryEnglish = 0x09, kPrimaryGerman = 0x07;
constexpr LanguageId kPrimaryFrench = 0x0C, kPrimaryPortuguese = 0x16;
// For 3082 this gives 10, Spanish, and subOf gives 3.
constexpr LanguageId primaryOf(LanguageId id) { return id & 0x3FF; }
constexpr LanguageId subOf(LanguageId id) { return id >> 10; }

constexpr LanguageId kIdChineseTaiwan = 1028, kIdGerman = 1031, kIdEnglishUs = 1033;
constexpr LanguageId kIdSpanishTraditional = 1034, kIdFrench = 1036, kIdSpanishModern = 3082;
// Whole ids, so another German sublanguage such as 3079 is not in this group, although
// choosePhoneTable gives it the German table. 1028 is in the group but gets an empty table there.
constexpr LanguageId kTableLanguages[] = {kIdSpanishTraditional, kIdSpanishModern, kIdEnglishUs, kIdFrench, kIdGerman,
                                          kIdChineseTaiwan};
// choosePhoneTable answers an empty table for each of these ids; 2057, for example, is English
// with sublanguage 2.
constexpr LanguageId kIpaLanguages[] = {1027, 1032, 1040, 1046, 1053, 2057, 2058, 11274, 13322};

template <size_t N>
bool holds(const LanguageId (&ids)[N], LanguageId id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

const SapiPhoneTable kFrenchPhoneTable = kFrenchRows;
const SapiPhoneTable kGermanPhoneTable = kGermanRows;
const SapiPhoneTable kSpanishPhoneTable = kSpanishRows;
const SapiPhoneTable kEnglishPhoneTable = kEnglishRows;
const std::span<const IpaVisemeRow> IpaVisemeTable = kVisemeRows;

bool isTableLanguage(LanguageId language) { return holds(kTableLanguages, language); }
bool isIpaLanguage(LanguageId language) { return holds(kIpaLanguages, language); }

// Id 0, which no row has, also counts as a non-phone for a table language.
bool IsNonPhoneId(LanguageId language, uint16_t phoneId) {
    // German's id 8 is the glottal stop, a phone among its marks.
    if (language == kIdGerman) return phoneId <= 7 || (phoneId >= 9 && phoneId <= 12);
    // In French, id 9 (the combining tilde) is a mark and id 10 is a phone. Outside the table
    // languages the answer is false for any id.
    return isTableLanguage(language) && phoneId < 10;
}

// The result depends on the previous table only for Spanish and English sublanguages not named
// here: 4106, Spanish with sublanguage 4, keeps whatever table the caller passes in.
SapiPhoneTable choosePhoneTable(SapiPhoneTable previous, LanguageId language) {
    const LanguageId sub = subOf(language);
    switch (primaryOf(language)) {
        case kPrimarySpanish:
            // Sublanguage 3 is Spain's modern sort, the id the voices declare.
            if (sub == 1 || sub == 3) return kSpanishPhoneTable;
            if (sub == 2 || sub == 11 || sub == 13) return {};
            return previous;
        case kPrimaryEnglish:
            if (sub == 1) return kEnglishPhoneTable;
            if (sub == 2) return {};
            return previous;
        // The sublanguage is not looked at for German and French.
        case kPrimaryGerman: return kGermanPhoneTable;
        case kPrimaryFrench: return kFrenchPhoneTable;
        case kPrimaryPortuguese:
        default: return {};
    }
}

}  // namespace sapi
