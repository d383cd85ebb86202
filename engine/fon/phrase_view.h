// Read access to the current phrase of a FON sentence, bounded by the
// sentence's record arrays, and the phoneme classes every prosody pass asks
// about.
#pragma once

#include <algorithm>
#include <cstdint>
#include "core/stage/phoneme_table.h"
#include "core/stage/stage_records.h"

namespace fon {

// Boundary classes of LES words that the prosody passes tell apart.
constexpr uint8_t kBoundaryCMP = 4;
constexpr uint8_t kBoundaryPAU = 8;
constexpr uint8_t kBoundarySOS = 10;
constexpr uint8_t kBoundaryCNT = 11;
constexpr uint8_t kBoundaryNE0 = 12;
constexpr uint8_t kBoundaryNEB = 13;
constexpr uint8_t kBoundaryNEU = 14;
constexpr uint8_t kBoundaryDDE = 16;
constexpr uint8_t kBoundaryABO = 20;
constexpr uint8_t kBoundarySKP = 22;
constexpr uint8_t kBoundaryFIN = 23;

// Accent classes.
constexpr uint8_t kAccentDEA = 3;
constexpr uint8_t kAccentENF = 4;
constexpr uint8_t kAccentFAL = 7;

constexpr uint8_t kFinalPhraseKind = 3;

constexpr FonFeatureMask kStressedVowel = FON_FEAT_VOWEL | FON_VOW_STRESSED;
constexpr FonFeatureMask kReducedVowel = FON_FEAT_VOWEL | FON_VOW_REDUCED;
constexpr FonFeatureMask kSemiConsonant = FON_FEAT_CONSONANT | FON_CONS_SEMICONSONANT;

inline const FonPhraseType* currentPhrase(const FonSentenceType& s) {
    if (s.phrases == nullptr || s.currentPhrase >= static_cast<uint32_t>(FON_SENTENCE_PHRASES)) return nullptr;
    return &s.phrases[s.currentPhrase];
}

inline FonPhraseType* currentPhrase(FonSentenceType& s) {
    return const_cast<FonPhraseType*>(currentPhrase(static_cast<const FonSentenceType&>(s)));
}

// Phonemes of the current phrase; the record at this index ends the list.
inline uint32_t phonemeCount(const FonSentenceType& s) {
    const FonPhraseType* phrase = currentPhrase(s);
    if (phrase == nullptr || s.phonemes == nullptr) return 0;
    return std::min(phrase->phonemeCount, static_cast<uint32_t>(FON_SENTENCE_PHONEMES - 1));
}

inline uint32_t wordCount(const FonSentenceType& s) {
    const FonPhraseType* phrase = currentPhrase(s);
    if (phrase == nullptr || s.words == nullptr) return 0;
    return std::min(phrase->wordCount, static_cast<uint32_t>(FON_SENTENCE_WORDS));
}

// The LES word behind word w of the current phrase, or null.
inline const LesWordType* lesWord(const FonSentenceType& s, uint32_t w) {
    const FonPhraseType* phrase = currentPhrase(s);
    if (phrase == nullptr || s.lesWords == nullptr || w >= wordCount(s)) return nullptr;
    uint32_t index = phrase->firstWord + w;
    return index < static_cast<uint32_t>(LES_SENTENCE_WORDS) ? &s.lesWords[index] : nullptr;
}

inline uint8_t boundaryOf(const FonSentenceType& s, uint32_t w) {
    const LesWordType* word = lesWord(s, w);
    return word != nullptr ? word->boundary : kBoundaryFIN;
}

// The feature word of a code; 0 for a code outside the table.
inline FonFeatureMask featuresOf(const TabellaFonemi* table, uint8_t code) {
    if (table == nullptr || table->rows == nullptr || code >= table->count) return 0;
    return table->rows[code].features;
}

inline FonFeatureMask phonemeFeatures(const FonSentenceType& s, uint32_t j) {
    return featuresOf(s.voicePhonemes, s.phonemes[j].code);
}

inline bool isPause(uint8_t code) { return code == FON_CODE_PAUSE || code == FON_CODE_FINAL_PAUSE; }

inline bool isStressedVowel(const FonSentenceType& s, uint32_t j) {
    return FonHasFeature(phonemeFeatures(s, j), kStressedVowel);
}

}  // namespace fon
