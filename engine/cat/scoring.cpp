/*
 * Turns one candidate occurrence into the integers that selection compares. contextScore walks
 * outward from the candidate on both sides and adds up phoneme similarity and label affinity;
 * continuationMultiplier scales that for units that go on matching to the right; joinScore rewards
 * pitch and duration that fit the previous choice. The phrase is read through SelectionTarget,
 * whose accessors absorb positions outside it, and the unit through Candidate. No state is kept
 * between calls.
 */
#include "cat/scoring.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include "core/text/labels.h"

namespace cat {

namespace {

// Weights of the context walks, by step; 1 beyond the list.
constexpr int64_t kRightOfRightHalf[] = {10, 6, 3};
constexpr int64_t kRightOfLeftHalf[] = {6, 3};
constexpr int64_t kLeftOfRightHalf[] = {6, 3};
constexpr int64_t kLeftOfLeftHalf[] = {10, 4, 2};

// The bound comes from the array itself, so a list can grow without other changes;
// kRightOfLeftHalf gives 6, 3, 1 for steps 0, 1, 2.
template <size_t N>
int64_t weightAt(const int64_t (&weights)[N], uint32_t step) {
    return step < N ? weights[step] : 1;
}

// A weight class below this marks a phoneme worth continuing through.
constexpr uint8_t kLightClass = 7;

bool consonantHas(FonFeatureMask f, FonFeatureMask bits) { return FonHasFeature(f, FON_FEAT_CONSONANT | bits); }

// The first hit decides, so a consonant with both the trill and the fricative bit is class 1.
// Those that match nothing share class 5 and compare as equal in interchangeable.
int mannerClass(FonFeatureMask f) {
    if (consonantHas(f, FON_CONS_NASAL)) return 0;
    if (consonantHas(f, FON_CONS_TRILL)) return 1;
    if (consonantHas(f, FON_CONS_LATERAL)) return 2;
    if (consonantHas(f, FON_CONS_FRICATIVE)) return 3;
    if (consonantHas(f, FON_CONS_APPROXIMANT)) return 4;
    return 5;
}

// steps counts the phonemes compared, including the differing one that ended the walk;
// contextScore and wholePhraseScore rely on that.
struct Walk {
    int64_t similarity = 0;
    int64_t label = 0;
    uint32_t steps = 0;
};

// From the candidate rightwards against the phonemes after the target.
Walk walkRight(const SelectionTarget& target, const Candidate& c) {
    Walk w;
    const uint32_t n = c.record().phonemeCount;
    for (uint32_t i = c.position + 1; i < n; ++i, ++w.steps) {
        const int64_t weight = c.right() ? weightAt(kRightOfRightHalf, w.steps) : weightAt(kRightOfLeftHalf, w.steps);
        const int64_t j = c.p() + (i - c.position);
        const uint8_t sim = target.similar(target.code(j), c.phoneme(i).code);
        w.similarity += weight * sim;
        w.label += weight * labelAffinity(target.label(j), c.phoneme(i).label);
        // The break skips the increment in the loop header, so the differing phoneme is counted
        // here. If the second phoneme differs, steps is 2 and its weighted similarity is still in
        // the sum.
        if (sim < CAT_SAME_PHONEME) {
            ++w.steps;
            break;
        }
    }
    return w;
}

// From the candidate leftwards; before the phrase a pause stands in.
Walk walkLeft(const SelectionTarget& target, const Candidate& c) {
    Walk w;
    for (int64_t i = int64_t{c.position} - 1; i >= 0; --i) {
        const int64_t weight = c.right() ? weightAt(kLeftOfRightHalf, w.steps) : weightAt(kLeftOfLeftHalf, w.steps);
        const int64_t j = int64_t{c.p()} - (c.position - i);
        const CatUnitPhoneme& u = c.phoneme(static_cast<uint32_t>(i));
        const uint8_t sim = target.similar(target.code(j), u.code);
        w.similarity += weight * sim;
        // Before the phrase only the phoneme code counts; a pause without a label adds nothing to
        // the label term.
        if (j >= 0) w.label += weight * labelAffinity(target.label(j), u.label);
        ++w.steps;
        if (sim < CAT_SAME_PHONEME) break;
    }
    return w;
}

// A unit that is the whole phrase between its two pauses, in the phrase's
// modality.
int64_t wholePhraseScore(const SelectionTarget& target, const Candidate& c, uint32_t o) {
    const uint32_t n = c.record().phonemeCount;
    // o is one more than the steps of the right walk. For a unit of 6 phonemes matched from
    // position 1, four steps give o = 5, so o + 1 is 6, and target.code(5) must be the end record.
    if (o + 1 != n || c.phoneme(0).code != FON_CODE_PAUSE || target.code(o) != FON_CODE_END) return 0;
    const uint8_t last = c.phoneme(n - 1).code;
    if (last != target.code(int64_t{o} - 1) || !isPauseCode(last)) return 0;
    const char unitClass = static_cast<char>(c.record().classLetter);
    const char modality = target.modality;
    // The modality's lower-case letter earns the full score too; only the crossed pairs e with F
    // and f with E get the lower one.
    if (unitClass == modality || unitClass == std::tolower(static_cast<unsigned char>(modality)))
        return CAT_WHOLE_PHRASE_SCORE;
    if ((unitClass == 'e' && modality == 'F') || (unitClass == 'f' && modality == 'E')) return CAT_NEAR_PHRASE_SCORE;
    return 0;
}

}  // namespace

uint8_t SelectionTarget::code(int64_t i) const {
    if (i < 0) return FON_CODE_PAUSE;
    return i < count ? phonemes[i].code : FON_CODE_END;
}

uint8_t SelectionTarget::label(int64_t i) const {
    return i >= 0 && i < count ? phonemes[i].label : uint8_t{FON_LABEL_NONE};
}

// A code outside the table weighs 0, which continuationMultiplier takes as a light phoneme.
uint8_t SelectionTarget::weight(uint8_t c) const { return table && c < table->count ? table->rows[c].phonemeClass : 0; }

// Without feature bits a code is neither vowel nor consonant: joinScore gives it 0 and
// interchangeable accepts only an equal code.
FonFeatureMask SelectionTarget::features(uint8_t c) const {
    return table && c < table->count ? table->rows[c].features : 0;
}

bool voicedOrVowel(FonFeatureMask f) { return FonHasFeature(f, FON_FEAT_VOWEL) || consonantHas(f, FON_CONS_VOICED); }

// Different codes pass in two ways: both consonants have low initial energy, or both are
// consonants other than semiconsonants that agree in voicing and manner. Different vowels do not
// pass.
bool interchangeable(const SelectionTarget& target, uint8_t a, uint8_t b) {
    if (a == b) return true;
    const FonFeatureMask fa = target.features(a), fb = target.features(b);
    if (consonantHas(fa, FON_CONS_LOW_INITIAL_ENERGY) && consonantHas(fb, FON_CONS_LOW_INITIAL_ENERGY)) return true;
    const bool plainA = FonHasFeature(fa, FON_FEAT_CONSONANT) && !consonantHas(fa, FON_CONS_SEMICONSONANT);
    const bool plainB = FonHasFeature(fb, FON_FEAT_CONSONANT) && !consonantHas(fb, FON_CONS_SEMICONSONANT);
    return plainA && plainB && consonantHas(fa, FON_CONS_VOICED) == consonantHas(fb, FON_CONS_VOICED) &&
           mannerClass(fa) == mannerClass(fb);
}

ContextScore contextScore(const SelectionTarget& target, const Candidate& c) {
    int64_t g = labelAffinity(target.label(c.p()), c.phoneme(c.position).label) * 10;
    const Walk right = walkRight(target, c);
    const Walk left = walkLeft(target, c);
    const int64_t l = 1 + right.similarity;
    const uint32_t o = right.steps + 1;
    int64_t m = left.similarity;
    g += right.label + left.label;
    const int64_t w = target.weight(target.code(c.p()));
    // The target phoneme's class scales part of the context: with w = 5, a left similarity of 120
    // counts as 60 for a right half. o == 2 means the right walk compared one phoneme, the mirror
    // of left.steps == 1 below.
    if (c.right()) {
        m = m * w / 10;
        if (o == 2) g = g * w / 10;
    } else if (left.steps == 1) {
        g = g * w / 10;
    }
    const int64_t s = l + m;
    const uint8_t unitClass = c.record().classLetter;
    ContextScore score{};
    // The unit class sets how much the context is worth. With g = 300 and s = 600, class D scores
    // 900, class I 1050 when it opens a question and 300 otherwise, and other classes 90.
    if (unitClass == 'D') {
        score.labelPart = g;
        score.score = g + s;
    } else if (unitClass == 'I') {
        const bool question = target.modality == 'I' || target.modality == 'X';
        // left.steps equals the position only when the left walk got as far as the unit's phoneme
        // 0; the unit's second phoneme must then be the phrase's first.
        const bool opensPhrase =
            left.steps == c.position && c.record().phonemeCount > 1 && c.phoneme(1).code == target.code(0);
        score.labelPart = question && opensPhrase ? g * 3 / 2 : g / 3;
        score.score = question && opensPhrase ? score.labelPart + s : score.labelPart + s / 3;
    } else {
        score.labelPart = g / 10;
        score.score = score.labelPart + s / 10;
    }
    // Only the score is replaced. labelPart stays, so the similarity part that selection derives
    // by subtraction takes up the difference.
    if (const int64_t whole = wholePhraseScore(target, c, o)) score.score = whole;
    return score;
}

// Starts at 10, or 5 for a right half taken alone. A light phoneme reached through matching ones
// adds 2, and one lighter than the candidate's own adds 5 if the unit continues the previous
// choice: 10 + 2 + 5 = 17.
int64_t continuationMultiplier(const SelectionTarget& target, const Candidate& c, uint32_t length,
                               bool continuesPrevious) {
    int64_t f = c.right() && length == 1 ? 5 : 10;
    const uint32_t n = c.record().phonemeCount;
    auto matches = [&](uint32_t i) {
        const int64_t j = c.p() + (i - c.position);
        return compatibleLabels(target.label(j), c.phoneme(i).label) &&
               interchangeable(target, c.phoneme(i).code, target.code(j));
    };
    for (uint32_t i = c.position + 1; i < n && matches(i); ++i) {
        if (target.weight(c.phoneme(i).code) < kLightClass) {
            f += 2;
            break;
        }
    }
    if (!continuesPrevious) return f;
    const uint8_t own = target.weight(c.phoneme(c.position).code);
    for (uint32_t i = c.position + 1; i < n && matches(i); ++i) {
        if (target.weight(c.phoneme(i).code) < own) {
            f += 5;
            break;
        }
        // An interchangeable phoneme may earn the bonus itself, but only an identical one lets
        // this walk go on past it.
        if (c.phoneme(i).code != target.code(c.p() + (i - c.position))) break;
    }
    return f;
}

// Pitch gives at most 600 and duration at most 100, a limit that selection's pruning depends on.
int64_t joinScore(const SelectionTarget& target, const Candidate& c, const PreviousChoice& previous) {
    const FonFeatureMask own = target.features(c.phoneme(c.position).code);
    if (!previous.valid || !voicedOrVowel(own)) return 0;
    const CatDemiphone& p = previous.db->demiphones[previous.lastDemiphone];
    const uint32_t record = c.demiphone();
    const CatDemiphone& candidate = c.db->demiphones[record];
    int64_t score = 0, a = 0, b = 0;
    // Compares the demiphone that precedes the candidate in its own unit with the one really
    // placed before it. A pitch difference of 40 gives (300 - 120) * 2 = 360; from 100 on it gives
    // 0.
    if (record > 2 * c.record().firstPhoneme && !isEmpty(c.db->demiphones[record - 1])) {
        const CatDemiphone& q = c.db->demiphones[record - 1];
        const int64_t d = std::abs(int64_t{CatDemiphonePitch(q)} - int64_t{CatDemiphonePitch(p)});
        score = (d < 100 ? 300 - 3 * d : 0) * 2;
        a = CatDemiphoneDuration(p);
        b = CatDemiphoneDuration(q);
    }
    const CatUnitRecord& previousUnit = previous.db->units[previous.unit];
    const uint32_t unitEnd = 2 * (previousUnit.firstPhoneme + previousUnit.phonemeCount);
    if (previous.lastDemiphone + 1 < unitEnd) {
        const CatDemiphone& next = previous.db->demiphones[previous.lastDemiphone + 1];
        // The neighbour counts only if it starts exactly where p ends. Both sums then cover two
        // demiphones, provided the block above has set them.
        if (!isEmpty(next) && next.start == p.start + CatDemiphoneDuration(p)) {
            a += CatDemiphoneDuration(next);
            b += CatDemiphoneDuration(candidate);
        }
    }
    // A zero duration skips the term and so the division. 1200 against 1000 gives r = 120 and adds
    // 80; double the length adds nothing.
    if (a && b) {
        const int64_t r = std::max(a, b) * 100 / std::min(a, b);
        if (r >= 100 && r < 200) score += 200 - r;
    }
    // The phrase's first phoneme and the left half of its second keep the full score.
    if (c.t < 3) return score;
    const bool voicedAround = c.position + 1u < c.record().phonemeCount &&
                              voicedOrVowel(target.features(c.phoneme(c.position + 1).code)) &&
                              voicedOrVowel(target.features(target.code(int64_t{c.p()} - 1)));
    if (voicedAround || !FonHasFeature(own, FON_FEAT_CONSONANT)) return score;
    // From here consonants lose part of the join score: 600 becomes 200 for this group and 360 for
    // the next.
    if (consonantHas(own, FON_CONS_PLOSIVE) || consonantHas(own, FON_CONS_AFFRICATE) ||
        consonantHas(own, FON_CONS_FRICATIVE))
        return score / 3;
    if (consonantHas(own, FON_CONS_NASAL) || consonantHas(own, FON_CONS_LATERAL) || consonantHas(own, FON_CONS_TRILL))
        return score * 3 / 5;
    return score;
}

}  // namespace cat
