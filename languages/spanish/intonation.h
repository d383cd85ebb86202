// The module's own intonation contours for question phrases, and the choice
// among them from the positions of the phrase's stressed vowels.
#pragma once

#include <cstdint>
#include "language_module.h"

// Stores in *chosen the contour for the stretch of the current phrase that
// starts at phoneme position, or null when the stretch gets none; a null
// chosen stores nothing. The accent class, the count of stressed vowels
// before position and the voice's phoneme table play no part. Returns 0.
SNVResult ConfigTonoInt(FonSentenceType* sentence, const FonToneTemplate** chosen, uint8_t phraseKind,
                        uint8_t sentenceKind, uint32_t position, uint32_t nextStress, uint32_t stressAfter,
                        uint8_t accentClass, int16_t stressesFrom, int16_t stressesBefore,
                        const TabellaFonemi* voicePhonemes);

namespace spanish {

// A stressed vowel that does not exist.
constexpr uint32_t kNoStress = 0xFFFFFFFFu;

// Records 0 and 1 are never chosen; of the others, even records serve a
// sentence ended by '?', odd ones the other question kinds.
constexpr int kContourRecords = 24;
extern const FonToneTemplate QuestionContours[kContourRecords];

// What a yes/no question ends with in place of records 2 and 12, whose
// last rise is anchored on the pause after the phrase, where it is not
// heard: the same rise, anchored on the phrase's last voiced phoneme.
constexpr int kHeardRiseRecords = 2;
extern const FonToneTemplate HeardRiseContours[kHeardRiseRecords];

// Where a contour is asked for: positions are phoneme indexes in the
// current phrase, kNoStress where a stressed vowel is missing.
struct ContourPlace {
    uint8_t phraseKind;
    uint8_t sentenceKind;
    uint32_t start;        // s
    uint32_t stress;       // e: the first stressed vowel at or after s
    uint32_t nextStress;   // e2: the one after e
    int16_t stressesFrom;  // n: stressed vowels from s to the phrase's end
};

// The record for the place, or -1 for none; sentence is where the stressed
// vowel after e2 is looked for when the choice needs it.
int questionContour(const FonSentenceType* sentence, const ContourPlace& place);

// The first stressed vowel of the current phrase after position, by the
// phoneme table of the sentence's dialect; kNoStress when there is none.
uint32_t stressedVowelAfter(const FonSentenceType* sentence, uint32_t position);

}  // namespace spanish
