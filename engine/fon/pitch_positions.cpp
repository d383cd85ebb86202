/*
 * Searches the current phrase for vowels by their stress, using the features of each phoneme's
 * code. The search for a stress runs forward; both searches for unstressed vowels run backward
 * through one counting helper.
 */
#include <algorithm>
#include "fon/phrase_view.h"
#include "fon/pitch.h"

namespace {

// A consonant matches neither vowel mask, so the vowel bit has to be tested too; a code outside
// the table has no features and fails there.
bool isFullUnstressedVowel(const FonSentenceType& s, uint32_t j) {
    FonFeatureMask f = fon::phonemeFeatures(s, j);
    return (f & FON_FEAT_VOWEL) && !FonHasFeature(f, fon::kReducedVowel) && !FonHasFeature(f, fon::kStressedVowel);
}

// The n-th full unstressed vowel going back from `to` (excluded) to `from`,
// or the last one found when there are fewer.
int32_t unstressedBackwards(const FonSentenceType& s, uint32_t from, uint32_t to, int n) {
    int32_t found = FON_NO_STRESS;
    uint32_t count = fon::phonemeCount(s);
    // Stepping down before the test leaves `to` out and takes `from` in: 2 and 6 test 5, 4, 3, 2.
    for (uint32_t j = std::min(to, count); j > from && n > 0;) {
        --j;
        if (isFullUnstressedVowel(s, j)) {
            found = static_cast<int32_t>(j);
            --n;
        }
    }
    return found;
}

}  // namespace

int32_t FonNextStress(const FonSentenceType& sentence, uint32_t k) {
    for (uint32_t j = k; j < fon::phonemeCount(sentence); ++j) {
        if (fon::isStressedVowel(sentence, j)) return static_cast<int32_t>(j);
    }
    return FON_NO_STRESS;
}

int32_t FonLastUnstressed(const FonSentenceType& sentence, uint32_t from, uint32_t to) {
    return unstressedBackwards(sentence, from, to, 1);
}

int32_t FonSecondUnstressed(const FonSentenceType& sentence, uint32_t from, uint32_t to) {
    return unstressedBackwards(sentence, from, to, 2);
}
