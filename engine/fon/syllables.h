// Syllables of the current phrase: their ends, the syllable of every word's
// last phoneme, and what kind of syllable a span of phonemes is.
#pragma once

#include <cstdint>
#include "core/stage/stage_records.h"

// Most syllable ends a phrase records; the entry after them holds the
// phrase's phoneme count.
constexpr uint32_t FON_MAX_SYLLABLE_ENDS = FON_SYLLABLE_ENDS - 1;

// Fills the syllable ends of the current phrase and the syllable field of
// its words. Returns the number of ends placed.
uint32_t FonSyllabify(FonSentenceType& sentence);

// 4 for a syllable that is a single pause; else 0 open unstressed, 1 closed
// unstressed, 2 open stressed, 3 closed stressed.
uint8_t FonSyllableKind(const FonSentenceType& sentence, uint32_t first, uint32_t last);

namespace fon {

constexpr uint8_t kPauseSyllable = 4;

// Syllables of the current phrase, as FonSyllabify left them: the last one
// closed by the phoneme count when no end was placed after it.
uint32_t syllableCount(const FonSentenceType& sentence);
// The syllable that holds phoneme j.
uint32_t syllableOf(const FonSentenceType& sentence, uint32_t j);
// The first and last phoneme of syllable s.
uint32_t syllableFirst(const FonSentenceType& sentence, uint32_t s);
uint32_t syllableLast(const FonSentenceType& sentence, uint32_t s);

}  // namespace fon
