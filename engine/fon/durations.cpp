/*
 * Gives each phoneme of the current phrase a length in milliseconds, while the tags met on the way
 * change the channel's speed and articulation. FonComputeDurations walks the phonemes in order: it
 * applies a phoneme's tags, keeps a length already set, and otherwise takes a pause's from its
 * word and a sound's from the duration tree, scaled by speed and then lengthened. The
 * ProsodyChannel carries speed and articulation from phoneme to phoneme, so the walk cannot be
 * reordered. Afterwards articulation is put back, but speed stays as the tags left it.
 */
#include "fon/durations.h"
#include <algorithm>
#include <functional>
#include <optional>
#include "fon/duration_tree.h"
#include "fon/phrase_view.h"
#include "fon/prosodic_words.h"
#include "fon/rate_table.h"
#include "fon/syllables.h"
#include "fon/tag_walk.h"

namespace fon {

namespace {

constexpr uint32_t kSpeedStep = 10;
constexpr uint16_t kTrillLeast = 80;

// An empty value resets the speed, a lone + or - moves it one step, and a number, with or without
// a leading =, is converted into the range's scale. Text that does not parse leaves the speed
// alone.
void applySpeed(ProsodyChannel& ch, const char* value) {
    if (*value == '\0') {
        ch.speed = ch.speedRange.defaultValue;
    } else if (value[0] == '+' && value[1] == '\0') {
        if (ch.speed < ch.speedRange.maximum) ch.speed += kSpeedStep;
    } else if (value[0] == '-' && value[1] == '\0') {
        if (ch.speed > ch.speedRange.minimum) ch.speed -= kSpeedStep;
    } else if (auto n = parseDecimal(value[0] == '=' ? value + 1 : value)) {
        ch.speed = SNVScaleToRange(&ch.speedRange, &ch.speedScale, *n);
    }
}

// The first pause tag whose value parses wins; one that does not parse leaves found empty, so a
// later tag can still fill it.
std::optional<uint32_t> pauseTag(const char* tags) {
    std::optional<uint32_t> found;
    forEachTag(tags, [&](uint32_t code, const char* value) {
        if (code == SNV_TAG_PAUSE && !found) found = parseDecimal(value);
    });
    return found;
}

// Saturates where a plain cast would wrap: 70000 becomes 65535, not 4464.
uint16_t toDuration(uint64_t ms) { return static_cast<uint16_t>(std::min<uint64_t>(ms, UINT16_MAX)); }

// The pause after a NEU word grows with the sentence's characters beyond
// the first phrase.
uint16_t neutralPause(const FonSentenceType& s) {
    uint32_t n = s.characterCount;
    // The min keeps the unsigned subtraction from wrapping when the first phrase claims more
    // characters than the sentence. A sentence of one phrase counts whole.
    if (s.phraseCount > 1 && s.phrases != nullptr) n -= std::min(n, s.phrases[0].characterCount);
    // The pieces join without a jump: 15 characters give 0 extra, 30 give 60 (a 260 ms pause), and
    // 40 give 100, the cap.
    uint32_t extra = n <= 14 ? 0 : n <= 40 ? 4 * n - 60 : 100;
    return static_cast<uint16_t>(200 + extra);
}

bool isTrill(FonFeatureMask f) { return FonHasFeature(f, FON_FEAT_CONSONANT | FON_CONS_TRILL); }

// A trill after a stressed vowel and before a consonant and a pause lasts at
// least 80 ms.
bool trillBeforePause(const FonSentenceType& s, uint32_t j, uint32_t count) {
    if (j == 0 || j + 2 >= count) return false;
    FonFeatureMask next = phonemeFeatures(s, j + 1);
    return isTrill(phonemeFeatures(s, j)) && isStressedVowel(s, j - 1) && (next & FON_FEAT_CONSONANT) &&
           !FonHasFeature(next, kSemiConsonant) && isPause(s.phonemes[j + 2].code);
}

uint16_t phonemeDuration(const ProsodyChannel& ch, uint32_t j, uint32_t syllable, uint32_t word, bool shortPhrase) {
    DurationVector v;
    FonDurationFeatures(v, ch, j, syllable, word);
    uint64_t d = FonDurationTreeLookup(v);
    const int row = speedRateRow(v);
    // Multiplying before dividing, in 64 bits, keeps the fraction: 90 ms with rates of 120 now and
    // 100 at the default speed gives 108. At the default speed the two rates cancel and the tree's
    // value stands.
    d = d * FonRateScale(row, ch.speed, shortPhrase, ch.speedRange) /
        FonRateScale(row, ch.speedRange.defaultValue, shortPhrase, ch.speedRange);
    // Lengthening comes after the speed scaling, so the 80 ms trill minimum holds at fast speeds
    // too.
    return applyLengthening(*ch.sentence, v, j, word, toDuration(d));
}

bool isUnset(uint16_t duration) { return duration == FON_DURATION_UNSET_1 || duration == FON_DURATION_UNSET_2; }

// Syllables that are not a lone pause.
uint32_t spokenSyllables(const FonSentenceType& s) {
    uint32_t spoken = 0;
    for (uint32_t k = 0; k < syllableCount(s); ++k) {
        if (FonSyllableKind(s, syllableFirst(s, k), syllableLast(s, k)) != kPauseSyllable) ++spoken;
    }
    return spoken;
}

}  // namespace

// 715827883 / 2^29 is 4/3 rounded up a hair, so multiples of 3 come out exact (3 gives 4) and 100
// gives 133. From 49152 up the result is held at 65535.
uint16_t lengthened(uint16_t duration) { return toDuration(static_cast<uint64_t>(duration) * 715827883u >> 29); }

uint16_t applyLengthening(const FonSentenceType& s, const DurationVector& v, uint32_t j, uint32_t word, uint16_t d) {
    const uint32_t count = phonemeCount(s);
    if (trillBeforePause(s, j, count) && d < kTrillLeast) return kTrillLeast;
    const uint8_t cls = v[kCurrent + kClass], place = v[kCurrent + kPlace];
    const bool voiced = v[kCurrent + kVoicing] == kVoiced;
    const bool geminate = v[kCurrent + kStressKind] == kStressGeminate;
    const bool labiodental = cls == kClassFricative && place == kPlaceLabiodental && !voiced && !geminate;
    // Each rule returns at once, so a one-phoneme word that meets both the start and the end rule
    // is lengthened once.
    if (j == FonWordStart(s, word)) {
        if (cls == kClassPlosive && place == kPlaceBilabial && voiced && !geminate) return lengthened(d);
        if (cls == kClassFricative && place == kPlacePalatal && !voiced) return lengthened(d);
        if (labiodental) return lengthened(d);
    }
    if (j == FonWordEnd(s, word) && labiodental) return lengthened(d);
    return d;
}

void forEachPhonemePlace(const FonSentenceType& s, const std::function<void(uint32_t, uint32_t, uint32_t)>& visit) {
    const uint32_t count = phonemeCount(s), words = wordCount(s);
    uint32_t word = words > 0 && boundaryOf(s, 0) == kBoundarySKP ? FonNextWord(0, s) : 0;
    uint32_t syllable = 0;
    for (uint32_t j = 0; j < count; ++j) {
        // The visit precedes the advance because lastPhoneme and syllableEnds are inclusive: the
        // phoneme at the end still belongs to that word and syllable.
        visit(j, word, syllable);
        while (word < words && s.words[word].lastPhoneme <= j) word = FonNextWord(word, s);
        if (syllable + 1 < syllableCount(s) && s.syllableEnds[syllable] <= j) ++syllable;
    }
}

uint16_t pauseDuration(const ProsodyChannel& ch, uint32_t word, bool shortPhrase) {
    const FonSentenceType& s = *ch.sentence;
    const LesWordType* les = lesWord(s, word);
    if (les != nullptr) {
        if (auto tagged = pauseTag(les->tags)) return toDuration(*tagged);
    }
    const bool spelled = ch.articulation == kArticulationWordByWord;
    auto row = [&](int r) { return FonRateScale(r, ch.speed, shortPhrase, ch.speedRange); };
    // A word without a LES record takes the FIN branch and gets no pause.
    switch (les != nullptr ? les->boundary : kBoundaryFIN) {
        case kBoundaryPAU:
        case kBoundaryNE0:
        case kBoundaryABO: return 10;  // ABO has no row of its own: as PAU
        case kBoundarySOS: return row(FON_RATE_ROW_SOS);
        case kBoundaryCNT: return spelled ? 250 : row(FON_RATE_ROW_CNT);
        case kBoundaryNEB: return 100;
        case kBoundaryNEU: return neutralPause(s);
        case kBoundaryDDE: return spelled ? 900 : row(FON_RATE_ROW_DDE);
        case kBoundaryFIN: return 0;
        default: return spelled ? 1500 : row(FON_RATE_ROW_DEFAULT_PAUSE);
    }
}

int speedRateRow(const DurationVector& v) {
    const uint8_t place = v[kCurrent + kPlace];
    // Serves both as a flag and as the row offset of voiceless sounds: a palatal affricate is row
    // 11 voiced and 14 voiceless.
    const int voiceless = v[kCurrent + kVoicing] == kVoiceless ? 3 : 0;
    switch (v[kCurrent + kClass]) {
        case kClassLateral: return place == kPlaceAlveolar ? 9 : 10;
        case kClassTrill: return 9;
        case kClassNasal: return place == kPlacePalatal ? 10 : 9;
        case kClassPlosive: return 10;
        case kClassFricative:
            if (place == kPlaceLabiodental) return voiceless ? 12 : 9;
            return 13;
        case kClassAffricate: return (place == kPlacePalatal ? 11 : 10) + voiceless;
        case kClassSemi: return 8;
        default: break;
    }
    // Vowels: stressed 1, unstressed 3, reduced 5; one more at a word's end.
    const int atEnd = v[kNext + kClass] == kClassNone ? 1 : 0;
    switch (v[kCurrent + kStressKind]) {
        case kStressStressed: return 1 + atEnd;
        case kStressUnstressed: return 3 + atEnd;
        case kStressReduced: return 5 + atEnd;
        default: return 17;
    }
}

}  // namespace fon

using namespace fon;

void FonApplyPhonemeTags(ProsodyChannel& ch, uint32_t phoneme) {
    FonPhonemeType& p = ch.sentence->phonemes[phoneme];
    forEachTag(p.tags, [&](uint32_t code, const char* value) {
        switch (code) {
            case SNV_TAG_SPEED_SHORT:
            case SNV_TAG_SPEED: applySpeed(ch, value); break;
            case SNV_TAG_PAUSE:
                if (isPause(p.code)) {
                    if (auto n = parseDecimal(value)) p.duration = toDuration(*n);
                }
                break;
            case SNV_TAG_PAUSES_PHRASE:
            case SNV_TAG_PAUSES_MARK:
            case SNV_TAG_ARTICULATION_IN: ch.articulation = kArticulationNormal; break;
            case SNV_TAG_PAUSES_WORD:
            case SNV_TAG_ARTICULATION_IM: ch.articulation = kArticulationWordByWord; break;
            case SNV_TAG_ARTICULATION_IS: ch.articulation = kArticulationSpelled; break;
            default: break;
        }
    });
}

void FonComputeDurations(ProsodyChannel& ch) {
    if (ch.sentence == nullptr || currentPhrase(*ch.sentence) == nullptr || ch.sentence->phonemes == nullptr) return;
    FonSentenceType& s = *ch.sentence;
    const uint32_t startArticulation = ch.articulation;
    const uint32_t count = phonemeCount(s);
    const bool shortPhrase = spokenSyllables(s) < FON_SHORT_PHRASE_SYLLABLES;
    forEachPhonemePlace(s, [&](uint32_t j, uint32_t word, uint32_t syllable) {
        // Tags come first so that a speed or pause tag already counts for the phoneme carrying it.
        FonApplyPhonemeTags(ch, j);
        FonPhonemeType& p = s.phonemes[j];
        if (isUnset(p.duration)) p.duration = 0;
        if (p.duration == 0) {
            p.duration = isPause(p.code) ? pauseDuration(ch, word, shortPhrase)
                                         : phonemeDuration(ch, j, syllable, word, shortPhrase);
        }
    });
    // The record after the last phoneme must exist: its tags still change the speed for what
    // follows, and its duration is then forced to 0.
    FonApplyPhonemeTags(ch, count);
    s.phonemes[count].duration = 0;
    ch.articulation = startArticulation;
}
