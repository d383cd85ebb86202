// Prosodic words over the current phrase: runs of words closed by a word of
// boundary class CMP, or PAU and above; the weaker classes join the next
// word. Words of boundary class SKP are stepped over.
#pragma once

#include <cstdint>
#include "core/stage/stage_records.h"

// The next or previous word of the current phrase that is not of boundary
// class SKP, clamped to the phrase: the next of the last is the word count,
// the previous of 0 is 0.
uint32_t FonNextWord(uint32_t word, const FonSentenceType& sentence);
uint32_t FonPreviousWord(uint32_t word, const FonSentenceType& sentence);

// The first phoneme of the prosodic word that holds word (0 in the first).
uint32_t FonWordStart(const FonSentenceType& sentence, uint32_t word);
// The last phoneme of the prosodic word that holds word, its closing pause
// left out; the phrase's phoneme count when no later word closes one.
uint32_t FonWordEnd(const FonSentenceType& sentence, uint32_t word);

// Stressed vowels from the start of phoneme's prosodic word up to phoneme
// (excluded), and from phoneme to the end of its prosodic word.
uint32_t FonStressesBefore(const FonSentenceType& sentence, uint32_t phoneme, uint32_t word);
uint32_t FonStressesFrom(const FonSentenceType& sentence, uint32_t phoneme, uint32_t word);

namespace fon {

// True when word w closes a prosodic word.
bool closesProsodicWord(const FonSentenceType& sentence, uint32_t w);
// Stressed vowels among phonemes first to last, both included.
uint32_t stressedVowels(const FonSentenceType& sentence, uint32_t first, uint32_t last);
// The first phoneme of word w: one past the last of the word before it.
uint32_t firstPhonemeOfWord(const FonSentenceType& sentence, uint32_t w);

}  // namespace fon
