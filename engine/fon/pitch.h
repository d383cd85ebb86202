// Pitch of the phonemes of a phrase: intonation templates chosen per
// stressed syllable and placed on phonemes, interpolation over the
// durations between their anchors, and the tags that override them
// (Monotonic "m", "PitchDelta", "PitchContour=" .. "EndPitchContour").
#pragma once

#include <cstdint>
#include "fon/prosody_channel.h"

// No such phoneme.
constexpr int32_t FON_NO_STRESS = -1;

// Every phrase of the sentence starts at the Baseline default with its pitch
// range at 100 percent.
void FonPhrasePitchInit(fon::ProsodyChannel& channel);

// Sets the pitch of every phoneme of the current phrase and of its end
// record. Needs the durations.
void FonComputePitch(fon::ProsodyChannel& channel);

// Places template t at phoneme position; lastAnchor is the last phoneme
// given a pitch (-1 when none yet) and moves with the anchors. Returns the
// last anchor placed, or position when none was.
int32_t FonPlaceToneTemplate(fon::ProsodyChannel& channel, const FonToneTemplate& t, int32_t& lastAnchor,
                             uint32_t position);

// Applies the "m" and "PitchDelta" tags of a phoneme.
void FonPitchTags(fon::ProsodyChannel& channel, uint32_t phoneme);

// Applies the contour that a "PitchContour=" tag of phoneme starts; returns
// the phoneme that ends it, or phoneme itself when there is none.
uint32_t FonPitchContour(fon::ProsodyChannel& channel, uint32_t phoneme);

// Phonemes strictly between first and last get first's pitch moved by the
// share of (to - from) that the durations from first on have elapsed.
void FonInterpolatePitch(FonSentenceType& sentence, uint32_t first, uint32_t last, int32_t from, int32_t to);

// Positions in the current phrase, FON_NO_STRESS when there is none: the
// first stressed vowel from k on; the nearest full unstressed vowel (neither
// stressed nor reduced) before `to` and not before `from`; the second such
// vowel going back from `to` (the only one when there is one).
int32_t FonNextStress(const FonSentenceType& sentence, uint32_t k);
int32_t FonLastUnstressed(const FonSentenceType& sentence, uint32_t from, uint32_t to);
int32_t FonSecondUnstressed(const FonSentenceType& sentence, uint32_t from, uint32_t to);

namespace fon {

// A pitch in Hz as the phoneme record holds it.
uint16_t toPitch(int64_t hz);

}  // namespace fon
