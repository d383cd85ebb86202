// Question contours: one record per shape of the stretch, chosen by how far
// the stressed vowels lie from where the stretch starts and from each other.
#include "intonation.h"
#include <algorithm>
#include <initializer_list>
#include "channel.h"
#include "dialects.h"
#include "tables.h"

namespace spanish {

namespace {

// The items of a contour followed by its end item.
constexpr FonToneTemplate contour(std::initializer_list<FonToneAnchor> anchors) {
    FonToneTemplate record{};
    int i = 0;
    for (const FonToneAnchor& anchor : anchors) record.items[i++] = anchor;
    record.items[i] = {FON_ANCHOR_END, 0, 0, 0};
    return record;
}

}  // namespace

// Items: anchor kind, phoneme offset, reserved, pitch in tenths of a
// semitone.
constexpr FonToneTemplate QuestionContours[kContourRecords] = {
    contour({{1, 0, 0, 0}}),
    contour({}),
    contour({{1, 0, 0, 4}, {5, -3, 0, 10}, {5, 0, 0, 124}}),
    contour({{1, 0, 0, 8}, {5, -3, 0, 8}, {5, 0, 0, 114}}),
    contour({{1, 0, 0, 70}, {9, 1, 0, 94}, {5, 0, 0, -2}}),
    contour({{1, 0, 0, 40}, {9, 1, 0, 78}, {5, 0, 0, 6}}),
    contour({{1, 0, 0, 42}, {9, 3, 0, 98}, {10, -1, 0, 34}}),
    contour({{1, 0, 0, 64}, {9, 3, 0, 110}, {10, -1, 0, 38}}),
    contour({{1, 0, 0, 24}, {9, -2, 0, 18}, {9, 2, 0, 106}, {10, -1, 0, 36}}),
    contour({{1, 0, 0, 34}, {9, -2, 0, 28}, {9, 2, 0, 100}, {10, -1, 0, 40}}),
    contour({{1, 0, 0, 46}, {9, -2, 0, 24}, {9, 1, 0, 60}, {10, -1, 0, 10}}),
    contour({{1, 0, 0, 42}, {9, -2, 0, 22}, {9, 1, 0, 68}, {10, -1, 0, 26}}),
    contour({{1, 0, 0, 16}, {5, -3, 0, 10}, {9, 0, 0, 10}, {5, 0, 0, 86}}),
    contour({{1, 0, 0, 16}, {5, -3, 0, -4}, {9, 0, 0, -4}, {5, 0, 0, 36}}),
    contour({{1, 0, 0, 16}, {9, 1, 0, 44}, {5, 0, 0, -12}}),
    contour({{1, 0, 0, 12}, {9, 1, 0, 46}, {5, 0, 0, 0}}),
    contour({{1, 0, 0, 22}, {9, 2, 0, 50}, {10, -1, 0, 16}}),
    contour({{1, 0, 0, 26}, {9, 2, 0, 54}, {10, -1, 0, 16}}),
    contour({{1, 0, 0, 22}, {9, 1, 0, 54}, {9, 3, 0, 20}, {10, -1, 0, 16}}),
    contour({{1, 0, 0, 26}, {9, 1, 0, 58}, {9, 3, 0, 26}, {10, -1, 0, 20}}),
    contour({{1, 0, 0, 92}, {9, 1, 0, 52}, {10, 1, 0, 42}, {11, -1, 0, 12}}),
    contour({{1, 0, 0, 26}, {9, 1, 0, 60}, {10, 1, 0, 54}, {11, -1, 0, 18}}),
    contour({{1, 0, 0, 20}, {9, 1, 0, 44}, {10, 1, 0, 40}, {10, 3, 0, 20}, {11, -1, 0, 20}}),
    contour({{1, 0, 0, 26}, {9, 1, 0, 52}, {10, 1, 0, 50}, {10, 3, 0, 18}, {11, -1, 0, 18}}),
};

// Records 2 and 12 with their last rise anchored at kind 7, the phrase's
// last phoneme that is no voiceless consonant, and held from there to the
// pause (kind 5), where the records end it.
constexpr FonToneTemplate HeardRiseContours[kHeardRiseRecords] = {
    contour({{1, 0, 0, 4}, {5, -3, 0, 10}, {7, 0, 0, 124}, {5, 0, 0, 124}}),
    contour({{1, 0, 0, 16}, {5, -3, 0, 10}, {9, 0, 0, 10}, {7, 0, 0, 86}, {5, 0, 0, 86}}),
};

namespace {

constexpr uint8_t kFinalPhrase = 3;
constexpr int kRiseAtStart = 2;  // the records that HeardRiseContours replace
constexpr int kRiseAfterStart = 12;

const FonToneTemplate* heardContour(int record) {
    if (record < 0) return nullptr;
    if (record == kRiseAtStart) return &HeardRiseContours[0];
    if (record == kRiseAfterStart) return &HeardRiseContours[1];
    return &QuestionContours[record];
}
// FON's kind of a sentence ended by '?' (boundary class IYN).
constexpr uint8_t kYesNoQuestion = 7;

// The phonemes of the current phrase that may be read: up to its count,
// never beyond the sentence's records.
uint32_t phrasePhonemes(const FonSentenceType* sentence) {
    if (sentence == nullptr || sentence->phonemes == nullptr || sentence->phrases == nullptr) return 0;
    if (sentence->currentPhrase >= static_cast<uint32_t>(FON_SENTENCE_PHRASES)) return 0;
    return std::min(sentence->phrases[sentence->currentPhrase].phonemeCount,
                    static_cast<uint32_t>(FON_SENTENCE_PHONEMES));
}

// A channel record that is missing reads as the default dialect.
const TabellaFonemi* dialectPhonemes(const FonSentenceType* sentence) {
    const auto* channel = static_cast<const FonSpanishChannelType*>(sentence->languageChannel);
    return SpanishDialectPhonemes(channel ? channel->dialect : SPANISH_CASTILIAN);
}

bool isStressedVowel(const TabellaFonemi* table, uint8_t code) {
    constexpr FonFeatureMask kStressedVowel = FON_FEAT_VOWEL | FON_VOW_STRESSED;
    const FonPhonemeInfoType* row = SpanishPhonemeRow(table, code);
    return row != nullptr && (row->features & kStressedVowel) == kStressedVowel;
}

// The last stressed vowel of a final stretch rises in a yes/no question;
// a question with an interrogative word (k 1) ends falling, with the
// contour of a stretch that is not final.
bool endsRising(const ContourPlace& place, int k) { return place.phraseKind == kFinalPhrase && k == 0; }

// Positions are compared unsigned: a missing stressed vowel, all bits set,
// lies further than any other.
int contourAfterStart(const FonSentenceType* sentence, const ContourPlace& place, int k) {
    const uint32_t s = place.start, e = place.stress, e2 = place.nextStress;
    if (e - s >= 2) return -1;
    if (place.stressesFrom == 1) return (endsRising(place, k) ? 12 : 14) + k;
    if (e2 - e == 1 && place.stressesFrom >= 3) {
        uint32_t e3 = stressedVowelAfter(sentence, e2);
        return (e3 - e2 < 6 ? 20 : 22) + k;
    }
    return (e2 - e < 6 ? 16 : 18) + k;
}

int contourAtStart(const ContourPlace& place, int k) {
    const bool final = place.phraseKind == kFinalPhrase;
    if (place.stressesFrom == 1) return (endsRising(place, k) ? 2 : 4) + k;
    if (place.stress < 5) return 6 + k;
    return (final ? 8 : 10) + k;
}

}  // namespace

uint32_t stressedVowelAfter(const FonSentenceType* sentence, uint32_t position) {
    uint32_t count = phrasePhonemes(sentence);
    if (position >= count) return kNoStress;
    const TabellaFonemi* table = dialectPhonemes(sentence);
    for (uint32_t i = position + 1; i < count; ++i) {
        uint8_t code = sentence->phonemes[i].code;
        if (code == 0) break;
        if (isStressedVowel(table, code)) return i;
    }
    return kNoStress;
}

int questionContour(const FonSentenceType* sentence, const ContourPlace& place) {
    const int k = place.sentenceKind == kYesNoQuestion ? 0 : 1;
    if (place.start != 0) return contourAfterStart(sentence, place, k);
    return contourAtStart(place, k);
}

}  // namespace spanish

SNVResult ConfigTonoInt(FonSentenceType* sentence, const FonToneTemplate** chosen, uint8_t phraseKind,
                        uint8_t sentenceKind, uint32_t position, uint32_t nextStress, uint32_t stressAfter, uint8_t,
                        int16_t stressesFrom, int16_t, const TabellaFonemi*) {
    if (chosen == nullptr) return SNV_OK;
    const spanish::ContourPlace place = {phraseKind, sentenceKind, position, nextStress, stressAfter, stressesFrom};
    *chosen = spanish::heardContour(spanish::questionContour(sentence, place));
    return SNV_OK;
}
