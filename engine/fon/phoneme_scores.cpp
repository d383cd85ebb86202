// How close two phonemes of different tables are: the weights of frontness,
// height and place, the equivalences of vowels and the stand-ins of
// consonants that a target set lacks, and the scorers built on them.
#include <array>
#include <bit>
#include <initializer_list>
#include <new>
#include "fon/phoneme_mapping.h"
#include "phonetics/phonemes.h"

namespace {

constexpr uint32_t kSecondShift = 11;            // second-target bits sit 11 above the first's
constexpr uint32_t kVowelDifferences = 0x3F0;    // stressed ... rhotic
constexpr uint32_t kStressBits = 0x30;           // unstressed, stressed
constexpr uint32_t kNasalRhoticBits = 0x300;     // nasal, rhotic
constexpr uint32_t kMannerBits = 0x1FF0;         // plosive ... affricate
constexpr uint32_t kPlaceBits = 0xFFE000;        // bilabial ... glottal
constexpr uint32_t kSecondaryBits = 0x7E000000;  // low initial energy ... voiceless

bool has(uint32_t word, uint32_t mask) { return FonHasFeature(word, mask) != 0; }

// A diphthong's second target in the places of a first target: its
// frontness, height and rounding only, so that no other bit lands on a
// first-target feature (a low first target would read as nasal).
uint32_t secondTarget(uint32_t word) { return (word >> kSecondShift) & 0x1FFC00; }

// ---- the weight tables -----------------------------------------------------------------

// Weights by offset from the source's bit, offsets -5 to +5 (column 5 is
// the same bit).
constexpr int kOffsets = 11;
constexpr int kSameBit = 5;
using WeightRow = std::array<int8_t, kOffsets>;

constexpr std::array<WeightRow, 3> kFrontness = {{
    {0, 0, 0, 0, 0, 14, 9, 0, 0, 0, 0},  // front
    {0, 0, 0, 0, 9, 14, 9, 0, 0, 0, 0},  // central
    {0, 0, 0, 0, 9, 14, 0, 0, 0, 0, 0},  // back
}};
constexpr std::array<WeightRow, 7> kHeight = {{
    {0, 0, 0, 0, 0, 14, 12, 8, 7, 6, 2},    // high
    {0, 0, 0, 0, 12, 14, 10, 9, 8, 4, 2},   // mid-high to high
    {0, 0, 0, 8, 10, 14, 13, 12, 8, 6, 0},  // mid-high
    {0, 0, 7, 9, 13, 14, 13, 9, 7, 0, 0},   // mid
    {0, 6, 8, 12, 13, 14, 10, 8, 0, 0, 0},  // mid-low
    {2, 4, 8, 9, 10, 14, 12, 0, 0, 0, 0},   // mid-low to low
    {2, 6, 7, 8, 12, 14, 0, 0, 0, 0, 0},    // low
}};
// A row belongs to the source, so the weights are not symmetric: a uvular source earns 3 from an
// alveolar candidate (column 0, offset -5), but an alveolar source earns nothing from a uvular
// one.
constexpr std::array<WeightRow, 11> kPlace = {{
    {0, 0, 0, 0, 0, 7, 3, 0, 0, 0, 0},  // bilabial
    {0, 0, 0, 0, 3, 7, 3, 0, 0, 0, 0},  // labiodental
    {0, 0, 0, 0, 0, 7, 3, 0, 0, 0, 0},  // dental
    {0, 0, 0, 0, 3, 7, 3, 1, 0, 0, 0},  // alveolar
    {0, 0, 0, 0, 1, 7, 3, 0, 0, 0, 0},  // post-alveolar
    {0, 0, 0, 1, 3, 7, 1, 0, 0, 0, 0},  // retroflex
    {0, 0, 0, 1, 3, 7, 3, 0, 0, 0, 0},  // palatal
    {0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0},  // velar
    {3, 0, 0, 0, 3, 7, 0, 0, 0, 0, 0},  // uvular
    {0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0},  // pharyngeal
    {0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0},  // glottal
}};

// Sum over the source's bits of the row, of the weights of the bits the
// candidate has in the same row.
template <size_t Rows>
int32_t rowWeight(const std::array<WeightRow, Rows>& table, uint32_t base, uint32_t s, uint32_t c) {
    int32_t sum = 0;
    for (int r = 0; r < static_cast<int>(Rows); ++r) {
        if (!(s & (base << r))) continue;
        for (int o = 0; o < kOffsets; ++o) {
            const int at = r + o - kSameBit;
            // The range check on at comes before the shift, which must not be negative, and keeps
            // the offsets inside this group of bits: one step below the first height would
            // otherwise read a frontness bit. A central source (r = 1) and a back candidate (at =
            // 2) meet at o = 6 and add 9.
            if (table[r][o] && at >= 0 && at < static_cast<int>(Rows) && (c & (base << at))) sum += table[r][o];
        }
    }
    return sum;
}

// ---- vowels ---------------------------------------------------------------------------

constexpr uint32_t kRounded = 0x100000;
constexpr uint32_t kUnrounded = 0;

// A vowel with all these bits and this rounding.
bool isVowel(uint32_t word, uint32_t bits, uint32_t rounding) {
    return has(word, bits) && (word & kRounded) == rounding;
}

// Some plain vowel of the set (special ones never count) has the bits and the rounding.
bool setHasVowel(const FonCandidateList& set, uint32_t bits, uint32_t rounding) {
    for (const FonMapCandidate& c : set)
        if (fon::featureClass(c.word) == fon::kClassVowel && !(c.word & FON_FEAT_SPECIAL) &&
            isVowel(c.word, bits, rounding))
            return true;
    return false;
}

bool setHasVowel(const FonCandidateList& set, uint32_t bits) {
    return setHasVowel(set, bits, kUnrounded) || setHasVowel(set, bits, kRounded);
}

// Two rounded vowels gain 15, unequal rounding costs 14 and two unrounded vowels get 0. A rounded
// source therefore favours a rounded candidate by 29 points, an unrounded source an unrounded one
// by only 14.
int32_t rounding(uint32_t s, uint32_t c) {
    const bool a = s & kRounded, b = c & kRounded;
    if (a && b) return 15;
    return a != b ? -14 : 0;
}

// The frontness term: match when the two count as the same frontness, else
// the weight of their frontness bits.
int32_t frontness(uint32_t s, uint32_t c, bool second, int32_t match, const FonCandidateList& set) {
    if (FonFrontnessMatch(s, c, second, set)) return match;
    if (second) return fon::frontnessWeight(secondTarget(s), secondTarget(c));
    return fon::frontnessWeight(s, c);
}

// ---- consonants -----------------------------------------------------------------------

// Consonants by their manner and place bits.
enum : uint32_t {
    kR = 0x10040,
    kTap = 0x10080,
    kApproxR = 0x10400,
    kL = 0x10800,
    kUvularTrill = 0x200040,
    kUvularFric = 0x200100,
    kX = 0x100100,
    kH = 0x800100,
    kK = 0x100010,
    kN = 0x10020,
    kM = 0x2020,
    kNg = 0x100020,
    kDentalT = 0x8010,
    kT = 0x10010,
    kTheta = 0x8100,
    kEth = 0x1008100,
    kSh = 0x20100,
    kAlveoloPalatal = 0x90100,
    kPalatalFric = 0x80100,
    kC = 0x80010,
    kPalatalLateral = 0x80800,
    kJ = 0x80400,
    kVoicedPalatalFric = 0x1080100,
    kVoicedPalatalStop = 0x1080010,
    kV = 0x1004100,
    kP = 0x2010,
    kW = 0x102000,
    kLabiodentalApprox = 0x4400,
    kDentalApprox = 0x8400,
    kBilabialApprox = 0x2400,
    kVelarApprox = 0x100400,
    kVoicedBilabialApprox = 0x1002400,
    kVoicedJ = 0x1080400,
    kRetroflexFric = 0x40100,
    kPalatoAlveolarLateral = 0x90800,
    kApproxFric = 0x500,
    kWApprox = 0x102400,
};
constexpr uint32_t kPlosive = 0x10, kFricative = 0x100, kApproximant = 0x400;
constexpr uint32_t kBilabial = 0x2000, kLabiodental = 0x4000, kAlveolar = 0x10000, kPostAlveolar = 0x20000,
                   kPalatal = 0x80000, kVelar = 0x100000, kVoiced = 0x1000000, kAffricate = 0x1000;

uint32_t exchange(uint32_t c, uint32_t from, uint32_t to) { return (c & ~from) | to; }

// A stand-in found: c' is c with from's bits exchanged for to's.
struct Swap {
    bool found = false;
    uint32_t word = 0;
};

Swap swapTo(uint32_t c, uint32_t from, uint32_t to) {
    return has(c, from) ? Swap{true, exchange(c, from, to)} : Swap{};
}

// The first of the candidate's symbols that it has becomes to.
Swap swapAny(uint32_t c, std::initializer_list<uint32_t> from, uint32_t to) {
    // A call sees one candidate, so the order of the list matters only for a word holding several
    // of these symbols. Preference between different candidates has to come from tests on the set,
    // as the callers do.
    for (uint32_t f : from)
        if (Swap s = swapTo(c, f, to); s.found) return s;
    return {};
}

bool lacksPure(const FonCandidateList& set, std::initializer_list<uint32_t> symbols) {
    for (uint32_t p : symbols)
        if (fon::setHasPure(set, p)) return false;
    return true;
}

// The uvular and trilled r-sounds: a set that lacks the source's takes
// another r-sound, and l when it has none of the others.
Swap rhotic(uint32_t c, uint32_t to, std::initializer_list<uint32_t> others, const FonCandidateList& set) {
    if (Swap s = swapAny(c, others, to); s.found) return s;
    // Only when the set has none of the other r-sounds with a single place is l raised to an
    // r-sound; otherwise l would score level with a real one.
    return lacksPure(set, others) ? swapTo(c, kL, to) : Swap{};
}

Swap adjustRhotics(uint32_t s, uint32_t c, const FonCandidateList& set) {
    using fon::setHas, fon::setHasPure;
    if (has(s, kUvularTrill) && !setHas(set, kUvularTrill))
        return rhotic(c, kUvularTrill, {kR, kApproxR, kUvularFric}, set);
    if (has(s, kUvularFric) && !setHas(set, kUvularFric))
        return rhotic(c, kUvularFric, {kR, kApproxR, kUvularTrill}, set);
    if (has(s, kH) && !setHas(set, kH)) return swapTo(c, kX, kH);
    if (has(s, kX) && !setHas(set, kX)) return swapAny(c, {kH, kK}, kX);
    // The palatal test leaves palatalised trills to the ordinary weights. The tap is the first
    // choice, the other r-sounds count only in a set without a pure tap, and l comes last.
    if (has(s, kR) && !(s & kPalatal) && !setHasPure(set, kR)) {
        if (Swap w = swapTo(c, kTap, kR); w.found) return w;
        if (!setHasPure(set, kTap))
            if (Swap w = swapAny(c, {kUvularFric, kUvularTrill, kApproxR}, kR); w.found) return w;
        if (!setHas(set, kUvularFric) && lacksPure(set, {kApproxR, kTap})) return swapTo(c, kL, kR);
    }
    return {};
}

Swap adjustFrontConsonants(uint32_t s, uint32_t c, const FonCandidateList& set) {
    using fon::setHas, fon::setHasPure;
    if (has(s, kNg) && !(s & (kBilabial | kPostAlveolar)) && !setHasPure(set, kNg)) {
        if (Swap w = swapTo(c, kN, kNg); w.found) return w;
        if (!setHasPure(set, kN)) return swapTo(c, kM, kNg);
    }
    // The bits of kTheta are also contained in kEth, so a set having only the voiced sound would
    // pass setHas; setHasUnvoiced and the voicing test on s keep the two apart.
    if (has(s, kTheta) && !(s & kVoiced) && !fon::setHasUnvoiced(set, kTheta)) {
        if (Swap w = swapTo(c, kDentalApprox, kTheta); w.found) return w;
        if (setHas(set, kDentalApprox)) return {};
        if (Swap w = swapTo(c, kDentalT, kTheta); w.found) return w;
        // A palatalised t, such as 0x90010, contains all bits of kT too, so it is ruled out by its
        // palatal bit before the plain t is accepted.
        return c & kPalatal ? Swap{} : swapTo(c, kT, kTheta);
    }
    if (has(s, kEth) && !setHas(set, kEth)) {
        if (Swap w = swapTo(c, kDentalApprox, kEth); w.found) return w;
        if (setHas(set, kApproxFric)) return {};
        // The target value works out as 0x8010 - 0x10 + 0x100 = 0x8100, which has no voiced bit: a
        // dental stop keeps its own voicing here, whereas the alveolar stop below gains the voiced
        // bit from kEth.
        if (Swap w = swapTo(c, kDentalT, kDentalT - kPlosive + kFricative); w.found) return w;
        return c & kPalatal ? Swap{} : swapTo(c, kT, kEth);
    }
    if (has(s, kAlveoloPalatal) && !(s & kVoiced) && !setHas(set, kAlveoloPalatal)) {
        if (Swap w = swapTo(c, kSh, kAlveoloPalatal); w.found) return w;
        if (!setHasPure(set, kSh)) return swapTo(c, kPalatalFric, kPalatalFric | kAlveolar);
    }
    if (has(s, kSh) && !setHasPure(set, kSh) && !setHas(set, kRetroflexFric)) return swapTo(c, kAlveoloPalatal, kSh);
    return {};
}

Swap adjustPalatals(uint32_t s, uint32_t c, const FonCandidateList& set) {
    using fon::setHas, fon::setHasPure;
    if (has(s, kC) && !(s & (kAlveolar | kBilabial)) && !setHasPure(set, kC)) {
        if (Swap w = swapTo(c, kPalatalLateral, kC); w.found) return w;
        if (!setHasPure(set, kPalatalLateral)) return swapAny(c, {kPalatalFric, kJ}, kC);
    }
    if (has(s, kV) && !setHas(set, kV)) return swapTo(c, kVoicedBilabialApprox, kV);
    if (has(s, kVoicedPalatalFric) && !(s & (kAlveolar | kBilabial)) && !setHasPure(set, kVoicedPalatalFric))
        return swapAny(c, {kVoicedPalatalStop, kVoicedJ}, kVoicedPalatalFric);
    if (has(s, kPalatalLateral) && !(s & kBilabial) && !setHasPure(set, kPalatalLateral) &&
        !setHas(set, kPalatoAlveolarLateral)) {
        if (Swap w = swapTo(c, kC, kPalatalLateral); w.found) return w;
        if (!setHasPure(set, kC)) return swapAny(c, {kPalatalFric, kJ}, kPalatalLateral);
    }
    return {};
}

Swap adjustApproximants(uint32_t s, uint32_t c, const FonCandidateList& set) {
    using fon::setHas, fon::setHasPure;
    if (has(s, kDentalApprox) && !setHas(set, kDentalApprox)) {
        if (Swap w = swapTo(c, kDentalT, kDentalT - kPlosive + kApproximant); w.found) return w;
        return swapTo(c, kT, kDentalApprox);
    }
    if (has(s, kBilabialApprox) && !(s & (kPalatal | kVelar)) && !setHasPure(set, kBilabialApprox))
        return swapTo(c, kP, kP - kPlosive + kApproximant);
    if (has(s, kVelarApprox) && !(s & (kBilabial | kPostAlveolar)) && !setHasPure(set, kVelarApprox))
        return swapTo(c, kK, kK - kPlosive + kApproximant);
    if (has(s, kApproxR) && !(s & kPalatal) && !setHasPure(set, kApproxR)) {
        if (Swap w = swapAny(c, {kR, kUvularFric, kUvularTrill}, kApproxR); w.found) return w;
        if (!setHasPure(set, kR) && !setHas(set, kUvularFric) && !setHas(set, kUvularTrill))
            return swapTo(c, kL, kApproxR);
    }
    // Only the place is exchanged, so every labiodental candidate qualifies and keeps its manner:
    // 0x1004100 becomes 0x1102100. The next rule goes the other way and sets the approximant
    // manner as well.
    if (has(s, kW) && !setHas(set, kWApprox)) return swapTo(c, kLabiodental, kW);
    if (has(s, kLabiodentalApprox) && !setHas(set, kLabiodentalApprox)) return swapTo(c, kW, kLabiodentalApprox);
    return {};
}

}  // namespace

// ---- set tests and weights ---------------------------------------------------------------

namespace fon {

namespace {
template <typename Test>
bool anyConsonant(const FonCandidateList& set, uint32_t p, Test test) {
    for (const FonMapCandidate& c : set)
        if (featureClass(c.word) == kClassConsonant && !(c.word & FON_FEAT_SPECIAL) && has(c.word, p) && test(c.word))
            return true;
    return false;
}
}  // namespace

bool setHas(const FonCandidateList& set, uint32_t p) {
    return anyConsonant(set, p, [](uint32_t) { return true; });
}
// Meant for symbols with one place bit. A symbol with two, such as 0x90100, could never pass,
// since a word holding both already counts two places; those need setHas.
bool setHasPure(const FonCandidateList& set, uint32_t p) {
    return anyConsonant(set, p, [](uint32_t w) { return std::popcount(w & kPlaceBits) == 1; });
}
bool setHasUnvoiced(const FonCandidateList& set, uint32_t p) {
    return anyConsonant(set, p, [](uint32_t w) { return !(w & kVoiced); });
}

int32_t frontnessWeight(uint32_t s, uint32_t c) { return rowWeight(kFrontness, FON_VOW_FRONT, s, c); }
int32_t heightWeight(uint32_t s, uint32_t c) { return rowWeight(kHeight, FON_VOW_HIGH, s, c); }
int32_t placeWeight(uint32_t s, uint32_t c) {
    const int32_t sum = rowWeight(kPlace, FON_CONS_BILABIAL, s, c);
    // A candidate with several places collects a weight for each, so the sum is halved to keep it
    // from beating an exact match. For an alveolar source, a dental and alveolar candidate gets 3
    // + 7 = 10, then 10 / 2 + 1 = 6, below the 7 of a purely alveolar one.
    return sum > 0 && std::popcount(c & kPlaceBits) > 1 ? sum / 2 + 1 : sum;
}

bool isCentralDiphthong(uint32_t s) {
    return featureClass(s) == kClassDiphthong && has(s, 0x10800) && has(s, FON_VOW2_MIDHIGH_HIGH | FON_VOW2_BACK);
}

}  // namespace fon

// ---- feature words and candidates --------------------------------------------------------

uint32_t FonNormaliseFeatures(const TabellaFonemi* table, uint32_t row) {
    const auto rows = FonRows(table);
    if (row >= rows.size()) return 0;
    const uint32_t f = rows[row].features;
    // The vowel bit is tested first, so a row with both bits counts as a vowel. Clearing the other
    // class's bits lets featureClass compare the low three bits with 1, 3 or 4 exactly.
    if (f & FON_FEAT_VOWEL) return f & ~FON_FEAT_CONSONANT;
    if (f & FON_FEAT_CONSONANT) return f & ~(FON_FEAT_VOWEL | FON_FEAT_DIPHTHONG);
    return 0;
}

SNVResult FonMapCandidates(const TabellaFonemi* target, FonCandidateList& out) {
    try {
        out.clear();
        const auto rows = FonRows(target);
        out.reserve(rows.size());
        // Rows that normalise to 0 are pushed as well; skipping them would break the rule that a
        // candidate's index is its row.
        for (uint32_t r = 0; r < rows.size(); ++r)
            out.push_back({FonRowName(rows[r]), rows[r].code, FonNormaliseFeatures(target, r)});
    } catch (const std::bad_alloc&) {
        out.clear();
        return SNV_ERR_NO_MEMORY;
    }
    return SNV_OK;
}

// ---- vowels ---------------------------------------------------------------------------

bool FonFrontnessMatch(uint32_t s, uint32_t c, bool second, const FonCandidateList& set) {
    // Second targets are moved down to the first target's bits, so one list of rules serves both.
    // The set is still searched through its plain vowels, never through its diphthongs.
    if (second) s = secondTarget(s), c = secondTarget(c);
    const auto lowish = [](uint32_t w) { return has(w, FON_VOW_LOW) || isVowel(w, 0x21000, kUnrounded); };
    if (lowish(s) && lowish(c)) return true;
    if (has(s, 0x10800) && !setHasVowel(set, 0x10800) && has(c, 0x8400)) return true;
    // Front rounded vowels pair with back rounded ones only if the set has neither of the two
    // front ones. Front and back are otherwise worth 0, so in FonScoreVowel the match lifts the
    // term from 1 to 29.
    if (!setHasVowel(set, 0x2400, kRounded) && !setHasVowel(set, 0x4400, kRounded)) {
        if (isVowel(s, 0x2400, kRounded) && isVowel(c, 0x3000, kRounded)) return true;
        if (isVowel(s, 0x4400, kRounded) && isVowel(c, 0x5000, kRounded)) return true;
    }
    if (isVowel(s, 0x20800, kUnrounded) && has(c, 0x120400)) return true;
    if (isVowel(s, 0x8400, kUnrounded) && !setHasVowel(set, 0x8400, kUnrounded) && isVowel(c, 0x20400, kUnrounded))
        return true;
    if (isVowel(s, 0x20400, kUnrounded) && !setHasVowel(set, 0x20400, kUnrounded) && isVowel(c, 0x8400, kUnrounded))
        return true;
    if (isVowel(s, 0x8500, kUnrounded) && !setHasVowel(set, 0x8500, kUnrounded) && isVowel(c, 0x20400, kUnrounded))
        return true;
    return isVowel(s, 0x20500, kUnrounded) && !setHasVowel(set, 0x20500, kUnrounded) && isVowel(c, 0x8500, kUnrounded);
}

int FonNucleus(uint32_t s) {
    if (s & FON_VOW_UNSTRESSED) return 0;
    if (has(s, 0x10800)) return 2;
    // This is the mid central second target: 0x8400000 shifted down by 11 is 0x10800. A mid
    // central target leaves the stress to the other one, and with two of them the test above
    // decides for the second.
    if (has(s, 0x8400000)) return 1;
    constexpr uint32_t kHeights = 0xFE000;
    const int first = std::countr_zero(s & kHeights);
    const int second = std::countr_zero((s >> kSecondShift) & kHeights);
    // Height bits run from high to low, so the smaller bit number is the closer vowel and the more
    // open target takes the stress. High (bit 13) before low (bit 19) gives 2; equal heights give
    // 1.
    return first < second ? 2 : 1;
}

int32_t FonScoreVowel(uint32_t s, uint32_t c, const FonCandidateList& set) {
    // Each differing stress, length or similar bit costs one point. An identical unrounded vowel
    // outside the frontness rules scores 5 - 0 + 15 + 14 + 0 = 34, a rounded one 49.
    const int32_t d = std::popcount((s ^ c) & kVowelDifferences);
    const int32_t f = FonFrontnessMatch(s, c, false, set) ? 29 : fon::frontnessWeight(s, c) + 1;
    return 5 - d + f + fon::heightWeight(s, c) + rounding(s, c);
}

int32_t FonScoreDiphthong(uint32_t s, uint32_t c, const FonCandidateList& set) {
    const int32_t d1 = std::popcount((s ^ c) & kStressBits);
    // A nasal or rhotic difference costs two points, a stress difference one, so the best total
    // before the target terms is 6.
    const int32_t d2 = std::popcount((s ^ c) & kNasalRhoticBits);
    const uint32_t s2 = secondTarget(s), c2 = secondTarget(c);
    return 6 - d1 - 2 * d2 + frontness(s, c, false, 28, set) + fon::heightWeight(s, c) + rounding(s, c) +
           frontness(s, c, true, 28, set) + fon::heightWeight(s2, c2) + rounding(s2, c2);
}

int32_t FonScoreDiphthongPart(uint32_t s, uint32_t c, int type, const FonCandidateList& set) {
    // a rewards a stressed vowel for the target that carries the stress; b favours an unstressed
    // vowel for the other target, and for both when the diphthong is unstressed. For type 2, a
    // nasal or rhotic quality shared with c adds 2 more.
    const int32_t a = c & FON_VOW_STRESSED ? 2 : 0;
    int32_t b = c & FON_VOW_STRESSED ? -2 : (c & FON_VOW_UNSTRESSED ? 2 : 0);
    if (type == 2) {
        const bool shared = has(s & c, FON_VOW_NASALISED) || has(s & c, FON_VOW_RHOTACISED);
        b = (shared ? 2 : 0) + (FonNucleus(s) == 2 ? a : b);
    } else if (FonNucleus(s) == 1) {
        b = a;
    }
    const uint32_t target = type == 2 ? secondTarget(s) : s;
    const int32_t f = FonFrontnessMatch(target, c, false, set) ? 28 : fon::frontnessWeight(target, c);
    return b + f + fon::heightWeight(target, c) + rounding(target, c);
}

int32_t FonScoreCentralDiphthong(uint32_t s, uint32_t c, const FonCandidateList& set) {
    // The diphthong is scored as one vowel, mid-high back rounded, with its stress carried over;
    // its central first target plays no part.
    return FonScoreVowel(s & FON_VOW_STRESSED ? 0x109020 : 0x109010, c, set);
}

int32_t FonScoreSemiVowel(uint32_t s, uint32_t c, const FonCandidateList& set) {
    // A palatal glide is compared as an unstressed high front unrounded vowel, a labial one as an
    // unstressed high back rounded vowel. The bilabial exclusion sends a rounded palatal glide to
    // the second case.
    if (has(s, kPalatal) && !(s & (kBilabial | kAlveolar))) return FonScoreVowel(0x2411, c, set);
    if (has(s, kVelar | kBilabial) || has(s, kPalatal | kBilabial) || has(s, kLabiodental))
        return FonScoreVowel(0x103011, c, set);
    return 0;
}

// ---- consonants -----------------------------------------------------------------------

uint32_t FonAdjustConsonant(uint32_t s, uint32_t c, const FonCandidateList& set) {
    // An empty Swap ends only its own group; the next group still tries the unchanged candidate.
    // For a voiceless dental fricative missing from the set, a plain t can become 0x8100 and score
    // 37 instead of 3.
    for (auto rules : {adjustRhotics, adjustFrontConsonants, adjustPalatals, adjustApproximants})
        if (Swap w = rules(s, c, set); w.found) return w.word;
    return c;
}

int32_t FonScoreConsonant(uint32_t s, uint32_t c, const FonCandidateList& set) {
    const uint32_t adjusted = FonAdjustConsonant(s, c, set);
    int32_t score = fon::placeWeight(s, adjusted);
    // An approximant glide needs a place weight above 6: an exact place, 7, rises to 29, while a
    // neighbouring 3 drops to 0, and the manner bonus alone then reaches just 22, the floor.
    if ((adjusted & kApproximant) && has(s, FON_CONS_SEMICONSONANT | kApproximant)) score = score > 6 ? score + 22 : 0;
    if (std::popcount(s & adjusted & kMannerBits) == 1) score += 22;
    // For a plain post-alveolar fricative, a candidate of both places gets 7 / 2 + 1 = 4, plus 22
    // for manner; taking 7 off leaves 19, below kConsonantFloor.
    if (has(s, kSh) && !(s & kVelar) && has(adjusted, 0x120100)) score -= 7;
    // Voice and secondary articulation refine only a score that already passes the floor;
    // otherwise their 8 points could lift a mismatch over it.
    if (score < 23) return score;
    if (!((s ^ adjusted) & kVoiced)) score += 2;
    // Six secondary bits are compared, so this term stays between 0 and 6. An identical consonant
    // with one place and one manner reaches 7 + 22 + 2 + 6 = 37.
    return score + 6 - std::popcount((s ^ c) & kSecondaryBits);
}

int32_t FonScoreAffricatePart(uint32_t s, uint32_t c, int type, const FonCandidateList& set) {
    if (type == 2 && has(c, 0x120100)) return 0;
    uint32_t part = (s & ~kAffricate) | (type == 1 ? kPlosive : kFricative);
    if (type == 1) {
        if (part & kLabiodental) part = exchange(part, kLabiodental, kBilabial);
        // The stop part moves to a place where a plain stop can match: 0x21000 becomes 0x20010 and
        // then 0x10010, a t. This precedes the next step, which drops a palatal bit standing
        // beside the alveolar one.
        if ((part & kPostAlveolar) && !(part & kVelar)) part = exchange(part, kPostAlveolar, kAlveolar);
        if (has(part, kPalatal | kAlveolar)) part &= ~kPalatal;
        // The test reads s, not part, so a post-alveolar source moved to alveolar above does not
        // take the dental place.
        if ((s & kAlveolar) && !fon::setHasPure(set, kT) && has(c, kDentalT))
            part = exchange(part, kAlveolar, FON_CONS_DENTAL);
    }
    return FonScoreConsonant(part, c, set);
}
