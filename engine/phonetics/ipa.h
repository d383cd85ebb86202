// IPA segments packed into one 32-bit IpaCode, and back to UTF-16 text.
//
// Bits 25-31 hold the first base symbol's index; bit 24 is set when a second
// base symbol follows. The rest depends on a layout number that says how many
// modifiers (5-bit index, or a 4-bit pair index whose parity the layout
// fixes) and small symbols (4-bit index, 0 = empty) the code carries.
#pragma once

#include <cstdint>
#include "core/stage/phoneme_table.h"

// Units IpaTextToCode reads, at most.
inline constexpr int IPA_INPUT_UNITS = 7;
// Room IpaCodeToText needs: at most six symbols and the terminating zero.
inline constexpr int IPA_TEXT_UNITS = 8;
// Room IpaCodeBaseText needs: two base symbols and the terminating zero.
inline constexpr int IPA_BASE_TEXT_UNITS = 3;

inline constexpr char16_t IPA_PRIMARY_STRESS = 0x02C8;

enum class IpaSymbolKind : uint8_t { None, Base, Small, Modifier };

struct IpaSymbol {
    IpaSymbolKind kind;
    uint8_t index;  // in the table of its kind
};

// Which table a code point belongs to (base first, then small, then
// modifier). The IPA g U+0261 counts as the base symbol g: in the small
// table it sits in the slot that means "empty" and would vanish.
IpaSymbol IpaClassify(int32_t unit);

// 1 for vowels, 2 for the three r-coloured or mid-central vowels the class
// table keeps apart, 3 for every other base symbol (0 for an index out of
// range).
uint8_t IpaBaseClass(uint8_t baseIndex);

// False for IPA_CODE_NONE and for every code whose base index is out of the
// table.
bool IpaCodeHasSymbol(IpaCode code);

// Packs up to seven units (the text ends early at a zero unit). Units that
// are no IPA symbol are ignored. IPA_CODE_NONE when there are not one or two
// base symbols or the diacritics do not fit any layout.
IpaCode IpaTextToCode(const char16_t* units);

// Writes the segment as text into out (IPA_TEXT_UNITS): the primary stress
// first, then the base symbols, then the other diacritics. A code without a
// symbol gives the empty text.
void IpaCodeToText(IpaCode code, char16_t* out);

// Writes only the base symbols into out (IPA_BASE_TEXT_UNITS).
void IpaCodeBaseText(IpaCode code, char16_t* out);
