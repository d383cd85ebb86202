// The pitch walk over a phrase: at each position the language (or the
// engine's default) may choose a template, which is placed and the walk goes
// on after its last anchor; a Monotonic pitch set by a tag takes over while
// it lasts.
#include "fon/pitch.h"
#include <algorithm>
#include "fon/phrase_view.h"
#include "fon/prosodic_words.h"

namespace {

// FON sentence kinds whose templates come from ConfigTonoDic.
bool isStatementKind(int32_t kind) { return (kind >= 0 && kind <= 6) || kind == 14; }

// The accent class of the word that holds phoneme j.
uint8_t accentAt(const FonSentenceType& s, int32_t j) {
    if (j < 0) return 0;
    for (uint32_t w = 0; w < fon::wordCount(s); ++w) {
        // Words are held in phoneme order, so the first one whose last phoneme is not before j
        // holds it: with last phonemes 4 and 9, j = 5 falls in the second.
        if (s.words[w].lastPhoneme >= static_cast<uint32_t>(j)) {
            const LesWordType* les = fon::lesWord(s, w);
            return les != nullptr ? les->accent : 0;
        }
    }
    return 0;
}

// Tells the intonation procedure about position i: the next two stresses, the accent class at the
// first, and the stressed vowels from i on and before it. Needs i below the phoneme count, since
// count - 1 would wrap in an empty phrase. Null means that no template starts here.
const FonToneTemplate* chooseTemplate(fon::ProsodyChannel& ch, uint32_t i) {
    FonSentenceType& s = *ch.sentence;
    const uint32_t count = fon::phonemeCount(s);
    const int32_t e = FonNextStress(s, i);
    const int32_t e2 = e == FON_NO_STRESS ? FON_NO_STRESS : FonNextStress(s, static_cast<uint32_t>(e) + 1);
    const uint32_t from = fon::stressedVowels(s, i, count - 1);
    const uint32_t before = i > 0 ? fon::stressedVowels(s, 0, i - 1) : 0;
    SNVConfigTonoProcedure choose = isStatementKind(s.kind) ? ch.configTonoDic : ch.configTonoInt;
    if (choose == nullptr) return nullptr;
    const FonToneTemplate* chosen = nullptr;
    // A missing stress goes over as -1 cast to unsigned, the largest uint32_t. The counts stop at
    // INT16_MAX so that narrowing cannot turn them negative.
    choose(&s, &chosen, fon::currentPhrase(s)->kind, static_cast<uint8_t>(s.kind), i, static_cast<uint32_t>(e),
           static_cast<uint32_t>(e2), accentAt(s, e), static_cast<int16_t>(std::min<uint32_t>(from, INT16_MAX)),
           static_cast<int16_t>(std::min<uint32_t>(before, INT16_MAX)), s.voicePhonemes);
    return chosen;
}

}  // namespace

void FonPhrasePitchInit(fon::ProsodyChannel& ch) {
    FonSentenceType& s = *ch.sentence;
    if (s.phrases == nullptr) return;
    const uint32_t phrases = std::min(s.phraseCount, static_cast<uint32_t>(FON_SENTENCE_PHRASES));
    for (uint32_t k = 0; k < phrases; ++k) {
        s.phrases[k].startPitch = static_cast<int16_t>(std::min<uint32_t>(ch.baselineRange.defaultValue, INT16_MAX));
        s.phrases[k].reserved = 0;
        s.phrases[k].pitchPercent = 100;
    }
}

void FonComputePitch(fon::ProsodyChannel& ch) {
    if (ch.sentence == nullptr || fon::currentPhrase(*ch.sentence) == nullptr || ch.sentence->phonemes == nullptr)
        return;
    FonSentenceType& s = *ch.sentence;
    FonPhrasePitchInit(ch);
    const uint32_t count = fon::phonemeCount(s);
    int32_t lastAnchor = FON_NO_STRESS;
    for (uint32_t i = 0; i < count;) {
        FonPitchTags(ch, i);
        if (ch.monotonic != 0) {
            s.phonemes[i].pitch = fon::toPitch(ch.monotonic);
            // Phonemes passed over without a template leave a gap behind the last anchor; it is
            // filled once the monotonic pitch has set this one.
            if (lastAnchor >= 0 && static_cast<int32_t>(i) - lastAnchor > 1) {
                FonInterpolatePitch(s, static_cast<uint32_t>(lastAnchor), i, s.phonemes[lastAnchor].pitch,
                                    s.phonemes[i].pitch);
            }
            lastAnchor = static_cast<int32_t>(i++);
            continue;
        }
        const FonToneTemplate* t = chooseTemplate(ch, i);
        if (t == nullptr) {
            ++i;
            continue;
        }
        int32_t last = FonPlaceToneTemplate(ch, *t, lastAnchor, i);
        // Moves at least one phoneme ahead, so the loop ends: from i = 4, a last anchor at 9 leads
        // to 10, and a return of 4 leads to 5.
        i = std::max(static_cast<uint32_t>(std::max(last, 0)), i) + 1;
    }
    if (count > 0) FonPitchTags(ch, count - 1);
    s.phonemes[count].pitch = fon::toPitch(ch.baselineRange.defaultValue);
    // Contours come last: they take their starting pitch from the walk above and overwrite its
    // results. A return of k itself still moves on by one.
    for (uint32_t k = 0; k < count; k = FonPitchContour(ch, k) + 1) {}
}
