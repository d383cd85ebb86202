// The six Spanish sub-languages the module serves. A language descriptor
// chooses one with its "SubLanguage" words; the same words give the FON
// channel its dialect code, so both always agree.
#pragma once

#include <cstdint>
#include "snv/config.h"

struct SNVDescriptorType;

// The FON dialect codes; they also index the per-dialect tables.
enum SpanishDialect : int32_t {
    SPANISH_CASTILIAN = 0,
    SPANISH_MEXICAN = 1,
    SPANISH_ARGENTINE = 2,
    SPANISH_CHILEAN = 3,
    SPANISH_AMERICAN = 4,  // "americanspanish"
    SPANISH_SPANISH = 5,   // "spanish"
};
constexpr int SPANISH_DIALECTS = 6;

// A dialect code outside the dialects reads as castilian, the default.
constexpr int32_t SpanishKnownDialect(int32_t dialect) {
    return dialect >= 0 && dialect < SPANISH_DIALECTS ? dialect : SPANISH_CASTILIAN;
}

// The value of key in the descriptor, empty when it or the key is absent.
void SpanishDescriptorValue(const SNVDescriptorType* descriptor, const char* key, char value[SNV_CONFIG_VALUE_SIZE]);

// The dialect that the first "SubLanguage" token naming one selects (tokens
// are separated by runs of ',' and ';', blanks belong to them, A to Z compare
// without case); -1 when no token does.
int32_t SpanishSubLanguage(const SNVDescriptorType* descriptor);

// 1 to 3 when the whole "Idiolect" value is "idiolect1" to "idiolect3"
// (A to Z without case), else 0.
int32_t SpanishIdiolect(const SNVDescriptorType* descriptor);
