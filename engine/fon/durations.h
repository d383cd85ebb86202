// Durations of the phonemes of a phrase: pauses by the boundary class of
// their word and by tags, other phonemes by the duration tree and a few
// lengthening rules; and the speed and articulation tags that travel with
// the phonemes.
#pragma once

#include <cstdint>
#include <functional>
#include "fon/duration_features.h"
#include "fon/prosody_channel.h"

// Presets of the language module that stand for no duration.
constexpr uint16_t FON_DURATION_UNSET_1 = 1000;
constexpr uint16_t FON_DURATION_UNSET_2 = 2000;

// Gives every phoneme of the current phrase its duration and the end record
// 0. Needs the syllables (FonSyllabify) and the words' last phonemes. The
// Articulation mode that the phrase started with is restored at the end.
void FonComputeDurations(fon::ProsodyChannel& channel);

// Applies the speed ("v", "speed"), pause length ("p") and articulation tags
// of phoneme j.
void FonApplyPhonemeTags(fon::ProsodyChannel& channel, uint32_t phoneme);

namespace fon {

// The pause after word w of the current phrase, in ms.
uint16_t pauseDuration(const ProsodyChannel& channel, uint32_t word, bool shortPhrase);
// The rate row whose values scale a phoneme's duration with the speed.
int speedRateRow(const DurationVector& vector);
// d x 4/3, rounded down.
uint16_t lengthened(uint16_t duration);
// The tree's duration d of phoneme j (of word `word`, with vector v) after
// the lengthening rules.
uint16_t applyLengthening(const FonSentenceType& s, const DurationVector& v, uint32_t j, uint32_t word, uint16_t d);
// Calls visit(phoneme, word, syllable) for every phoneme of the current
// phrase in order, with the word and syllable it lies in as the durations
// read them (words of class SKP passed over).
void forEachPhonemePlace(const FonSentenceType& s,
                         const std::function<void(uint32_t phoneme, uint32_t word, uint32_t syllable)>& visit);

}  // namespace fon
