// The built-in duration tree.
//
// PLACEHOLDER DATA: our own tree, written in the tree's exact node format to
// give plausible Spanish durations until the measured tree replaces it. The
// measured tree has far larger subtrees; only the first six nodes of subtree
// 1 are taken from it. Replace this file as a whole: the sizes below must
// match the nodes.
#include "fon/duration_tree.h"

namespace {

using namespace fon;

constexpr FonDurationNode leaf(uint16_t ms) { return {ms, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF}; }

// Holds when the feature is below the threshold.
constexpr FonDurationNode below(uint16_t ms, int feature, uint16_t threshold, int16_t yes, int16_t no) {
    return {ms, yes, no, threshold, FON_TREE_THRESHOLD, static_cast<uint8_t>(feature)};
}

// Holds when the feature's value is not among the mask's bits (0x8000 is
// value 0, 0x4000 value 1, ...).
constexpr FonDurationNode outside(uint16_t ms, int feature, uint16_t mask, int16_t yes, int16_t no) {
    return {ms, yes, no, mask, FON_TREE_MASK, static_cast<uint8_t>(feature)};
}

constexpr int kJ = kCurrent + kClass;             // class of the phoneme
constexpr int kJStress = kCurrent + kStressKind;  // its stress kind

constexpr uint16_t kSubtreeSizes[FON_DURATION_SUBTREES] = {37, 15, 17, 9, 7, 9, 9, 9, 13};

constexpr FonDurationNode kNodes[] = {
    // 1: the last phoneme of a prosodic word, neither a stressed vowel nor a
    // geminate. Sentence end first (j+2 shows nothing), then the end of a
    // phrase or of a prosodic word inside it.
    outside(128, kAfterNext + kClass, 0x7FC0, 1, 26), outside(159, kJ, 0xB0C0, 2, 13),
    below(170, kWordStresses, 3, 3, 4), leaf(183), outside(167, kPrevious + kPlace, 0xFD00, 5, 6), leaf(144),
    below(150, kSyllableLength, 3, 7, 10),  // 6
    below(140, kJ, kClassOther, 8, 9),
    leaf(115),                                                  // consonant
    leaf(160),                                                  // vowel
    below(125, kJ, kClassOther, 11, 12),                        // 10
    leaf(100), leaf(145), below(110, kJ, kClassNasal, 14, 19),  // 13: none, taps, nasals, high vowels, semis
    below(60, kJ, kClassLateral, 15, 16),
    leaf(70),  // unknown phoneme
    below(45, kJStress, kStressGeminate, 17, 18),
    leaf(45),                                 // tap
    leaf(110),                                // trill
    below(120, kJ, kClassHighVowel, 20, 23),  // 19
    below(125, kWordStresses, 2, 21, 22),
    leaf(130),                                      // nasal
    leaf(115), below(130, kJ, kClassSemi, 24, 25),  // 23
    leaf(165),                                      // high vowel
    leaf(90),                                       // semi-consonant
    below(100, kJ, kClassOther, 27, 32),            // 26: inside the sentence
    below(85, kJ, kClassNasal, 28, 31), below(70, kJ, kClassTrill, 29, 30),
    leaf(85),                            // lateral
    leaf(40),                            // tap
    leaf(90),                            // nasal, obstruent
    below(110, kJ, kClassSemi, 33, 36),  // 32
    below(115, kSyllableKind, 1, 34, 35),
    leaf(120),  // open syllable
    leaf(110),
    leaf(70),  // semi-consonant

    // 2: voiceless consonants inside a prosodic word.
    below(75, kJ, kClassFricative, 1, 6), below(70, kJ, kClassPlosive, 2, 3), leaf(55),
    below(72, kSyllableKind, 2, 4, 5),                   // plosive
    leaf(70),                                            // in an unstressed syllable
    leaf(76), below(80, kJ, kClassAffricate, 7, 12),     // 6
    below(80, kCurrent + kPlace, kPlaceAlveolar, 8, 9),  // fricative
    leaf(82),                                            // labiodental
    below(80, kPlaceInSyllable, 2, 10, 11),
    leaf(86),                            // in the onset
    leaf(72),                            // in the coda
    below(70, kJ, kClassOther, 13, 14),  // 12
    leaf(90),                            // affricate
    leaf(45),                            // voiceless approximant

    // 3: voiced phonemes inside a prosodic word of at most one stress.
    below(55, kJ, kClassNasal, 1, 6), below(50, kJ, kClassTrill, 2, 3),
    leaf(60),                                               // lateral
    below(30, kSyllableKind, 2, 4, 5),                      // tap
    leaf(30), leaf(34), below(60, kJ, kClassOther, 7, 10),  // 6
    below(62, kJ, kClassPlosive, 8, 9),
    leaf(66),                                      // nasal
    leaf(60),                                      // voiced obstruent
    below(55, kJStress, kStressGeminate, 11, 12),  // 10
    leaf(46),                                      // approximant
    below(58, kJ, kClassSemi, 13, 16), below(60, kJStress, kStressStressed, 14, 15),
    leaf(62),  // unstressed vowel
    leaf(46),  // reduced vowel
    leaf(45),  // semi-consonant

    // 4: what the other subtrees leave: mostly unstressed vowels.
    below(60, kJStress, kStressGeminate, 1, 2),
    leaf(60),  // consonant
    below(60, kJStress, kStressStressed, 3, 6), below(62, kSyllableKind, 1, 4, 5),
    leaf(65),                                       // open syllable
    leaf(60), below(45, kUnstressedWord, 1, 7, 8),  // 6: reduced vowel
    leaf(48), leaf(42),

    // 5: voiced consonants at a bilabial, alveolar, palatal or velar place.
    below(60, kJ, kClassPlosive, 1, 2),
    leaf(66),  // nasal
    below(55, kJ, kClassOther, 3, 4),
    leaf(62),  // voiced obstruent
    below(48, kSyllableKind, 2, 5, 6),
    leaf(45),  // approximant
    leaf(50),

    // 6: before a geminate or an unstressed vowel.
    below(58, kJStress, kStressGeminate, 1, 6), below(58, kJ, kClassPlosive, 2, 3),
    leaf(64),  // nasal
    below(55, kJ, kClassOther, 4, 5),
    leaf(58),                                    // voiced obstruent
    leaf(42),                                    // approximant
    below(55, kJStress, kStressStressed, 7, 8),  // 6
    leaf(60), leaf(45),

    // 7: laterals, taps, high vowels and semi-consonants.
    below(45, kJ, kClassNasal, 1, 4), below(45, kJ, kClassTrill, 2, 3),
    leaf(58),  // lateral
    leaf(29),  // tap
    below(50, kJ, kClassSemi, 5, 8), below(50, kJStress, kStressStressed, 6, 7),
    leaf(55),  // unstressed high vowel
    leaf(40),  // reduced
    leaf(42),  // semi-consonant

    // 8: the first phoneme of a prosodic word.
    below(62, kJ, kClassOther, 1, 4), below(62, kJ, kClassNasal, 2, 3),
    leaf(60),  // lateral, tap
    leaf(66), below(58, kJ, kClassSemi, 5, 8), below(60, kUnstressedWord, 1, 6, 7), leaf(65),
    leaf(55),  // in an unstressed word
    leaf(50),  // semi-consonant

    // 9: stressed vowels and geminates.
    below(95, kJStress, kStressUnstressed, 1, 4), below(70, kJStress, kStressGeminate, 2, 3),
    leaf(60),                                    // unknown phoneme
    leaf(85),                                    // geminate
    outside(100, kNext + kClass, 0x7FC0, 5, 8),  // 4: stressed vowel
    below(155, kAfterNext + kClass, 1, 6, 7),
    leaf(165),  // at the sentence's end
    leaf(150),  // at a phrase's end
    below(95, kSyllableKind, 3, 9, 12), below(100, kWordStresses, 3, 10, 11),
    leaf(105),  // open syllable
    leaf(95),   // among many stresses
    leaf(88),   // closed syllable
};

constexpr size_t sizesTotal() {
    size_t total = 0;
    for (uint16_t size : kSubtreeSizes) total += size;
    return total;
}
static_assert(sizesTotal() == std::size(kNodes), "the subtree sizes must add up to the nodes");

}  // namespace

const FonDurationTreeType FonDurationTree = {kNodes, kSubtreeSizes};
