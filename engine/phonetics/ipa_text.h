// IPA text, as the engine's 8-bit text carries it, turned into the phoneme
// names of a table.
#pragma once

#include <string>
#include "core/stage/phoneme_table.h"

// Symbols beyond ASCII come as character references: "&#x283;", "&#643;",
// "&#o1203;" and "&#b1010000011;" are all U+0283. Blanks are dropped. The
// result is the names of the matched phonemes joined by "-".
std::string FonIpaTextToPhonemes(const char* ipaText, const TabellaFonemi* table);
