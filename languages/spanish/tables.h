// The module's constant tables: the grapheme table shared by every dialect,
// the phoneme table and the example words of each dialect. They are shared by
// every engine instance and never change.
#pragma once

#include <cstdint>
#include "language_module.h"

// 256 rows indexed by the Latin-1 byte.
const SNVGraphemeRow* SpanishGraphemes();

// Every dialect's phoneme table has one row per code of the one numbering
// that the transcription writes, so a code indexes any of them.
constexpr uint32_t SPANISH_PHONEME_CODES = 76;

// The table of a dialect code; a code outside the dialects gives the
// castilian table, the default dialect.
const TabellaFonemi* SpanishDialectPhonemes(int32_t dialect);
// The row of a code, or null when the code is beyond the table.
const FonPhonemeInfoType* SpanishPhonemeRow(const TabellaFonemi* table, uint32_t code);

// The example words of a dialect code (castilian outside the dialects).
const FonSamplesType* SpanishDialectSamples(int32_t dialect);
