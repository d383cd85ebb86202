/*
 * Groups the words of the current phrase into prosodic words and counts the stressed vowels inside
 * them. A test of each word's boundary class decides where a group closes; the start and end
 * searches step from word to word until it holds, and the stress counts run up to the bounds they
 * return. Nothing is stored between calls, so the last phoneme of each word must be set
 * beforehand.
 */
#include "fon/prosodic_words.h"
#include <algorithm>
#include "fon/phrase_view.h"

namespace fon {

bool closesProsodicWord(const FonSentenceType& sentence, uint32_t w) {
    uint8_t boundary = boundaryOf(sentence, w);
    // SKP is numbered above PAU, so it has to be ruled out before the range test.
    if (boundary == kBoundarySKP) return false;
    return boundary == kBoundaryCMP || boundary >= kBoundaryPAU;
}

uint32_t stressedVowels(const FonSentenceType& sentence, uint32_t first, uint32_t last) {
    uint32_t count = 0;
    last = std::min(last, phonemeCount(sentence));
    // last may equal the phoneme count, which is the end record; the second test keeps that from
    // being counted.
    for (uint32_t j = first; j <= last && j < phonemeCount(sentence); ++j) {
        if (isStressedVowel(sentence, j)) ++count;
    }
    return count;
}

uint32_t firstPhonemeOfWord(const FonSentenceType& sentence, uint32_t w) {
    if (w == 0 || w > wordCount(sentence)) return 0;
    return sentence.words[w - 1].lastPhoneme + 1;
}

}  // namespace fon

using namespace fon;

uint32_t FonNextWord(uint32_t word, const FonSentenceType& sentence) {
    uint32_t count = wordCount(sentence);
    uint32_t next = word + 1;
    while (next < count && boundaryOf(sentence, next) == kBoundarySKP) ++next;
    return std::min(next, count);
}

uint32_t FonPreviousWord(uint32_t word, const FonSentenceType& sentence) {
    if (word == 0) return 0;
    uint32_t previous = std::min(word, wordCount(sentence)) - 1;
    while (previous > 0 && boundaryOf(sentence, previous) == kBoundarySKP) --previous;
    return previous;
}

uint32_t FonWordStart(const FonSentenceType& sentence, uint32_t word) {
    for (uint32_t w = word; w > 0;) {
        // Starts one word back: a boundary on word itself closes its group and says nothing about
        // where the group starts.
        w = FonPreviousWord(w, sentence);
        if (closesProsodicWord(sentence, w)) return sentence.words[w].lastPhoneme + 1;
    }
    return 0;
}

uint32_t FonWordEnd(const FonSentenceType& sentence, uint32_t word) {
    uint32_t count = wordCount(sentence);
    for (uint32_t w = word; w < count; w = FonNextWord(w, sentence)) {
        if (!closesProsodicWord(sentence, w)) continue;
        uint32_t last = std::min(sentence.words[w].lastPhoneme, phonemeCount(sentence));
        if (last > 0 && isPause(sentence.phonemes[last].code)) --last;
        return last;
    }
    return phonemeCount(sentence);
}

uint32_t FonStressesBefore(const FonSentenceType& sentence, uint32_t phoneme, uint32_t word) {
    uint32_t start = FonWordStart(sentence, word);
    return phoneme > start ? stressedVowels(sentence, start, phoneme - 1) : 0;
}

uint32_t FonStressesFrom(const FonSentenceType& sentence, uint32_t phoneme, uint32_t word) {
    uint32_t count = phonemeCount(sentence);
    if (count == 0) return 0;
    // FonWordEnd gives the phoneme count when nothing closes the word, hence the limit to the last
    // real phoneme.
    return stressedVowels(sentence, phoneme, std::min(FonWordEnd(sentence, word), count - 1));
}
