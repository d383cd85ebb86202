/*
 * Reduces a phoneme and its surroundings to small codes that a decision tree can test.
 * FonDurationFeatures clears the vector, rejects an index outside the phrase, then has helpers
 * write the neighbour, syllable and sentence bytes while it counts stresses itself. Bytes that no
 * step reaches stay 0, so zero also serves as "nothing here". Neighbours are shown only inside the
 * word's span; beyond it, fixed marks or zeros take their place. Nothing is kept between calls:
 * the result depends on the channel, its sentence and the indexes passed in.
 */
#include "fon/duration_features.h"
#include <algorithm>
#include "fon/phrase_view.h"
#include "fon/prosodic_words.h"
#include "fon/syllables.h"

namespace fon {

namespace {

using Position = std::array<uint8_t, 4>;

constexpr Position kNothing = {0, 0, 0, 0};
constexpr Position kWordBoundaryMark = {7, 7, 3, 1};
constexpr Position kPauseMark = {4, 1, 1, 1};

bool has(FonFeatureMask f, FonFeatureMask mask) { return FonHasFeature(f, mask) != 0; }

// The first match wins, so a phoneme with several of these features takes the earliest class.
// Vowels that are not high end in kClassOther, together with consonants of no listed manner.
uint8_t classOf(FonFeatureMask f) {
    constexpr FonFeatureMask c = FON_FEAT_CONSONANT;
    if (has(f, c | FON_CONS_LATERAL)) return kClassLateral;
    if (has(f, c | FON_CONS_TRILL)) return kClassTrill;
    if (has(f, c | FON_CONS_NASAL)) return kClassNasal;
    if (has(f, c | FON_CONS_PLOSIVE)) return kClassPlosive;
    if (has(f, c | FON_CONS_FRICATIVE)) return kClassFricative;
    if (has(f, c | FON_CONS_AFFRICATE)) return kClassAffricate;
    if (has(f, kSemiConsonant)) return kClassSemi;
    if (has(f, FON_FEAT_VOWEL | FON_VOW_HIGH)) return kClassHighVowel;
    return kClassOther;
}

// Places 1 to 5 belong to consonants and 6 to 8 mainly to vowels. Semiconsonants are kept out of
// the bilabial, palatal and velar places so that they can be grouped with the vowels.
uint8_t placeOf(FonFeatureMask f) {
    constexpr FonFeatureMask c = FON_FEAT_CONSONANT;
    bool semi = has(f, kSemiConsonant);
    bool bilabial = has(f, c | FON_CONS_BILABIAL);
    if (bilabial && !semi) return kPlaceBilabial;
    if (has(f, c | FON_CONS_LABIODENTAL)) return kPlaceLabiodental;
    if (has(f, c | FON_CONS_ALVEOLAR) || has(f, c | FON_CONS_DENTAL)) return kPlaceAlveolar;
    if ((has(f, c | FON_CONS_PALATAL) || has(f, c | FON_CONS_POSTALVEOLAR)) && !semi) return kPlacePalatal;
    if (has(f, c | FON_CONS_VELAR) && !semi) return kPlaceVelar;
    if (has(f, FON_FEAT_VOWEL | FON_VOW_LOW)) return 6;
    bool frontUnrounded = has(f, FON_FEAT_VOWEL | FON_VOW_FRONT) && !has(f, FON_FEAT_VOWEL | FON_VOW_ROUNDED);
    // A bilabial semiconsonant fails this test and gets 8, with the vowels that are neither low
    // nor front unrounded; other semiconsonants get 7.
    if (frontUnrounded || (semi && !bilabial)) return 7;
    return 8;
}

// Plain consonants get 1, which leaves 0 to mean that no phoneme is there.
uint8_t stressKindOf(FonFeatureMask f) {
    if (has(f, kStressedVowel)) return kStressStressed;
    if (has(f, kReducedVowel) || has(f, kSemiConsonant)) return kStressReduced;
    if (has(f, FON_FEAT_VOWEL | FON_VOW_UNSTRESSED)) return kStressUnstressed;
    if (has(f, FON_FEAT_CONSONANT | FON_CONS_GEMINATE)) return kStressGeminate;
    return 1;
}

// Which phoneme, or mark, each neighbour shows.
struct Neighbourhood {
    uint32_t j;
    uint32_t wordStart;
    uint32_t wordEnd;
    uint32_t count;  // phonemes of the phrase
    bool firstPhrase;
    bool lastPhrase;
};

Position phonemeAt(const FonSentenceType& s, uint32_t index, uint32_t count) {
    // The index may equal count, which reads the end record; anything further shows zeros.
    return index <= count ? positionBytes(s.voicePhonemes, s.phonemes[index].code) : kNothing;
}

void fillPositions(DurationVector& v, const FonSentenceType& s, const Neighbourhood& n) {
    const uint32_t j = n.j;
    Position p2 = kNothing, p1 = kNothing, n1 = kNothing, n2 = kNothing;
    // On the first phoneme of the span the previous one stays zero and the mark goes two places
    // back, except at the very start of the sentence. On the second phoneme p1 is real and p2
    // stays zero.
    if (j == n.wordStart) {
        if (j > 0 || !n.firstPhrase) p2 = kWordBoundaryMark;
    } else if (j > n.wordStart + 1) {
        p2 = phonemeAt(s, j - 2, n.count);
    }
    if (j != n.wordStart && j > 0) p1 = phonemeAt(s, j - 1, n.count);
    if (j != n.wordEnd) n1 = phonemeAt(s, j + 1, n.count);
    if (j == n.wordEnd) {
        // The pause mark is left out when the sentence's last phrase has exactly one phoneme after
        // this one: with count = 10, that is j = 8.
        if (!(n.lastPhrase && n.count == j + 2)) n2 = kPauseMark;
    } else if (j + 1 != n.wordEnd) {
        n2 = phonemeAt(s, j + 2, n.count);
    }
    const Position shown[] = {p2, p1, phonemeAt(s, j, n.count), n1, n2};
    for (int k = 0; k < 5; ++k) std::copy(shown[k].begin(), shown[k].end(), v.begin() + 4 * k);
}

uint8_t placeIn(uint32_t at, uint32_t first, uint32_t last) {
    // The last place is tested first, so a group of one gives 2, not 0.
    if (at == last) return 2;
    return at == first ? 0 : 1;
}

uint8_t clampByte(uint32_t value, uint32_t most = 255) { return static_cast<uint8_t>(std::min(value, most)); }

void fillSyllable(DurationVector& v, const FonSentenceType& s, uint32_t j, uint32_t syllable, uint32_t word) {
    // Keeping last at or above first stops the unsigned length from wrapping; a syllable is at
    // least 1 long.
    uint32_t first = syllableFirst(s, syllable), last = std::max(first, syllableLast(s, syllable));
    v[kSyllableKind] = FonSyllableKind(s, first, last);
    v[kPlaceInSyllable] = placeIn(j, first, last);
    v[kSyllableLength] = clampByte(last - first + 1);
    const LesWordType* les = lesWord(s, word);
    v[kUnstressedWord] = les != nullptr && les->accent == kAccentDEA ? 1 : 0;
    // Past the last word, the syllable's place in the word and the word's syllable count stay 0.
    if (word < wordCount(s)) {
        uint32_t firstSyllable = syllableOf(s, firstPhonemeOfWord(s, word));
        uint32_t lastSyllable = std::max(firstSyllable, s.words[word].syllable);
        v[kSyllableInWord] = placeIn(syllable, firstSyllable, lastSyllable);
        v[kWordSyllables] = clampByte(lastSyllable - firstSyllable + 1, 8);
    }
}

void fillSentence(DurationVector& v, const ProsodyChannel& ch) {
    const FonSentenceType& s = *ch.sentence;
    uint8_t question = s.kind == kSentenceWh ? 0 : s.kind == kSentenceYesNo ? 1 : 4;
    // The first phrase of a question has the modality of a statement; its question byte still
    // tells. In a yes/no question of two phrases, modality is 2 then 1, while the question byte is
    // 1 in both.
    uint8_t modality = question == 4 || s.currentPhrase == 0 ? 2 : question;
    v[kPhraseModality] = v[kPhraseModality2] = modality;
    v[kQuestionKind] = question;
    bool last = s.currentPhrase + 1 >= s.phraseCount;
    v[kPhraseInSentence] = last ? 2 : s.currentPhrase == 0 ? 0 : 1;
    v[kPhrasesInSentence] = clampByte(s.phraseCount);
    // This must follow the general assignments, since it overrides them. Its values equal those of
    // the last phrase of a two-phrase IWH sentence: 0 for modality and question, 2 for place and
    // phrase count.
    bool plain = ch.articulation == 2 || ch.articulation == kArticulationWordByWord || s.wordCount == 1;
    if (plain) {
        v[kPhraseModality] = v[kPhraseModality2] = v[kQuestionKind] = 0;
        v[kPhraseInSentence] = v[kPhrasesInSentence] = 2;
    }
}

}  // namespace

// Codes below the first phoneme give zeros, but a code outside the table, or a null table, gives
// the word-boundary mark. Vowels count as voiced whatever their other bits.
std::array<uint8_t, 4> positionBytes(const TabellaFonemi* table, uint8_t code) {
    if (code < FON_CODE_FIRST_PHONEME) return kNothing;
    if (table == nullptr || code >= table->count) return kWordBoundaryMark;
    FonFeatureMask f = featuresOf(table, code);
    uint8_t voicing = (f & FON_FEAT_VOWEL) || has(f, FON_FEAT_CONSONANT | FON_CONS_VOICED) ? kVoiced : kVoiceless;
    return {classOf(f), placeOf(f), stressKindOf(f), voicing};
}

}  // namespace fon

using namespace fon;

void FonDurationFeatures(DurationVector& v, const ProsodyChannel& channel, uint32_t j, uint32_t syllable,
                         uint32_t word) {
    v.fill(0);
    if (channel.sentence == nullptr) return;
    const FonSentenceType& s = *channel.sentence;
    const uint32_t count = phonemeCount(s);
    // The vector is already cleared, so a bad index yields all zeros.
    if (j >= count) return;
    const uint32_t start = FonWordStart(s, word), end = FonWordEnd(s, word);
    const Neighbourhood n = {j, start, end, count, s.currentPhrase == 0, s.currentPhrase + 1 >= s.phraseCount};
    fillPositions(v, s, n);
    fillSyllable(v, s, j, syllable, word);
    // The value 3 is reserved for a word that closes a prosodic word, which is why the count below
    // is capped at 2.
    if (closesProsodicWord(s, word)) {
        v[kStressesBeforeWord] = 3;
    } else {
        uint32_t wordFirst = firstPhonemeOfWord(s, word);
        // The span can begin before the word itself, and those earlier phonemes are counted here.
        // The comparison also keeps wordFirst - 1 from wrapping at 0.
        uint32_t before = wordFirst > start ? stressedVowels(s, start, wordFirst - 1) : 0;
        v[kStressesBeforeWord] = static_cast<uint8_t>(std::min(before, 2u));
    }
    // The end is held to the last phoneme; count is above 0 here because j is below it.
    v[kWordStresses] = static_cast<uint8_t>(std::min(stressedVowels(s, start, std::min(end, count - 1)), 255u));
    fillSentence(v, channel);
}
