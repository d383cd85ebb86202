/*
 * Scores how alike two phonemes are from their feature words and tabulates the scores of a whole
 * phoneme table. CatSimilarity settles codes outside the table, equal codes and pauses first, then
 * sends the pair by class to vocalic, consonantal or syllabicPair; a pair that fits none of them
 * stays at 0. CatBuildSimilarity calls it for each ordered pair and hands over a heap matrix,
 * which CatFreeSimilarity deletes.
 */
#include "cat/similarity.h"
#include <cstdlib>
#include <new>

namespace {

bool has(FonFeatureMask word, FonFeatureMask mask) { return FonHasFeature(word, mask); }

bool isPause(uint32_t code) { return code == FON_CODE_PAUSE || code == FON_CODE_FINAL_PAUSE; }
bool isVowel(FonFeatureMask f) { return has(f, FON_FEAT_VOWEL); }
bool isConsonant(FonFeatureMask f) { return has(f, FON_FEAT_CONSONANT); }
bool isSemiConsonant(FonFeatureMask f) { return has(f, FON_FEAT_CONSONANT | FON_CONS_SEMICONSONANT); }
bool consonant(FonFeatureMask f, FonFeatureMask bits) { return has(f, FON_FEAT_CONSONANT | bits); }
bool vowel(FonFeatureMask f, FonFeatureMask bits) { return has(f, FON_FEAT_VOWEL | bits); }

// Steps down from high, so that a difference of two results is a distance. Semi-consonants without
// the vowel bit also give 0 and so count as high.
int vowelHeight(FonFeatureMask f) {
    constexpr FonFeatureMask kHeights[] = {FON_VOW_MIDHIGH_HIGH, FON_VOW_MIDHIGH,    FON_VOW_MID,
                                           FON_VOW_MIDLOW,       FON_VOW_MIDLOW_LOW, FON_VOW_LOW};
    for (int i = 0; i < 6; ++i) {
        if (vowel(f, kHeights[i])) return i + 1;
    }
    return 0;  // high, or no height given
}

bool rounded(FonFeatureMask f) { return vowel(f, FON_VOW_ROUNDED) || consonant(f, FON_CONS_BILABIAL); }
bool front(FonFeatureMask f) { return vowel(f, FON_VOW_FRONT) || consonant(f, FON_CONS_PALATAL); }
bool central(FonFeatureMask f) { return vowel(f, FON_VOW_CENTRAL); }
bool back(FonFeatureMask f) { return vowel(f, FON_VOW_BACK) || consonant(f, FON_CONS_VELAR); }

// Two stressed vowels reach at most 21 + 4 = 25 and other pairs 13 + 4 = 17, so different phonemes
// stay below CAT_SAME_PHONEME.
int vocalic(FonFeatureMask a, FonFeatureMask b) {
    int score = vowel(a, FON_VOW_STRESSED) && vowel(b, FON_VOW_STRESSED) ? 21 : 13;
    // Two unrounded sounds agree as well as two rounded ones do.
    if (rounded(a) == rounded(b)) score += 4;
    score -= std::abs(vowelHeight(a) - vowelHeight(b));
    if ((front(a) && central(b)) || (central(a) && front(b))) score -= 2;
    if ((central(a) && back(b)) || (back(a) && central(b))) score -= 2;
    if ((front(a) && back(b)) || (back(a) && front(b))) score -= 4;
    if (vowel(a, FON_VOW_NASALISED) != vowel(b, FON_VOW_NASALISED)) score -= 1;
    return score;
}

// The gaps in the indices widen some distances. The first match wins, so a consonant both bilabial
// and velar counts as 0; one without a listed place gets 13.
int place(FonFeatureMask f) {
    constexpr struct {
        FonFeatureMask bits;
        int index;
    } kPlaces[] = {{FON_CONS_BILABIAL, 0},     {FON_CONS_LABIODENTAL, 1}, {FON_CONS_DENTAL, 3},  {FON_CONS_ALVEOLAR, 4},
                   {FON_CONS_POSTALVEOLAR, 5}, {FON_CONS_RETROFLEX, 5},   {FON_CONS_PALATAL, 7}, {FON_CONS_VELAR, 9},
                   {FON_CONS_UVULAR, 10},      {FON_CONS_PHARYNGEAL, 12}};
    for (const auto& p : kPlaces) {
        if (consonant(f, p.bits)) return p.index;
    }
    return 13;
}

int manner(FonFeatureMask f) {
    if (consonant(f, FON_CONS_NASAL)) return 0;
    if (consonant(f, FON_CONS_PLOSIVE) || consonant(f, FON_CONS_AFFRICATE)) return 1;
    if (consonant(f, FON_CONS_TRILL)) return 2;
    if (consonant(f, FON_CONS_FRICATIVE)) return 3;
    if (consonant(f, FON_CONS_APPROXIMANT) || consonant(f, FON_CONS_LATERAL)) return 4;
    return 5;
}

// The fixture's s and n share place 4 but differ in manner, 3 against 0, in voicing and in
// nasality: 17 - 0 - 3 = 14. The sum can fall to 17 - 13 - 5 = -1.
int consonantal(FonFeatureMask a, FonFeatureMask b) {
    int score = 17 - std::abs(place(a) - place(b)) - std::abs(manner(a) - manner(b));
    if (consonant(a, FON_CONS_VOICED) == consonant(b, FON_CONS_VOICED)) score += 1;
    if (consonant(a, FON_CONS_NASAL) == consonant(b, FON_CONS_NASAL)) score += 3;
    return score;
}

// A mid central vowel against an alveolar syllabic approximant or lateral.
bool syllabicPair(FonFeatureMask v, FonFeatureMask c) {
    return vowel(v, FON_VOW_CENTRAL | FON_VOW_MID) && consonant(c, FON_CONS_ALVEOLAR | FON_CONS_SYLLABIC) &&
           (consonant(c, FON_CONS_APPROXIMANT) || consonant(c, FON_CONS_LATERAL));
}

}  // namespace

uint8_t CatSimilarity(uint32_t a, uint32_t b, const TabellaFonemi* phonemes) {
    if (!phonemes || a >= phonemes->count || b >= phonemes->count) return 0;
    // Any two pauses stand for each other fully, while the end code does not even match itself.
    if (a == b || (isPause(a) && isPause(b))) return a == FON_CODE_END ? 0 : CAT_SAME_PHONEME;
    const FonFeatureMask fa = phonemes->rows[a].features;
    const FonFeatureMask fb = phonemes->rows[b].features;
    int score = 0;
    // This test comes first so that a semi-consonant is compared as a vowel with vowels and its
    // own kind; against other consonants it falls through to consonantal.
    if ((isVowel(fa) || isSemiConsonant(fa)) && (isVowel(fb) || isSemiConsonant(fb))) score = vocalic(fa, fb);
    else if (isConsonant(fa) && isConsonant(fb)) score = consonantal(fa, fb);
    else if (syllabicPair(fa, fb) || syllabicPair(fb, fa)) score = 18;
    // Clamped while still an int: a score of -1 would become 255 as a uint8_t.
    return static_cast<uint8_t>(score < 0 ? 0 : score > CAT_SAME_PHONEME ? CAT_SAME_PHONEME : score);
}

SNVResult CatBuildSimilarity(void** matrix, const char* key, void* phonemes) {
    const auto* table = static_cast<const TabellaFonemi*>(phonemes);
    // A null table gives size 0, for which at() answers 0 to every pair.
    auto* built = new (std::nothrow) CatSimilarityMatrix{key, table ? table->count : 0, {}};
    if (!built) return SNV_ERR_CAT_MEMORY;
    try {
        // The size_t factor keeps the product from being computed in 32 bits.
        built->entries.resize(size_t{built->size} * built->size);
    } catch (const std::bad_alloc&) {
        delete built;
        return SNV_ERR_CAT_MEMORY;
    }
    for (uint32_t a = 0; a < built->size; ++a) {
        for (uint32_t b = 0; b < built->size; ++b) built->entries[a * built->size + b] = CatSimilarity(a, b, table);
    }
    *matrix = built;
    return SNV_OK;
}

void CatFreeSimilarity(void* matrix, void*) { delete static_cast<CatSimilarityMatrix*>(matrix); }
