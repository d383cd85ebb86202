// A toy language for the LES tests: a Latin-1 grapheme table, an accent
// normaliser that makes every grave accent acute, and a small phoneme table.
#pragma once

#include <array>
#include <cstring>
#include <iterator>
#include "core/stage/phoneme_table.h"
#include "core/testing/latin_graphemes.h"
#include "snv/langtables.h"

namespace toy {

inline const SNVGraphemeRow* graphemes() { return enginetest::graphemes(); }

// Grave vowels become acute: in Latin-1 the acute form is the next byte.
inline SNVResult normalizzaAccento(char* word) {
    static const unsigned char kGraves[] = {0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0xF2, 0xF9};
    for (char* p = word; *p; ++p)
        if (std::memchr(kGraves, static_cast<unsigned char>(*p), sizeof kGraves)) ++*p;
    return SNV_OK;
}

inline constexpr FonPhonemeInfoType kPhonemeRows[] = {
    {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},
    {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
    {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}},
    {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}},
    {"a", 4, 7, {}, FON_FEAT_VOWEL, IPA_CODE_NONE, {}},
    {"e", 5, 7, {}, FON_FEAT_VOWEL, IPA_CODE_NONE, {}},
    {"o", 6, 7, {}, FON_FEAT_VOWEL, IPA_CODE_NONE, {}},
    {"n", 7, 1, {}, FON_FEAT_CONSONANT, IPA_CODE_NONE, {}},
    {"s", 8, 2, {}, FON_FEAT_CONSONANT, IPA_CODE_NONE, {}},
    {"tS", 9, 2, {}, FON_FEAT_CONSONANT, IPA_CODE_NONE, {}},
};

inline constexpr TabellaFonemi kPhonemes = {kPhonemeRows, std::size(kPhonemeRows)};

}  // namespace toy
