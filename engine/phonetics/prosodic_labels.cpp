/*
 * Labels one phrase by its edges and its stress. Leading pauses are set aside, then a closing
 * pause, and stressOf finds the phoneme that splits the rest. The first and last phonemes and
 * those after the stress are rewritten; those between the first and the stress, and a stress
 * inside the phrase, keep the label handed in. Since labels is both input and output, a word-end
 * mark must be read before its byte is overwritten.
 */
#include "phonetics/prosodic_labels.h"
#include "core/text/labels.h"

namespace {

// A null table or a code past its rows counts as unstressed, so stressOf then falls back to the
// first phoneme.
bool isStressedVowel(const TabellaFonemi* table, uint8_t code) {
    return table && code < table->count && FonHasFeature(table->rows[code].features, FON_FEAT_VOWEL | FON_VOW_STRESSED);
}

bool isSemiConsonant(const TabellaFonemi* table, uint8_t code) {
    return table && code < table->count &&
           FonHasFeature(table->rows[code].features, FON_FEAT_CONSONANT | FON_CONS_SEMICONSONANT);
}

// The stressed phoneme of codes[first..last]: the last stressed vowel, moved
// onto a semi-consonant before it; without a stressed vowel the first.
uint32_t stressOf(const uint8_t* codes, uint32_t first, uint32_t last, const TabellaFonemi* table) {
    uint32_t s = first;
    for (uint32_t i = first; i <= last; ++i) {
        if (isStressedVowel(table, codes[i])) s = i;
    }
    // For p, w, `a the stress moves from index 2 to index 1. The s > first test keeps codes[s - 1]
    // inside the phrase.
    if (s > first && isSemiConsonant(table, codes[s - 1])) --s;
    return s;
}

}  // namespace

SNVResult FonDefaultCalcProsLab(const uint8_t* codes, uint8_t* labels, char modality,
                                const TabellaFonemi* voicePhonemes) {
    uint32_t first = 0;
    for (; codes[first] == FON_CODE_UNKNOWN || codes[first] == FON_CODE_PAUSE; ++first) labels[first] = FON_LABEL_NONE;
    uint32_t end = first;
    while (codes[end] != FON_CODE_END) ++end;
    if (end == first) return SNV_OK;

    const bool question = modality == 'I';
    // A list that ends without a pause is not final either.
    const bool notFinal = codes[end - 1] != FON_CODE_FINAL_PAUSE || question;
    uint32_t last = end - 1;
    if (codes[last] == FON_CODE_PAUSE || codes[last] == FON_CODE_FINAL_PAUSE) {
        labels[last] = codes[last] == FON_CODE_PAUSE || question ? FON_LABEL_U : FON_LABEL_W;
        // A lone pause leaves nothing more to label.
        if (last == first) return SNV_OK;
        --last;
    }
    if (last == first) {
        labels[first] = notFinal ? FON_LABEL_V : FON_LABEL_Z;
        return SNV_OK;
    }
    const uint32_t s = stressOf(codes, first, last, voicePhonemes);
    labels[last] = notFinal ? FON_LABEL_U : FON_LABEL_W;
    // The test comes before the decrement, so i runs from last - 1 down to s + 1: last = 4 and s =
    // 2 label only index 3, and s = last labels nothing here.
    for (uint32_t i = last; i-- > s + 1;) {
        const bool wordEnd = labels[i] == FON_LABEL_Y;
        labels[i] = notFinal ? (wordEnd ? FON_LABEL_A : FON_LABEL_S) : (wordEnd ? FON_LABEL_B : FON_LABEL_C);
    }
    if (s > first) labels[first] = labels[first] == FON_LABEL_Y ? FON_LABEL_E : FON_LABEL_F;
    else labels[first] = notFinal ? FON_LABEL_M : FON_LABEL_N;
    return SNV_OK;
}
