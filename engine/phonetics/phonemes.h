// A language's phoneme table as the engine reads it: the check of its rows,
// phonetic strings of names, and its printed forms. Look-ups by name and code
// are the runtime's SNVPhonemeCode and SNVPhonemeName.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "core/stage/phoneme_table.h"
#include "snv/log.h"

struct FonFeatureName {
    FonFeatureMask mask;
    const char* name;
};
inline constexpr int FON_FEATURE_NAME_COUNT = 56;
// The printable feature names: the 28 vowel features, then the 28 consonant
// features. Their order and texts are part of the printed phoneme set.
extern const FonFeatureName FonFeatureNames[FON_FEATURE_NAME_COUNT];

// The rows of a table; none for a null table or null rows.
inline std::span<const FonPhonemeInfoType> FonRows(const TabellaFonemi* table) {
    if (table == nullptr || table->rows == nullptr) return {};
    return {table->rows, table->count};
}

inline const char* FonRowName(const FonPhonemeInfoType& row) { return row.name != nullptr ? row.name : ""; }

// A row with feature word 0 from the first phoneme code on is a phoneme the
// dialect does not use: the IPA look-ups treat it as absent, as SNVPhonemeCode
// does.
inline bool FonRowInUse(const FonPhonemeInfoType& row, size_t index) {
    return row.features != 0 || index < FON_CODE_FIRST_PHONEME;
}

// Row n must carry code n and a name of at most five characters. An empty
// table passes.
SNVResult FonCheckTabellaFonemi(SNVLogContext* log, const TabellaFonemi* table);

// Reads names separated by blanks or "-" (a run longer than five characters
// is cut after the fifth, the sixth is dropped and the rest is the next
// name), each looked up with SNVPhonemeCode. With out, every code is
// stored (FON_CODE_UNKNOWN for an unknown name) followed by FON_CODE_END;
// without, the scan stops at the first unknown name. 1 when every name is
// known, else 0.
int FonParsePhoneticString(const TabellaFonemi* table, const char* text, std::vector<uint8_t>* out);
// Reports the first unknown name (or a null text) into log.
SNVResult FonCheckPhoneticString(SNVLogContext* log, const TabellaFonemi* table, const char* text);

// Appends every name followed by one blank, in code order.
void FonPrintPhonemeNames(const TabellaFonemi* table, std::string& out);
// Appends per row: name,features,feature names joined by "<BR>",IpaCode,
// the code points of its IPA text joined by "-";
void FonPrintPhonemeSet(const TabellaFonemi* table, std::string& out);
