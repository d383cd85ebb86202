// Expressing the phonemes of one phoneme table with those of another by
// comparing their feature words: every source phoneme is scored against every
// phoneme of the target table, the best one (or a pair, for diphthongs and
// affricates) is taken, a few phonemes are added or merged afterwards, and
// consonants that match too badly are dropped. Every number here is part of
// the behaviour: the same two tables always give the same phonemes.
#pragma once

#include <cstdint>
#include <vector>
#include "core/stage/phoneme_table.h"
#include "core/stage/stage_records.h"
#include "snv/log.h"

// A target phoneme as the mapping compares it.
struct FonMapCandidate {
    const char* name;
    uint8_t code;
    uint32_t word;  // normalised feature word
};
// One candidate per row of the target table, in row order, so that a
// candidate's index is its row; index 0 (the empty row) means "none".
using FonCandidateList = std::vector<FonMapCandidate>;

namespace fon {
// Classes of a normalised feature word (its low three bits).
inline constexpr uint32_t kClassVowel = 1;
inline constexpr uint32_t kClassDiphthong = 3;
inline constexpr uint32_t kClassConsonant = 4;
inline uint32_t featureClass(uint32_t word) { return word & 0x7u; }
// A consonant that scores no better than this has no counterpart.
inline constexpr int32_t kConsonantFloor = 22;

// Set tests over the target's consonants (special ones never count): one
// that has all bits of p; one that also has exactly one place bit; one that
// has all bits of p and is not voiced.
bool setHas(const FonCandidateList& set, uint32_t p);
bool setHasPure(const FonCandidateList& set, uint32_t p);
bool setHasUnvoiced(const FonCandidateList& set, uint32_t p);

// The weights a source feature earns when the candidate has the same or a
// neighbouring frontness, height or place (the place sum halved, plus 1,
// when the candidate has more than one place).
int32_t frontnessWeight(uint32_t s, uint32_t c);
int32_t heightWeight(uint32_t s, uint32_t c);
int32_t placeWeight(uint32_t s, uint32_t c);

// A diphthong whose first target is mid central and whose second is
// high-mid back.
bool isCentralDiphthong(uint32_t s);
}  // namespace fon

// ---- feature words and candidates (phoneme_scores.cpp) ---------------------------

// A vowel keeps its word without the consonant bit, a consonant without the
// vowel and second-target bits; pauses and empty rows become 0. A row past
// the table is 0.
uint32_t FonNormaliseFeatures(const TabellaFonemi* table, uint32_t row);
// The candidates of the target table; SNV_ERR_NO_MEMORY when they find no room.
SNVResult FonMapCandidates(const TabellaFonemi* target, FonCandidateList& out);

// ---- scorers (phoneme_scores.cpp) -----------------------------------------------

// s is the source's normalised word, c the candidate's; set is the target's
// candidate list, which some rules look into.
int32_t FonScoreVowel(uint32_t s, uint32_t c, const FonCandidateList& set);
int32_t FonScoreConsonant(uint32_t s, uint32_t c, const FonCandidateList& set);
int32_t FonScoreDiphthong(uint32_t s, uint32_t c, const FonCandidateList& set);
// type 1 compares the diphthong's first target with the vowel c, type 2 its second.
int32_t FonScoreDiphthongPart(uint32_t s, uint32_t c, int type, const FonCandidateList& set);
// type 1 scores the affricate's stop part against c, type 2 its fricative part.
int32_t FonScoreAffricatePart(uint32_t s, uint32_t c, int type, const FonCandidateList& set);
int32_t FonScoreSemiVowel(uint32_t s, uint32_t c, const FonCandidateList& set);
int32_t FonScoreCentralDiphthong(uint32_t s, uint32_t c, const FonCandidateList& set);
// The vowels counted as the same frontness although their bits differ;
// second: compare the second targets of s and c.
bool FonFrontnessMatch(uint32_t s, uint32_t c, bool second, const FonCandidateList& set);
// Which target of a diphthong carries the stress: 0 none (unstressed), 1 the
// first, 2 the second.
int FonNucleus(uint32_t s);
// The candidate consonant as scored against s: when the set lacks the source
// consonant, a close one stands in for it (the first rule that applies).
uint32_t FonAdjustConsonant(uint32_t s, uint32_t c, const FonCandidateList& set);

// ---- choosing and mapping (phoneme_mapping.cpp) ---------------------------------

// Whether a candidate of score x and word candidate replaces the best so far
// (score y, word best) for a source of class sourceClass.
bool FonBetterCandidate(int32_t x, int32_t y, uint32_t sourceClass, uint32_t candidate, uint32_t best);
// Up to three candidate indexes for s into chosen, 0-ended (chosen[0] == 0:
// nothing fits); returns the score of the choice.
int32_t FonFindClosestPhoneme(uint32_t s, const FonCandidateList& set, uint32_t chosen[4]);
// After a single choice: the consonant a nasal or rhotic vowel loses, the
// vowel of a syllabic consonant. chosen keeps its first three indexes.
void FonAddPhonemes(uint32_t s, const FonCandidateList& set, uint32_t chosen[4]);
// Whether diphthong d can stand for the vowels v1 and v2 in a row.
bool FonDiphthongFits(uint32_t d, uint32_t v1, uint32_t v2);
// The merge pass over mapped units (in the set's codes, at most 1023): two
// vowels of a word in a row become a diphthong of the set, two consonants an
// affricate, and a word written with a final "r" (words: the phrase's LES
// words, null for none) gets the set's r after its last unit. False when the
// list was cut at its 1023 units.
bool FonMergePairs(std::vector<FonUnitType>& units, const FonCandidateList& set, const LesWordType* words,
                   uint32_t wordCount);

// Maps the unit list (0-ended by its end unit) from the source table's
// phonemes into the target's, in place, and stores the new count of units
// before the end unit in *count. Every unit keeps its word index; the end
// unit keeps its own. words are the phrase's LES words (wordCount of them,
// null when there are none), read for a word-final "r". A list that would
// pass fon::kMaxUnits is cut there with one report into log. Returns
// SNV_ERR_NO_MEMORY when the candidate list finds no room (the units are then
// unchanged).
SNVResult FonMapPhonemeSet(FonUnitType* units, const TabellaFonemi* source, const TabellaFonemi* target,
                           const LesWordType* words, uint32_t wordCount, uint32_t* count, SNVLogContext* log);
