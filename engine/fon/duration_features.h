// The vector of 33 bytes that describes a phoneme to the duration tree: the
// phoneme and its two neighbours on each side, then its place in syllable,
// word, phrase and sentence.
#pragma once

#include <array>
#include <cstdint>
#include "fon/prosody_channel.h"

constexpr int FON_DURATION_FEATURE_COUNT = 33;

namespace fon {

using DurationVector = std::array<uint8_t, FON_DURATION_FEATURE_COUNT>;

// Where the bytes of a position begin: j-2, j-1, j, j+1, j+2.
constexpr int kBeforePrevious = 0;
constexpr int kPrevious = 4;
constexpr int kCurrent = 8;
constexpr int kNext = 12;
constexpr int kAfterNext = 16;
// Offsets within a position.
constexpr int kClass = 0;
constexpr int kPlace = 1;
constexpr int kStressKind = 2;
constexpr int kVoicing = 3;

// The other bytes.
constexpr int kSyllableKind = 20;
constexpr int kPlaceInSyllable = 21;
constexpr int kSyllableLength = 22;
constexpr int kUnstressedWord = 23;
constexpr int kSyllableInWord = 24;
constexpr int kWordSyllables = 25;
constexpr int kPhraseModality = 26;
constexpr int kPhraseModality2 = 27;
constexpr int kStressesBeforeWord = 28;
constexpr int kWordStresses = 29;
constexpr int kQuestionKind = 30;
constexpr int kPhraseInSentence = 31;
constexpr int kPhrasesInSentence = 32;

// Classes of a position.
constexpr uint8_t kClassNone = 0;
constexpr uint8_t kClassLateral = 1;
constexpr uint8_t kClassTrill = 2;
constexpr uint8_t kClassNasal = 3;
constexpr uint8_t kClassPlosive = 4;
constexpr uint8_t kClassFricative = 5;
constexpr uint8_t kClassAffricate = 6;
constexpr uint8_t kClassOther = 7;
constexpr uint8_t kClassHighVowel = 8;
constexpr uint8_t kClassSemi = 9;

constexpr uint8_t kPlaceBilabial = 1;
constexpr uint8_t kPlaceLabiodental = 2;
constexpr uint8_t kPlaceAlveolar = 3;
constexpr uint8_t kPlacePalatal = 4;
constexpr uint8_t kPlaceVelar = 5;

constexpr uint8_t kStressGeminate = 2;
constexpr uint8_t kStressUnstressed = 3;
constexpr uint8_t kStressStressed = 4;
constexpr uint8_t kStressReduced = 5;

constexpr uint8_t kVoiced = 1;
constexpr uint8_t kVoiceless = 2;

// Sentence kinds of FON that the vector tells apart.
constexpr int32_t kSentenceYesNo = 7;  // IYN
constexpr int32_t kSentenceWh = 10;    // IWH

// The four bytes of a phoneme code (zeros below the first phoneme code).
std::array<uint8_t, 4> positionBytes(const TabellaFonemi* table, uint8_t code);

}  // namespace fon

// The vector of phoneme j of the current phrase, which lies in syllable
// `syllable` and word `word` of the phrase.
void FonDurationFeatures(fon::DurationVector& vector, const fon::ProsodyChannel& channel, uint32_t phoneme,
                         uint32_t syllable, uint32_t word);
