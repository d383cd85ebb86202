// The engine's intonation choice for languages without their own: which
// template starts at position i of a phrase, from where its stressed vowels
// lie. Stressed vowels that do not exist are all bits set, so that they lie
// further than any other.
#include "fon/phrase_view.h"
#include "fon/pitch.h"
#include "fon/prosody_channel.h"
#include "fon/tone_templates.h"

namespace {

// Sentence kinds are plain bytes here; the two constants name the values that change a choice
// below.
constexpr uint8_t kSentenceDDE = 4;
constexpr uint8_t kSentenceYesNo = 7;

// The template number for a statement or exclamation; -1 for none.
int statementTemplate(const FonSentenceType* s, uint8_t phraseKind, uint8_t sentenceKind, uint32_t i, uint32_t e,
                      uint8_t accent, int16_t stresses) {
    const bool final = phraseKind == fon::kFinalPhraseKind;
    const bool emphatic = accent == fon::kAccentENF;
    // The order of these tests matters: the count is checked before the distances, so a phrase
    // without stresses gets template 0 at whatever position is asked.
    if (stresses <= 0) return 0;
    if (stresses == 1 && !emphatic) {
        if (i == 0) return final ? 26 : 23;
        // The subtraction is unsigned, so a position past e wraps to a huge distance and yields
        // none, as does a missing stress. With e = 10, position 7 gives -1 while 8, 9 and 10 give
        // 38 or 30.
        if (e - i >= 3) return -1;
        return final ? 38 : 30;
    }
    if (stresses == 2 && final && sentenceKind != kSentenceDDE && !emphatic && i == 0) return 33;
    if (i == 0) {
        if (accent == fon::kAccentFAL) return 35;
        if (emphatic) return 42;
        // Position 0 gets a template however far the first stress lies; a null sentence counts as
        // the first phrase and gives 28.
        return s != nullptr && s->currentPhrase != 0 ? 34 : 28;
    }
    if (e - i >= 3) return -1;
    if (final && stresses < 4) return 35;
    // Odd and even counts alternate as stresses are used up. In a phrase that is not final, 4, 3
    // and 2 give 29, 35 and 29; in a final one, 3 and 2 have already taken 35 above.
    return stresses % 2 == 1 ? 35 : 29;
}

// The template number for a question; -1 for none.
int questionTemplate(const FonSentenceType* s, uint8_t phraseKind, uint8_t sentenceKind, uint32_t i, uint32_t e,
                     uint32_t e2, int16_t stresses) {
    const bool yesNo = sentenceKind == kSentenceYesNo;
    const bool final = phraseKind == fon::kFinalPhraseKind;
    // Selects within a group of four: g is -2 or -1 in a final phrase and 0 or 1 elsewhere, the
    // higher of each pair for questions other than yes/no. So g + 4 covers 2 to 5, g + 10 covers 8
    // to 11 and g + 14 covers 12 to 15.
    const int g = (yesNo ? 0 : 1) - (final ? 2 : 0);
    const int other = yesNo ? 0 : 1;
    if (i == 0) {
        if (stresses == 1) return g + 4;
        // A missing stress is all bits set, so it also takes this branch.
        if (e > 4) return g + 10;
        return 6 + other;
    }
    // The window is narrower than for statements: just e - 1 and e start a template.
    if (e - i >= 2) return -1;
    if (stresses == 1) return g + 14;
    // Two adjacent stressed vowels look one stress further: with e = 5, e2 = 6 and e3 = 10 the
    // distance 4 gives 20 or 21. Without a third stress the distance is huge and gives 22 or 23.
    if (e2 - e == 1 && stresses > 2) {
        uint32_t e3 = s != nullptr ? static_cast<uint32_t>(FonNextStress(*s, e2 + 1)) : FON_NO_STRESS;
        return (e3 - e2 < 6 ? 20 : 22) + other;
    }
    return (e2 - e > 5 ? 18 : 16) + other;
}

// Overwrites the caller's pointer even when nothing is chosen, so no earlier choice survives. The
// number is not checked against the table's size.
void choose(const FonToneTemplate** chosen, const FonToneTemplate* table, int number) {
    if (chosen != nullptr) *chosen = number < 0 ? nullptr : &table[number];
}

}  // namespace

// The return value is SNV_OK even when no template starts here; the caller learns that from a null
// *chosen. The stress after the next one plays no part for statements.
SNVResult FonDefaultConfigTonoDic(FonSentenceType* sentence, const FonToneTemplate** chosen, uint8_t phraseKind,
                                  uint8_t sentenceKind, uint32_t position, uint32_t nextStress, uint32_t,
                                  uint8_t accentClass, int16_t stressesFrom, int16_t, const TabellaFonemi*) {
    int number = statementTemplate(sentence, phraseKind, sentenceKind, position, nextStress, accentClass, stressesFrom);
    choose(chosen, FonDefaultDicTemplates, number);
    return SNV_OK;
}

// Ignores the accent class but uses stressAfter, and reads the sentence for a third stress; a null
// sentence is treated as having none.
SNVResult FonDefaultConfigTonoInt(FonSentenceType* sentence, const FonToneTemplate** chosen, uint8_t phraseKind,
                                  uint8_t sentenceKind, uint32_t position, uint32_t nextStress, uint32_t stressAfter,
                                  uint8_t, int16_t stressesFrom, int16_t, const TabellaFonemi*) {
    int number = questionTemplate(sentence, phraseKind, sentenceKind, position, nextStress, stressAfter, stressesFrom);
    choose(chosen, FonDefaultIntTemplates, number);
    return SNV_OK;
}
