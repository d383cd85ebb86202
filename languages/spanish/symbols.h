// What LES asks of the module when it meets symbols and letter groups: the
// spoken name of a character, and whether a chunk of letters can be read as
// a word or must be spelled.
#pragma once

#include <cstdint>
#include "language_module.h"

// Write the name of the Latin-1 byte character into name (at most
// LES_SYMBOL_NAME_SIZE bytes with the terminator), empty when it has none;
// punctuation is named only when spelling is non-zero. The castilian names
// and the names of the other dialects differ in 'v' and 'w' while spelling.
SNVResult GetSymbolNameCastilian(char* name, int8_t character, uint32_t spelling);
SNVResult GetSymbolNameCommon(char* name, int8_t character, uint32_t spelling);

// Stores 1 in *pronounceable when text reads as a word, else 0; dotted plays
// no part.
SNVResult Pronunciabile(uint8_t* pronounceable, const char* text, uint32_t dotted);

namespace spanish {

enum class SymbolNames { castilian, common };

// The name of a character, "" when it has none.
const char* symbolName(uint8_t character, uint32_t spelling, SymbolNames names);

// Whether a text reads as a word; a null text does not.
bool isPronounceable(const char* text);

}  // namespace spanish
