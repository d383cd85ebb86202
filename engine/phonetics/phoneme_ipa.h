// Phonemes of a table found by their IPA codes, and their IPA texts.
#pragma once

#include <cstdint>
#include "core/stage/phoneme_table.h"

// The row's IpaCode, or IPA_CODE_NONE when the code is not below the row
// count.
IpaCode FonPhonemeIpaCode(const TabellaFonemi* table, uint8_t code);
// Writes the row's IPA text (IPA_TEXT_UNITS), empty when it has none.
void FonPhonemeIpaText(const TabellaFonemi* table, uint8_t code, char16_t* out);

// The first row in use that carries exactly this code, or null.
const FonPhonemeInfoType* FonIpaRow(const TabellaFonemi* table, IpaCode code);

// The first row in use with this code that is not special; when only
// special rows have it, the last of them; "" when none (or the code has no
// symbol).
const char* FonIpaPhonemeName(const TabellaFonemi* table, IpaCode code);

// The row with this code, else the row whose IPA text starts with the same
// base symbol and agrees with the code's text in most places (a shared
// primary stress counts for ten places); the first such row wins. "" when no
// row starts with that base symbol.
const char* FonIpaNearestPhonemeName(const TabellaFonemi* table, IpaCode code);
