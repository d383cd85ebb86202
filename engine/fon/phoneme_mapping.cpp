// Mapping a phrase's units into another phoneme set: the choice of the
// closest phoneme (or pair) for each unit, the phonemes added after a single
// choice, and the merge of vowel pairs into diphthongs, consonant pairs into
// affricates and of a word-final r.
#include "fon/phoneme_mapping.h"
#include <algorithm>
#include <bit>
#include <initializer_list>
#include <new>
#include <string>
#include "phonetics/phonemes.h"

namespace {

// Units of a list before its end unit.
constexpr size_t kMaxMappedUnits = FON_SENTENCE_UNITS - 1;
// The merge pass looks at this many of the set's affricates and diphthongs.
constexpr size_t kMaxAffricates = 10;
constexpr size_t kMaxDiphthongs = 20;
// A fricative part must score above this to pair with a stop part.
constexpr int32_t kFricativePartFloor = 11;
constexpr int32_t kExact = 100;
// Special candidates stay in the scoring but lose ten points, so one at 30 falls behind a plain
// one at 21.
constexpr int32_t kSpecialPenalty = -10;

constexpr uint32_t kAffricate = FON_CONS_AFFRICATE | FON_FEAT_CONSONANT;
constexpr uint32_t kFrontnessBits = 0x1C00;
constexpr uint32_t kHeightBits = 0xFE000;
// A diphthong word holds its second target 11 bits above the first: frontness bits 10 to 12
// reappear at 21 to 23, height bits 13 to 19 at 24 to 30.
constexpr uint32_t kSecondShift = 11;

// The r-sounds by their manner and place bits: r, ɹ, ʀ, ʁ.
constexpr uint32_t kTrilledR = 0x10040, kApproximantR = 0x10400, kUvularTrill = 0x200040, kUvularFricative = 0x200100;
// Vowels the additions look for: a long mid-low central one, a reduced
// central one, and the reduced unstressed mid-high central vowel that a
// syllabic consonant is heard with.
constexpr uint32_t kLongMidLowCentral = 0x20881, kReducedCentral = 0x40801, kSyllableVowel = 0x8851;

bool has(uint32_t word, uint32_t mask) { return FonHasFeature(word, mask) != 0; }
bool isSpecial(uint32_t word) { return (word & FON_FEAT_SPECIAL) != 0; }
bool isPause(uint8_t code) { return code == FON_CODE_PAUSE || code == FON_CODE_FINAL_PAUSE; }

bool isConsonant(uint32_t word) { return fon::featureClass(word) == fon::kClassConsonant; }

bool isRLike(uint32_t word) {
    if (!isConsonant(word) || isSpecial(word)) return false;
    for (uint32_t r : {kUvularTrill, kTrilledR, kApproximantR, kUvularFricative})
        if (has(word, r)) return true;
    return false;
}

// The first candidate (special ones never count) that passes test; 0 for none.
template <typename Test>
uint32_t firstOf(const FonCandidateList& set, Test test) {
    // Starts at 1 because index 0 is the answer for none, and writeChoice drops it.
    for (uint32_t i = 1; i < set.size(); ++i)
        if (!isSpecial(set[i].word) && test(set[i].word)) return i;
    return 0;
}

// ---- choosing ---------------------------------------------------------------------------

struct Best {
    // Index 0 means nothing found; with score 0 to beat, a candidate has to score above 0 to be
    // kept.
    uint32_t index = 0;
    int32_t score = 0;
    uint32_t word = 0;
};

void keepBetter(Best& best, uint32_t index, int32_t score, uint32_t word, uint32_t sourceClass) {
    if (FonBetterCandidate(score, best.score, sourceClass, word, best.word)) best = {index, score, word};
}

// What the first pass makes of one candidate: a whole choice, the first
// part of a pair (a diphthong's first target, an affricate's stop), or nothing.
enum class Scored { kNone, kSingle, kPart };
struct FirstPass {
    Scored kind = Scored::kNone;
    int32_t score = 0;
};

// Picks the scorer by the two feature classes. A semiconsonant may become a vowel, a diphthong is
// tried against vowels for its first target, and an affricate is tried against plain consonants
// for its stop. Combinations without a scorer give kNone with score 0.
FirstPass scoreFirst(uint32_t s, uint32_t c, const FonCandidateList& set) {
    using fon::kClassConsonant, fon::kClassDiphthong, fon::kClassVowel;
    const uint32_t a = fon::featureClass(s), b = fon::featureClass(c);
    if (a != b) {
        if (has(s, FON_CONS_SEMICONSONANT | FON_FEAT_CONSONANT) && b == kClassVowel)
            return {Scored::kSingle, FonScoreSemiVowel(s, c, set)};
        if (a != kClassDiphthong || b != kClassVowel) return {};
        // A central diphthong is matched with one vowel as a whole, so it does not take the pair
        // route; against another diphthong it falls through to kNone.
        if (fon::isCentralDiphthong(s)) return {Scored::kSingle, FonScoreCentralDiphthong(s, c, set)};
        return {Scored::kPart, FonScoreDiphthongPart(s, c, 1, set)};
    }
    if (a == kClassVowel) return {Scored::kSingle, FonScoreVowel(s, c, set)};
    if (a == kClassConsonant) {
        if (has(s, kAffricate) && !has(c, kAffricate)) return {Scored::kPart, FonScoreAffricatePart(s, c, 1, set)};
        return {Scored::kSingle, FonScoreConsonant(s, c, set)};
    }
    if (a == kClassDiphthong && !fon::isCentralDiphthong(s)) return {Scored::kSingle, FonScoreDiphthong(s, c, set)};
    return {};
}

// The second part of a pair: a diphthong's second target among the plain
// vowels, an affricate's fricative among the other consonants.
Best secondPart(uint32_t s, const FonCandidateList& set) {
    const bool affricate = has(s, kAffricate);
    Best best;
    for (uint32_t i = 0; i < set.size(); ++i) {
        const uint32_t c = set[i].word;
        int32_t score = isSpecial(c) ? kSpecialPenalty : 0;
        if (affricate) {
            if (!isConsonant(c) || has(c, kAffricate)) continue;
            score += FonScoreAffricatePart(s, c, 2, set);
            // The floor applies after the penalty: a special fricative needs 22 or more, as 21 -
            // 10 = 11 is refused.
            if (score <= kFricativePartFloor) continue;
        } else {
            if (fon::featureClass(c) != fon::kClassVowel) continue;
            score += FonScoreDiphthongPart(s, c, 2, set);
        }
        keepBetter(best, i, score, c, fon::featureClass(s));
    }
    return best;
}

// The first three indexes that are not 0, then 0.
void writeChoice(uint32_t chosen[4], std::initializer_list<uint32_t> indexes) {
    // Three entries at most leave room in chosen[4] for the closing 0 that mapUnits stops at.
    uint32_t n = 0;
    for (uint32_t i : indexes)
        if (i && n < 3) chosen[n++] = i;
    chosen[n] = 0;
}

// ---- the merge pass ----------------------------------------------------------------------

// The units of one phrase as the mapping rewrites them. The list has room for
// kMaxMappedUnits: what comes after is dropped, and the list says it was cut.
class UnitList {
public:
    UnitList() { units_.reserve(kMaxMappedUnits); }

    void add(uint32_t word, uint8_t code) {
        if (units_.size() < kMaxMappedUnits) units_.push_back({word, code});
        else cut_ = true;
    }
    bool cut() const { return cut_; }
    // Moves the units out; the cut flag stays readable, and FonMapPhonemeSet reads it after this
    // call.
    std::vector<FonUnitType> take() { return std::move(units_); }

private:
    std::vector<FonUnitType> units_;
    bool cut_ = false;
};

// Holds what the merge pass needs from one target set, gathered once in the constructor. It keeps
// a reference, so the candidate list must outlive it.
class Merger {
public:
    explicit Merger(const FonCandidateList& set) : set_(set) {
        for (uint32_t i = 1; i < set.size(); ++i) {
            const uint32_t w = set[i].word;
            if (isSpecial(w)) continue;
            if (isConsonant(w) && has(w, kAffricate) && affricates_.size() < kMaxAffricates) affricates_.push_back(i);
            if (fon::featureClass(w) == fon::kClassDiphthong && diphthongs_.size() < kMaxDiphthongs)
                diphthongs_.push_back(i);
        }
        if (!affricates_.empty()) {
            const uint32_t a = set[affricates_[0]].word;
            // The bar for a stop and fricative pair is twice the first affricate's score against
            // itself, less 3: a self-score of 40 gives 77. With no affricates in the set the
            // default is not read.
            threshold_ = 2 * FonScoreConsonant(a, a, set) - 3;
        }
        rLike_ = firstOf(set, isRLike);
    }

    // Two units of a word in a row, as one diphthong or one affricate.
    std::vector<FonUnitType> mergePairs(const std::vector<FonUnitType>& units) const {
        std::vector<FonUnitType> out;
        out.reserve(units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            const FonUnitType& u = units[i];
            if (i + 1 < units.size() && units[i + 1].word == u.word && !isPause(units[i + 1].code)) {
                if (const uint32_t merged = pairOf(wordOf(u.code), wordOf(units[i + 1].code))) {
                    out.push_back({u.word, set_[merged].code});
                    // Skips the second unit, so a merged pair is not merged again: in a b c, once
                    // a and b join, c is the next to be tried.
                    ++i;
                    continue;
                }
            }
            out.push_back(u);
        }
        return out;
    }

    // After the last unit of a word written with a final "r", the set's
    // first r-sound, unless the unit is one.
    void addFinalR(const std::vector<FonUnitType>& units, const LesWordType* words, uint32_t wordCount,
                   UnitList& out) const {
        for (size_t i = 0; i < units.size(); ++i) {
            const FonUnitType& u = units[i];
            out.add(u.word, u.code);
            const bool last = i + 1 == units.size() || units[i + 1].word != u.word || isPause(units[i + 1].code);
            // The null and wordCount tests have to come before words[u.word] is read; rLike_ 0
            // means the set has no r-sound to add.
            if (!last || isPause(u.code) || !rLike_ || !words || u.word >= wordCount) continue;
            if (endsInR(words[u.word].text) && !isRLike(wordOf(u.code))) out.add(u.word, set_[rLike_].code);
        }
    }

private:
    static bool endsInR(const char* text) {
        if (!text || !text[0]) return false;
        return text[std::char_traits<char>::length(text) - 1] == 'r';
    }

    // Uses the code as an index into the candidate list, so the list must keep the order of the
    // target's codes. A code past its end reads as 0.
    uint32_t wordOf(uint8_t code) const { return code < set_.size() ? set_[code].word : 0; }

    uint32_t pairOf(uint32_t first, uint32_t second) const {
        using fon::featureClass, fon::kClassVowel;
        if (featureClass(first) == kClassVowel && featureClass(second) == kClassVowel) {
            // The first fitting diphthong in set order wins, not the closest; the affricates below
            // are taken the same way.
            for (uint32_t d : diphthongs_)
                if (FonDiphthongFits(set_[d].word, first, second)) return d;
            return 0;
        }
        if (!isConsonant(first) || !isConsonant(second) || has(first, kAffricate) || has(second, kAffricate)) return 0;
        for (uint32_t a : affricates_) {
            const uint32_t w = set_[a].word;
            if (FonScoreAffricatePart(w, first, 1, set_) + FonScoreAffricatePart(w, second, 2, set_) >= threshold_)
                return a;
        }
        return 0;
    }

    const FonCandidateList& set_;
    std::vector<uint32_t> affricates_;
    std::vector<uint32_t> diphthongs_;
    int32_t threshold_ = 100;
    uint32_t rLike_ = 0;
};

// Every unit into the target's codes, in order: kept, dropped or one to three units.
void mapUnits(const FonUnitType* units, size_t n, const TabellaFonemi* source, const FonCandidateList& set,
              UnitList& out) {
    const uint32_t sourceRows = static_cast<uint32_t>(FonRows(source).size());
    for (size_t i = 0; i < n; ++i) {
        const FonUnitType& u = units[i];
        if (u.code < FON_CODE_FIRST_PHONEME) {
            out.add(u.word, u.code);
            continue;
        }
        if (u.code >= sourceRows) {  // no row to read its features from
            out.add(u.word, FON_CODE_UNKNOWN);
            continue;
        }
        const uint32_t s = FonNormaliseFeatures(source, u.code);
        uint32_t chosen[4];
        const int32_t score = FonFindClosestPhoneme(s, set, chosen);
        // Drops the unit when nothing matched, or when a consonant's best score is no higher than
        // the floor. Vowels and diphthongs have no such floor.
        if (!chosen[0] || (isConsonant(s) && score <= fon::kConsonantFloor)) continue;
        for (const uint32_t* c = chosen; *c; ++c) out.add(u.word, set[*c].code);
    }
}

SNVResult noRoom(SNVLogContext* log) {
    SNVReport(SNV_LOG_ERROR, log, "Out of memory for the phoneme mapping\n");
    return SNV_ERR_NO_MEMORY;
}

}  // namespace

// Orders candidates by score, then by sharing the source's class, then by fewer feature bits: on
// equal score and class, 4 set bits beat 5. A complete tie is false, so the earlier candidate
// stays.
bool FonBetterCandidate(int32_t x, int32_t y, uint32_t sourceClass, uint32_t candidate, uint32_t best) {
    if (x > y) return true;
    if (x != y || x <= 0) return false;
    const bool candidateOfClass = fon::featureClass(candidate) == sourceClass;
    const bool bestOfClass = fon::featureClass(best) == sourceClass;
    if (candidateOfClass != bestOfClass) return candidateOfClass;
    return std::popcount(candidate) < std::popcount(best);
}

// Scores the set in one pass, keeping the best single choice and the best first part apart, then
// weighs the single against a pair. chosen ends up as one to three indexes closed by 0, or just 0
// when nothing fits.
int32_t FonFindClosestPhoneme(uint32_t s, const FonCandidateList& set, uint32_t chosen[4]) {
    const uint32_t sourceClass = fon::featureClass(s);
    const bool affricate = has(s, kAffricate);
    const bool diphthong = sourceClass == fon::kClassDiphthong && !fon::isCentralDiphthong(s);
    Best single, part;
    for (uint32_t i = 0; i < set.size(); ++i) {
        const uint32_t c = set[i].word;
        if (c == s) {
            writeChoice(chosen, {i});
            return kExact;
        }
        const FirstPass first = scoreFirst(s, c, set);
        const int32_t score = first.score + (isSpecial(c) ? kSpecialPenalty : 0);
        // An affricate's stop must also pass the consonant floor; a diphthong's first target needs
        // just a score above 0.
        if (first.kind == Scored::kPart && (!affricate || score > fon::kConsonantFloor))
            keepBetter(part, i, score, c, sourceClass);
        else if (first.kind == Scored::kSingle) keepBetter(single, i, score, c, sourceClass);
    }
    // A pair is judged by the sum of two scores, so an affricate's single score is doubled to
    // compare: 30 counts as 60 and loses to 35 + 28 = 63. A diphthong's is not doubled, and equal
    // totals go to the pair.
    const int32_t singleScore = affricate ? 2 * single.score : single.score;
    if (single.score != kExact && (diphthong || affricate) && part.index) {
        const Best second = secondPart(s, set);
        if (second.index && part.score + second.score >= singleScore) {
            writeChoice(chosen, {part.index, second.index});
            return part.score + second.score;
        }
    }
    writeChoice(chosen, {single.index});
    // FonAddPhonemes reads set[chosen[0]], so it must not run on an empty choice. What it adds
    // does not change the returned score.
    if (single.index) FonAddPhonemes(s, set, chosen);
    return singleScore;
}

// Makes up for features of s that the single choice lacks: sounds after a vowel, or a vowel before
// a syllabic consonant. chosen[0] must be a real index.
void FonAddPhonemes(uint32_t s, const FonCandidateList& set, uint32_t chosen[4]) {
    const uint32_t choice = set[chosen[0]].word;
    uint32_t before = 0;
    uint32_t after[3] = {};
    uint32_t n = 0;
    if (s & FON_FEAT_VOWEL) {
        constexpr uint32_t kN = FON_CONS_NASAL | FON_CONS_ALVEOLAR | FON_FEAT_CONSONANT;
        if ((s & FON_VOW_NASALISED) && !(choice & FON_VOW_NASALISED) && fon::setHasPure(set, kN))
            after[n++] = firstOf(set, [](uint32_t w) { return has(w, kN); });
        if ((s & FON_VOW_RHOTACISED) && !(choice & FON_VOW_RHOTACISED))
            after[n++] = firstOf(set, [](uint32_t w) {
                return isConsonant(w) && (has(w, kTrilledR) || has(w, kUvularFricative) || has(w, kApproximantR));
            });
        // This looks at the whole set, not at the choice: if no candidate has these features, a
        // reduced central vowel follows, or failing that the first r-sound.
        if (has(s, kLongMidLowCentral) && !firstOf(set, [](uint32_t w) { return has(w, kLongMidLowCentral); })) {
            const uint32_t reduced = firstOf(set, [](uint32_t w) { return has(w, kReducedCentral); });
            after[n++] = reduced ? reduced : firstOf(set, isRLike);
        }
    } else if ((s & FON_CONS_SYLLABIC) && !(choice & FON_CONS_SYLLABIC)) {
        int32_t best = 0;
        for (uint32_t i = 1; i < set.size(); ++i) {
            const uint32_t w = set[i].word;
            if (fon::featureClass(w) != fon::kClassVowel || isSpecial(w)) continue;
            const int32_t score = FonScoreVowel(kSyllableVowel, w, set);
            // Strictly greater, so the first of equal vowels stays, and with no score above 0
            // nothing is put before the consonant.
            if (score > best) best = score, before = i;
        }
    }
    // The list copies chosen[0] before writeChoice overwrites it. At most three entries survive,
    // so a vowel with three additions keeps its choice and the first two.
    writeChoice(chosen, {before, chosen[0], after[0], after[1], after[2]});
}

bool FonDiphthongFits(uint32_t d, uint32_t v1, uint32_t v2) {
    if (v1 & (FON_VOW_NASALISED | FON_VOW_RHOTACISED)) return false;
    if ((v2 & FON_VOW_NASALISED) && !(d & FON_VOW_NASALISED)) return false;
    const int nucleus = FonNucleus(d);
    if (nucleus == 1 && !((v1 & FON_VOW_STRESSED) && (v2 & FON_VOW_UNSTRESSED))) return false;
    if (nucleus == 2 && !((v1 & FON_VOW_UNSTRESSED) && (v2 & FON_VOW_STRESSED))) return false;
    const uint32_t d2 = d >> kSecondShift;
    // One shared bit in each group is enough, so a diphthong marked with several heights accepts a
    // vowel of any of them.
    return (d & v1 & kFrontnessBits) && (d & v1 & kHeightBits) && (d2 & v2 & kFrontnessBits) && (d2 & v2 & kHeightBits);
}

bool FonMergePairs(std::vector<FonUnitType>& units, const FonCandidateList& set, const LesWordType* words,
                   uint32_t wordCount) {
    const Merger merger(set);
    UnitList merged;
    // Pairs are merged first, so the r test sees the finished last unit and an added r is not
    // drawn into an affricate.
    merger.addFinalR(merger.mergePairs(units), words, wordCount, merged);
    units = merged.take();
    return !merged.cut();
}

// Rewrites units in place, in the target's codes; the array must have room for FON_SENTENCE_UNITS
// records. When memory runs out, units and *count keep their old values.
SNVResult FonMapPhonemeSet(FonUnitType* units, const TabellaFonemi* source, const TabellaFonemi* target,
                           const LesWordType* words, uint32_t wordCount, uint32_t* count, SNVLogContext* log) {
    size_t n = 0;
    while (n < FON_SENTENCE_UNITS && units[n].code != FON_CODE_END) ++n;
    const uint32_t endWord = n < FON_SENTENCE_UNITS ? units[n].word : wordCount;
    FonCandidateList set;
    if (FonMapCandidates(target, set) != SNV_OK) return noRoom(log);
    try {
        UnitList mapped;
        mapUnits(units, n, source, set, mapped);
        std::vector<FonUnitType> result = mapped.take();
        // FonMergePairs has to stand on the left of &&: the other way round, a cut in the mapping
        // would skip the merge.
        const bool whole = FonMergePairs(result, set, words, wordCount) && !mapped.cut();
        if (!whole)
            SNVReport(SNV_LOG_RESERVED, log, "Mapped phonemes pass the %zu units of a phrase; the rest is dropped\n",
                      kMaxMappedUnits);
        std::copy(result.begin(), result.end(), units);
        // The lists stop at kMaxMappedUnits, so the end unit still fits in the last record.
        units[result.size()] = {endWord, FON_CODE_END};
        *count = static_cast<uint32_t>(result.size());
    } catch (const std::bad_alloc&) {
        return noRoom(log);
    }
    return SNV_OK;
}
