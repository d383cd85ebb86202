// The phone sets of SAPI's table languages and the visemes of IPA symbols, as
// constant data, with the language groups they serve.
//
// SAPI names a phoneme by a phone id: for a table language the number of a
// row of that language's phone table (row + 1), for an IPA language the IPA
// character itself. Mouth shapes are viseme ids 0 to 21.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sapi {

// Units of IPA text a row holds, zero-filled.
inline constexpr int kIpaRowUnits = 10;

struct SapiPhoneRow {
    char16_t ipa[kIpaRowUnits];
    uint16_t phoneId;  // the row number + 1
    uint16_t viseme;

    std::u16string_view text() const { return ipa; }
};

// The rows of one table language; empty for a language without a table.
using SapiPhoneTable = std::span<const SapiPhoneRow>;

extern const SapiPhoneTable kFrenchPhoneTable;   // 42 rows
extern const SapiPhoneTable kGermanPhoneTable;   // 53 rows
extern const SapiPhoneTable kSpanishPhoneTable;  // 35 rows
extern const SapiPhoneTable kEnglishPhoneTable;  // 49 rows

struct IpaVisemeRow {
    char16_t ipa[kIpaRowUnits];
    uint16_t viseme;

    std::u16string_view text() const { return ipa; }
};

// The viseme of each IPA symbol (116 rows); row 0 is silence, U+0004.
extern const std::span<const IpaVisemeRow> IpaVisemeTable;

// Windows language ids (primary language in the low 10 bits, sublanguage
// above).
using LanguageId = uint16_t;

// Languages whose phone ids index a phone table. Spanish of Spain is one of
// them with either sort: 1034 and the modern sort, 3082, which the voices
// declare.
bool isTableLanguage(LanguageId language);
// Languages whose phone ids are IPA characters.
bool isIpaLanguage(LanguageId language);

// True for the ids of a table language that mark (stress, syllable, tone,
// nasality, length) rather than name a phone.
bool IsNonPhoneId(LanguageId language, uint16_t phoneId);

// The table a voice of the language speaks with, given the table the
// previous voice had: Spanish of Spain (either sort), US English, German and
// French have theirs; the American Spanish, British English and Portuguese
// ids and every other language have none; the other sublanguages of Spanish
// and English keep the table they had.
SapiPhoneTable choosePhoneTable(SapiPhoneTable previous, LanguageId language);

}  // namespace sapi
