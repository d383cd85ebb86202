// Mapping phonemes of one table into another by their feature words: the
// scorers against hand-computed scores, the consonant stand-ins and vowel
// equivalences against small target sets, and whole unit lists.
#include "fon/phoneme_mapping.h"
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include "prosody_fixture.h"
#include "snv/textconv.h"
#include "testsupport/log_capture.h"

namespace {

// ---- feature words --------------------------------------------------------------------

constexpr uint32_t V = FON_FEAT_VOWEL, DIPH = FON_FEAT_VOWEL | FON_FEAT_DIPHTHONG, C = FON_FEAT_CONSONANT,
                   SPECIAL = FON_FEAT_SPECIAL;
// A monophthong's word is the OR of the class, one stress flag, one frontness and one height, with
// NAS or RND added where they apply. A diphthong keeps its first target in these same flags and
// puts its second target in the FON_VOW2_ ones, so clearing or testing a flag without the 2
// touches the first target and not the second.
constexpr uint32_t STR = FON_VOW_STRESSED, UNS = FON_VOW_UNSTRESSED, NAS = FON_VOW_NASALISED, RND = FON_VOW_ROUNDED;
constexpr uint32_t FRONT = FON_VOW_FRONT, CENTRAL = FON_VOW_CENTRAL, BACK = FON_VOW_BACK;
constexpr uint32_t HIGH = FON_VOW_HIGH, MIDHIGH = FON_VOW_MIDHIGH, MID = FON_VOW_MID, MIDLOW = FON_VOW_MIDLOW,
                   LOW = FON_VOW_LOW;
// Voicelessness has no flag of its own: kT is voiceless because VOICED is absent, and kD is simply
// kT with the bit added.
constexpr uint32_t VOICED = FON_CONS_VOICED;

// Vowels.
constexpr uint32_t kI = V | STR | FRONT | HIGH, kIUns = V | UNS | FRONT | HIGH, kE = V | STR | FRONT | MIDHIGH,
                   kEps = V | STR | FRONT | MIDLOW, kENas = kE | NAS, kU = V | STR | BACK | HIGH | RND,
                   kA = V | STR | CENTRAL | LOW, kAUns = V | UNS | CENTRAL | LOW, kABack = V | STR | BACK | LOW,
                   kSchwa = V | STR | CENTRAL | MID, kO = V | STR | BACK | MIDHIGH | RND;
// ai: stressed low central to high front.
constexpr uint32_t kAi = DIPH | STR | CENTRAL | LOW | FON_VOW2_FRONT | FON_VOW2_HIGH;
// Consonants.
constexpr uint32_t kT = C | FON_CONS_PLOSIVE | FON_CONS_ALVEOLAR, kD = kT | VOICED,
                   kK = C | FON_CONS_PLOSIVE | FON_CONS_VELAR, kS = C | FON_CONS_FRICATIVE | FON_CONS_ALVEOLAR,
                   kSh = C | FON_CONS_FRICATIVE | FON_CONS_POSTALVEOLAR,
                   kTSh = C | FON_CONS_AFFRICATE | FON_CONS_POSTALVEOLAR,
                   kTDental = C | FON_CONS_PLOSIVE | FON_CONS_DENTAL, kP = C | FON_CONS_PLOSIVE | FON_CONS_BILABIAL,
                   kR = C | VOICED | FON_CONS_TRILL | FON_CONS_ALVEOLAR,
                   kTap = C | VOICED | FON_CONS_TAPFLAP | FON_CONS_ALVEOLAR,
                   kUvularR = C | VOICED | FON_CONS_TRILL | FON_CONS_UVULAR,
                   kL = C | VOICED | FON_CONS_LATERAL | FON_CONS_ALVEOLAR,
                   kN = C | VOICED | FON_CONS_NASAL | FON_CONS_ALVEOLAR,
                   kM = C | VOICED | FON_CONS_NASAL | FON_CONS_BILABIAL,
                   kNg = C | VOICED | FON_CONS_NASAL | FON_CONS_VELAR,
                   kGlottalStop = C | FON_CONS_PLOSIVE | FON_CONS_GLOTTAL,
                   kJ = C | FON_CONS_SEMICONSONANT | VOICED | FON_CONS_APPROXIMANT | FON_CONS_PALATAL;

// A candidate list of the given words, after the four reserved rows.
FonCandidateList setOf(std::vector<uint32_t> words) {
    // The second field repeats the row's index, so the first given word gets code 4, the next 5.
    // The tests rely on this, since a chosen code is used directly as an index into the list. The
    // size is read before push_back grows the list. Every given word is named "x" until a test
    // renames it.
    FonCandidateList set = {{"", 0, 0}, {"^", 1, 0}, {"#", 2, 0}, {"@", 3, 0}};
    for (uint32_t w : words) set.push_back({"x", static_cast<uint8_t>(set.size()), w});
    return set;
}

struct ScoreCase {
    uint32_t s;
    uint32_t c;
    int32_t score;
    std::vector<uint32_t> set = {};
};

// Takes a plain function pointer, so wrappers passed here must be lambdas without captures. The
// trace prints both words in hex, which is the only way to tell which row of a table failed.
void expectScores(int32_t (*scorer)(uint32_t, uint32_t, const FonCandidateList&), const std::vector<ScoreCase>& cases) {
    for (const ScoreCase& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.s << " against " << k.c);
        EXPECT_EQ(scorer(k.s, k.c, setOf(k.set)), k.score);
    }
}

// The sums are left unfolded so that each term can be matched to a feature: 5 to start with, -2
// for a different stress, -1 for nasal against oral, then frontness, height and rounding. An
// equivalence of FonFrontnessMatch raises the frontness term from 15 to 29. That makes the score
// depend on the set: nasal e against ɛ is 45 when the set has no nasal e, but 31 when it has one.
TEST(PhonemeScores, Vowels) {
    expectScores(FonScoreVowel, {
                                    {kI, kIUns, 5 - 2 + 15 + 14},             // stress differs
                                    {kI, kE, 5 + 15 + 8},                     // two heights apart
                                    {kU, kI, 5 + 1 + 14 - 14},                // back against front, one rounded
                                    {kA, kABack, 5 + 29 + 14},                // low vowels are the same frontness
                                    {kENas, kE, 5 - 1 + 15 + 14},             // nasal against oral
                                    {kENas, kEps, 5 - 1 + 29 + 12},           // no e or nasal e: ɛ stands in
                                    {kENas, kEps, 5 - 1 + 15 + 12, {kENas}},  // a nasal e in the set
                                });
}

// A diphthong is scored in three ways: whole against a diphthong, half by half against single
// vowels, and, when it starts from a central vowel, whole against one vowel. The full match of ai
// is 6 + 28 + 14 + 14 + 14 = 76; lowering the end of the glide from high to mid-high costs 6 and
// gives 70.
TEST(PhonemeScores, Diphthongs) {
    // The height bit of the second target is cleared before the new one is set; OR alone would
    // leave two heights in the word.
    const uint32_t aE = (kAi & ~FON_VOW2_HIGH) | FON_VOW2_MIDHIGH;
    expectScores(FonScoreDiphthong, {{kAi, kAi, 6 + 28 + 14 + 14 + 14}, {kAi, aE, 6 + 28 + 14 + 14 + 8}});
    // Fixes the part number at 1, the first target, so that the four-argument scorer fits the
    // signature expectScores takes.
    const auto first = [](uint32_t s, uint32_t c, const FonCandidateList& set) {
        return FonScoreDiphthongPart(s, c, 1, set);
    };
    // Part 2 compares the candidate with the second target, the FON_VOW2_ flags of the source.
    const auto second = [](uint32_t s, uint32_t c, const FonCandidateList& set) {
        return FonScoreDiphthongPart(s, c, 2, set);
    };
    // ai's nucleus is its first target: a stressed first vowel gains, a
    // stressed second vowel loses.
    expectScores(first, {{kAi, kA, 2 + 28 + 14}, {kAi, kAUns, 28 + 14}});
    // The second target of ai lies outside the nucleus, so the unstressed i scores 30 and the
    // stressed one 26. This is what makes ai come out as a stressed a followed by an unstressed i
    // in ClosestPhonemes.
    expectScores(second, {{kAi, kIUns, 2 + 14 + 14}, {kAi, kI, -2 + 14 + 14}});
    // Schwa gliding to a back vowel is compared with a single o and scores 5 + 15 + 14 + 15 = 49.
    // The second row swaps the stress flag rather than adding one, and the mismatch costs 2, as it
    // does for plain vowels.
    const uint32_t centralDiphthong = DIPH | STR | CENTRAL | MID | FON_VOW2_BACK | FON_VOW2_MIDHIGH_HIGH;
    expectScores(FonScoreCentralDiphthong, {{centralDiphthong, kO, 5 + 15 + 14 + 15},
                                            {(centralDiphthong & ~STR) | UNS, kO, 5 - 2 + 15 + 14 + 15}});
}

// The result is 0 for an unstressed diphthong, otherwise 1 or 2 for the target that carries the
// stress. The low vowel wins on either side: ai gives 1, ia gives 2. Against a high vowel the mid
// central one loses on either side: schwa-u gives 2, i-schwa gives 1. Openness alone therefore
// does not decide it.
TEST(PhonemeScores, Nucleus) {
    const uint32_t ia = DIPH | STR | FRONT | HIGH | FON_VOW2_CENTRAL | FON_VOW2_LOW;
    const uint32_t schwaU = DIPH | STR | CENTRAL | MID | FON_VOW2_BACK | FON_VOW2_HIGH;
    const uint32_t iSchwa = DIPH | STR | FRONT | HIGH | FON_VOW2_CENTRAL | FON_VOW2_MID;
    const std::pair<uint32_t, int> cases[] = {{(kAi & ~STR) | UNS, 0}, {kAi, 1}, {ia, 2}, {schwaU, 2}, {iSchwa, 1}};
    for (auto [word, nucleus] : cases) EXPECT_EQ(FonNucleus(word), nucleus) << std::hex << word;
}

// A semi-consonant is scored against vowels through its place: palatal behaves as a high front
// vowel, velar with bilabial as a high back rounded one, and an alveolar gets 0. A stressed
// candidate loses 2, so the unstressed vowel is preferred. The j against o row adds up to 5 - 2 +
// 1 + 8 - 14 = -2, a negative score that must survive as such.
TEST(PhonemeScores, SemiVowels) {
    const uint32_t w = C | FON_CONS_SEMICONSONANT | VOICED | FON_CONS_APPROXIMANT | FON_CONS_VELAR | FON_CONS_BILABIAL;
    const uint32_t alveolar = C | FON_CONS_SEMICONSONANT | FON_CONS_APPROXIMANT | FON_CONS_ALVEOLAR;
    expectScores(FonScoreSemiVowel, {{kJ, V | UNS | FRONT | HIGH, 5 + 15 + 14},
                                     {kJ, kO, 5 - 2 + 1 + 8 - 14},
                                     {w, V | UNS | BACK | HIGH | RND, 5 + 15 + 14 + 15},
                                     {alveolar, kIUns, 0}});
}

// A full match is 7 for place, 22 for manner, 2 for voicing and 6 for the remaining features, 37
// in all. The later terms are added only once place and manner reach 23 together: t against k has
// the manner alone, stops at 22 and gets no credit for voicing. A candidate with two places, one
// of them shared, earns 7 / 2 + 1 = 4 in integer arithmetic instead of 7.
TEST(PhonemeScores, Consonants) {
    const uint32_t alveoPalatalStop = C | FON_CONS_PLOSIVE | FON_CONS_ALVEOLAR | FON_CONS_PALATAL;
    const uint32_t palatalApprox = C | VOICED | FON_CONS_APPROXIMANT | FON_CONS_PALATAL;
    const uint32_t velarApprox = C | VOICED | FON_CONS_APPROXIMANT | FON_CONS_VELAR;
    // Two places in one word, postalveolar and velar. As a match for ʃ it earns half the place
    // score and loses a further 7, giving 19; as the fricative half of tʃ it gets 0 below.
    const uint32_t sj = kSh | FON_CONS_VELAR;
    expectScores(FonScoreConsonant, {
                                        {kT, kT, 7 + 22 + 2 + 6},
                                        {kT, kD, 7 + 22 + 6},                            // voicing differs
                                        {kT, kK, 22},                                    // below 23: no more
                                        {kT, kS, 7},                                     // no manner shared
                                        {kT, alveoPalatalStop, 7 / 2 + 1 + 22 + 2 + 6},  // two places
                                        {kJ, palatalApprox, 7 + 22 + 22 + 2 + 6},        // semi-consonant
                                        {kJ, velarApprox, 22},
                                        {kSh, sj, 7 / 2 + 1 + 22 - 7},
                                        {kP, kP | FON_CONS_ASPIRATED, 7 + 22 + 2 + 5},
                                        {kUvularR, kR, 7 + 22 + 2 + 6, {kR}},            // r stands in for ʀ
                                        {kUvularR, kR, 3 + 22 + 2 + 6, {kR, kUvularR}},  // the set has ʀ
                                    });
    // Part 1 asks how well a plosive serves as the closure of an affricate.
    const auto stop = [](uint32_t s, uint32_t c, const FonCandidateList& set) {
        return FonScoreAffricatePart(s, c, 1, set);
    };
    // Part 2 asks the same of a fricative as the release.
    const auto fricative = [](uint32_t s, uint32_t c, const FonCandidateList& set) {
        return FonScoreAffricatePart(s, c, 2, set);
    };
    // An affricate has a single place flag, yet its closure may belong elsewhere: tʃ is
    // postalveolar and closes as t, pf is labiodental and closes as p. Those pairs count as full
    // matches of 37. A dental t earns that for ts only while the set has no alveolar t; with one
    // present it drops to 3 + 22 + 2 + 6 = 33, so the alveolar wins.
    const uint32_t ts = C | FON_CONS_AFFRICATE | FON_CONS_ALVEOLAR;
    const uint32_t pf = C | FON_CONS_AFFRICATE | FON_CONS_LABIODENTAL;
    expectScores(stop, {{kTSh, kT, 37, {kT}},            // tʃ stops as t
                        {ts, kTDental, 37, {kTDental}},  // no t: ts stops as t̪
                        {ts, kTDental, 3 + 22 + 2 + 6, {kT, kTDental}},
                        {pf, kP, 37}});
    // The release keeps the affricate's own place, so ʃ is the full match for tʃ. An s still
    // scores 31, which leaves it usable where the set has no ʃ, whereas the two-place fricative is
    // ruled out with 0.
    expectScores(fricative, {{kTSh, kSh, 37}, {kTSh, sj, 0}, {kTSh, kS, 1 + 22 + 2 + 6}});
}

TEST(PhonemeScores, FrontnessEquivalences) {
    // openO differs from wedge in the rounding bit alone, so the first two rows show that rounding
    // by itself blocks the match with a low vowel.
    const uint32_t y = V | STR | FRONT | HIGH | RND, wedge = V | STR | BACK | MIDLOW, openO = wedge | RND;
    struct Case {
        uint32_t s, c;
        std::vector<uint32_t> set;
        // Compares the second targets of two diphthongs when true, the plain vowel or first target
        // when false.
        bool second;
        bool match;
    };
    // The rows with second set apply the schwa rule to the end of a glide, and a plain schwa in
    // the set blocks it there too. In the last row the set has e, so e does not become ɛ. Were the
    // low flag of the first target taken for nasality, the missing nasal e would turn the answer
    // to true, as in the row for nasal e with {kE}.
    const Case cases[] = {
        {wedge, kA, {}, false, true},          // mid-low back unrounded and low
        {openO, kA, {}, false, false},         // rounded: no
        {kSchwa, kE, {kI}, false, true},       // no schwa: e
        {kSchwa, kE, {kSchwa}, false, false},  // the set has one
        {kSchwa,
         kE,
         {DIPH | STR | CENTRAL | MID | FON_VOW2_FRONT | FON_VOW2_HIGH},
         false,
         true},                                         // a diphthong's does not count
        {kSchwa, kE, {kSchwa | SPECIAL}, false, true},  // nor a special one
        {y, kU, {kI}, false, true},                     // no front rounded vowel: u
        {y, kU, {y}, false, false},
        {V | STR | CENTRAL | MIDLOW, V | STR | FRONT | MIDLOW | RND, {}, false, true},
        {kE, kEps, {kI}, false, true},  // no e: ɛ
        {kE, kEps, {kE}, false, false},
        {kEps, kE, {kE}, false, true},     // no ɛ: e
        {kENas, kEps, {kE}, false, true},  // no nasal e: ɛ
        {kENas, kEps, {kE, kENas}, false, false},
        {DIPH | FON_VOW2_CENTRAL | FON_VOW2_MID, DIPH | FON_VOW2_FRONT | FON_VOW2_MIDHIGH, {}, true, true},
        {DIPH | FON_VOW2_CENTRAL | FON_VOW2_MID, DIPH | FON_VOW2_FRONT | FON_VOW2_MIDHIGH, {kSchwa}, true, false},
        // A low first target is not read as a nasal second target.
        {DIPH | LOW | FON_VOW2_FRONT | FON_VOW2_MIDHIGH, DIPH | FON_VOW2_FRONT | FON_VOW2_MIDLOW, {kE}, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.s << " against " << k.c);
        EXPECT_EQ(FonFrontnessMatch(k.s, k.c, k.second, setOf(k.set)), k.match);
    }
}

// FonAdjustConsonant rewrites the candidate before it is scored. Where the candidate may stand in,
// the result is normally the source's own word, so scoring then sees a perfect match; otherwise
// the candidate comes back unchanged. Whether it may stand in depends on what else the set offers:
// l replaces ʀ when there is no r, but stays l as soon as an r is present.
TEST(PhonemeScores, ConsonantStandIns) {
    const uint32_t uvularFric = C | VOICED | FON_CONS_FRICATIVE | FON_CONS_UVULAR;
    const uint32_t x = C | FON_CONS_FRICATIVE | FON_CONS_VELAR, h = C | FON_CONS_FRICATIVE | FON_CONS_GLOTTAL;
    const uint32_t theta = C | FON_CONS_FRICATIVE | FON_CONS_DENTAL, eth = theta | VOICED;
    const uint32_t dentalApprox = C | VOICED | FON_CONS_APPROXIMANT | FON_CONS_DENTAL;
    const uint32_t alveoloPalatal = C | FON_CONS_FRICATIVE | FON_CONS_ALVEOLAR | FON_CONS_PALATAL;
    const uint32_t retroflexFric = C | FON_CONS_FRICATIVE | FON_CONS_RETROFLEX;
    const uint32_t palatalStop = C | FON_CONS_PLOSIVE | FON_CONS_PALATAL;
    const uint32_t palatalLateral = C | VOICED | FON_CONS_LATERAL | FON_CONS_PALATAL;
    // Built from j by exchanging the palatal place for velar and bilabial, so the semi-consonant,
    // voicing and approximant flags remain.
    const uint32_t w = (kJ & ~FON_CONS_PALATAL) | FON_CONS_VELAR | FON_CONS_BILABIAL;
    const uint32_t labiodentalApprox = C | VOICED | FON_CONS_APPROXIMANT | FON_CONS_LABIODENTAL;
    struct Case {
        uint32_t s, c;
        std::vector<uint32_t> set;
        uint32_t adjusted;
    };
    const Case cases[] = {
        {kUvularR, kR, {kR}, kUvularR},
        {kUvularR, kL, {kL}, kUvularR},                      // no other r: l
        {kUvularR, kL, {kR, kL}, kL},                        // an r: l stays
        {kUvularR, kR, {kR, kUvularR}, kR},                  // the set has ʀ
        {kUvularR, kR, {kR, kUvularR | SPECIAL}, kUvularR},  // a special ʀ does not count
        {uvularFric, kR, {kR}, uvularFric},
        {x, h, {h}, x},
        {x, kK, {kK}, x},
        {kR, kTap, {kTap}, kR},
        {kNg, kN, {kN}, kNg},
        {kNg, kM, {kM}, kNg},
        {kNg, kM, {kM, kN}, kM},  // n is there: m stays
        {theta, kT, {kT}, theta},
        {theta, kT, {kT, dentalApprox}, kT},
        {eth, kTDental | VOICED, {kTDental | VOICED}, eth},
        {alveoloPalatal, kSh, {kSh}, alveoloPalatal},
        {kSh, alveoloPalatal, {alveoloPalatal}, kSh},
        {kSh, alveoloPalatal, {alveoloPalatal, retroflexFric}, alveoloPalatal},
        {kSh, alveoloPalatal, {alveoloPalatal, kTSh}, kSh},  // an affricate is no ʃ
        {palatalStop, palatalLateral, {palatalLateral}, C | VOICED | FON_CONS_PLOSIVE | FON_CONS_PALATAL},
        {w, labiodentalApprox, {labiodentalApprox}, w & ~FON_CONS_SEMICONSONANT},
        {kT, kK, {kK}, kK},  // nothing to stand in for
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.s << " against " << k.c);
        EXPECT_EQ(FonAdjustConsonant(k.s, k.c, setOf(k.set)), k.adjusted);
    }
}

// A higher score wins outright. On equal scores above zero, a candidate of the source's class
// beats one of another class, then the word with fewer feature bits beats the one with more. If
// that is equal too, the current best stays, so the result depends on the order in which
// candidates are offered.
TEST(PhonemeScores, TieBreak) {
    struct Case {
        // x is the score of the candidate, y that of the best so far.
        int32_t x, y;
        uint32_t candidate, best;
        bool better;
    };
    const Case cases[] = {
        {5, 4, kT, kI, true},        {4, 5, kI, kT, false}, {0, 0, kI, kT, false},  // a tie at 0 never wins
        {5, 5, kI, kT, true},                                                       // of the source's class (vowel)
        {5, 5, kT, kI, false},        // another class loses to the source's
        {5, 5, kI, kI | RND, true},   // fewer bits
        {5, 5, kI | RND, kI, false},  // more bits
        {5, 5, kIUns, kI, false},     // as many: the best stays
    };
    for (const Case& k : cases)
        EXPECT_EQ(FonBetterCandidate(k.x, k.y, fon::kClassVowel, k.candidate, k.best), k.better);
}

// ---- choosing ---------------------------------------------------------------------------

using prosodytest::codeOf;

// Uses EXPECT because ASSERT returns without a value and so cannot be used in a function that
// returns one.
FonCandidateList voiceSet() {
    FonCandidateList set;
    EXPECT_EQ(FonMapCandidates(&prosodytest::kTable, set), SNV_OK);
    return set;
}

// The chosen codes end with a 0. That is possible because code 0 is a reserved row and cannot be a
// chosen phoneme; without the terminator the loop would run off the array.
std::vector<std::string> namesOf(const FonCandidateList& set, const uint32_t* chosen) {
    std::vector<std::string> names;
    for (const uint32_t* c = chosen; *c; ++c) names.push_back(set[*c].name);
    return names;
}

// Exact matches score 100 and bring no additions, so mapping a voice onto its own table must
// change nothing. This also demands that no two phoneme rows of the fixture normalise to the same
// features: both would get the same answer, and one of them would fail here. Keep that in mind
// when adding rows.
TEST(PhonemeChoice, ATableOntoItselfIsTheIdentity) {
    const FonCandidateList set = voiceSet();
    for (uint32_t row = FON_CODE_FIRST_PHONEME; row < prosodytest::kTable.count; ++row) {
        // Room for three codes and the closing 0, the most that FonFindClosestPhoneme hands back.
        uint32_t chosen[4];
        EXPECT_EQ(FonFindClosestPhoneme(FonNormaliseFeatures(&prosodytest::kTable, row), set, chosen), 100);
        EXPECT_EQ(chosen[0], row);
        EXPECT_EQ(chosen[1], 0u);
    }
}

// A score of 0 with no names is a marker, not an expectation: it sends the row to the separate
// checks for three additions. The row without features also has no names, but its score of 100
// keeps it on the normal path.
struct ChoiceCase {
    const char* what;
    uint32_t s;
    std::vector<uint32_t> set;  // empty: the voice's table
    int32_t score;
    std::vector<std::string> names;
};

// The scores join the part scorers above. The diphthong gives 44 for a and 30 for i, the affricate
// 37 for the stop and 36 for the fricative. Added phonemes do not count: nasal o scores 48 for the
// oral vowel alone, and the n after it adds nothing. The glottal stop still names p here, with 22;
// dropping so weak a match is left to FonMapPhonemeSet.
TEST(PhonemeChoice, ClosestPhonemes) {
    const ChoiceCase cases[] = {
        {"nasal vowel: the oral one and n", kO | NAS, {}, 5 - 1 + 15 + 14 + 15, {"`o", "n"}},
        {"uvular trill: r", kUvularR, {}, 7 + 22 + 2 + 6, {"r"}},
        {"diphthong: two vowels", kAi, {}, 44 + 30, {"`a", "i"}},
        {"affricate: stop and fricative",
         kTSh | FON_CONS_LOW_INITIAL_ENERGY,
         {kT | FON_CONS_LOW_INITIAL_ENERGY, kSh, kS},
         37 + 36,
         {"t", "$"}},
        {"syllabic n: a vowel before it", kN | FON_CONS_SYLLABIC, {}, 7 + 22 + 2 + 5, {"e", "n"}},
        // A nasal, rhotic, long mid-low central vowel asks for three more:
        // the first three are kept.
        {"three additions", V | STR | FON_VOW_LONG | NAS | FON_VOW_RHOTACISED | CENTRAL | MIDLOW, {}, 0, {}},
        {"glottal stop", kGlottalStop, {}, 22, {"p"}},
        {"no features", 0, {}, 100, {}},
    };
    for (const ChoiceCase& k : cases) {
        SCOPED_TRACE(k.what);
        FonCandidateList set = k.set.empty() ? voiceSet() : setOf(k.set);
        if (!k.set.empty()) {
            // setOf names every word "x", so the rows are renamed by position to make the result
            // readable. There are three names, so a case may bring at most three words of its own.
            const char* names[] = {"t", "$", "s"};
            for (size_t i = 0; i < k.set.size(); ++i) set[FON_CODE_FIRST_PHONEME + i].name = names[i];
        }
        uint32_t chosen[4];
        const int32_t score = FonFindClosestPhoneme(k.s, set, chosen);
        // Here the vowel takes the first place, n for the nasality and r for the rhotic quality
        // the next two, and the array is full. The vowel itself and the score are not compared.
        if (k.names.empty() && k.score == 0) {
            EXPECT_EQ(namesOf(set, chosen).size(), 3u);
            EXPECT_EQ(set[chosen[1]].name, std::string("n"));
            EXPECT_EQ(set[chosen[2]].name, std::string("r"));
            EXPECT_EQ(chosen[3], 0u);
            continue;
        }
        EXPECT_EQ(score, k.score);
        EXPECT_EQ(namesOf(set, chosen), k.names);
    }
}

// ---- unit lists -------------------------------------------------------------------------

// A foreign table: reserved rows, then phonemes the voice lacks or has.
constexpr FonPhonemeInfoType kForeignRows[] = {
    {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},  {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}}, {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}},
    {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}}, {"?", 4, 0, {}, kGlottalStop, 0, {}},  {"`o~", 5, 0, {}, kO | NAS, 0, {}},
    {"R", 6, 0, {}, kUvularR, 0, {}},      {"ai", 7, 0, {}, kAi, 0, {}},          {"tS", 8, 0, {}, 0x02021004, 0, {}},
    {"`a", 9, 0, {}, 0x00080821, 0, {}},
};
// Each row's code equals its index, ten rows in all, so code 200 used below has no row.
constexpr TabellaFonemi kForeign = {kForeignRows, std::size(kForeignRows)};

// The defaulted comparison lets EXPECT_EQ compare whole vectors of units.
struct Unit {
    uint32_t word;
    std::string name;  // in the source table for the input, the voice's for the output
    bool operator==(const Unit&) const = default;
};

// The list has the full FON_SENTENCE_UNITS entries however short the input is, because the mapping
// works in place and may write more units than it read. The end unit carries the number of the
// word after the last one.
std::vector<FonUnitType> unitsOf(const std::vector<Unit>& units, uint32_t endWord) {
    std::vector<FonUnitType> list(FON_SENTENCE_UNITS);
    size_t n = 0;
    // "?row" is a special name for a code outside the table; "?" alone is the glottal stop.
    for (const Unit& u : units) list[n++] = {u.word, u.name == "?row" ? uint8_t{200} : codeOf(u.name, &kForeign)};
    list[n] = {endWord, FON_CODE_END};
    return list;
}

// Reads the first count units, which leaves out the end unit, and looks the names up in the
// voice's table, since the codes have been rewritten by then.
std::vector<Unit> mapped(const std::vector<FonUnitType>& list, uint32_t count) {
    std::vector<Unit> out;
    for (uint32_t u = 0; u < count; ++u)
        out.push_back({list[u].word, SNVPhonemeName(&prosodytest::kTable, list[u].code)});
    return out;
}

// Nine units become eleven: the glottal stop goes, while nasal o, ai and the final r of "bar" add
// one each. The dropped unit was the whole of word 0, so that number vanishes from the output and
// the others are not renumbered.
TEST(PhonemeSetMapping, CodesWordsAndTheEndUnit) {
    testsupport::LogCapture log;
    std::vector<FonUnitType> list =
        unitsOf({{0, "?"}, {1, "`o~"}, {1, "R"}, {1, "#"}, {2, "^"}, {2, "ai"}, {3, "?row"}, {4, "tS"}, {4, "@"}}, 5);
    // Word 1, "kor", also ends in r, but its units already end in one, so no second r is added.
    // "bar" has no r among its units and gains one. The words merely point into these strings,
    // which must outlive the call.
    std::string texts[5] = {"a", "kor", "x", "y", "bar"};
    LesWordType words[5] = {};
    for (int w = 0; w < 5; ++w) words[w].text = texts[w].data();
    uint32_t count = 0;
    ASSERT_EQ(FonMapPhonemeSet(list.data(), &kForeign, &prosodytest::kTable, words, 5, &count, &log.ctx), SNV_OK);
    // The glottal stop (best score 22) is dropped; reserved codes pass; a
    // code without a row is unknown; "bar" ends in r before its pause.
    EXPECT_EQ(mapped(list, count), (std::vector<Unit>{{1, "`o"},
                                                      {1, "n"},
                                                      {1, "r"},
                                                      {1, "#"},
                                                      {2, "^"},
                                                      {2, "`a"},
                                                      {2, "i"},
                                                      {3, "^"},
                                                      {4, "T$"},
                                                      {4, "r"},
                                                      {4, "@"}}));
    // count does not include the end unit, which moves along with the list and keeps its word
    // number.
    EXPECT_EQ(list[count].code, FON_CODE_END);
    EXPECT_EQ(list[count].word, 5u);
}

// Vowel pairs of a word become the set's diphthong, consonant pairs its
// affricate; not across words, not before a pause.
TEST(PhonemeSetMapping, PairsMerge) {
    // The target has ai and the affricate besides their halves. Each code equals its row index, as
    // the mapping expects of a table.
    constexpr FonPhonemeInfoType rows[] = {
        {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},  {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
        {"#", 2, 0, {}, 0, IPA_CODE_NONE, {}}, {"@", 3, 0, {}, 0, IPA_CODE_NONE, {}},
        {"`a", 4, 0, {}, 0x00080821, 0, {}},   {"i", 5, 0, {}, 0x00002411, 0, {}},
        {"ai", 6, 0, {}, kAi, 0, {}},          {"t", 7, 0, {}, 0x02010014, 0, {}},
        {"$", 8, 0, {}, 0x00020104, 0, {}},    {"T$", 9, 0, {}, 0x02021004, 0, {}},
    };
    const TabellaFonemi target = {rows, std::size(rows)};
    const auto code = [](const char* name) { return codeOf(name); };
    std::vector<FonUnitType> list(FON_SENTENCE_UNITS);
    // Words 0 and 1 hold a complete pair each. The same vowels in words 2 and 3 are neighbours but
    // in different words, and the t of word 4 is followed by code 2, the pause. Eight units
    // therefore become six.
    const FonUnitType input[] = {{0, code("`a")}, {0, code("i")}, {1, code("t")}, {1, code("$")},   {2, code("`a")},
                                 {3, code("i")},  {4, code("t")}, {4, 2},         {5, FON_CODE_END}};
    std::copy(std::begin(input), std::end(input), list.begin());
    uint32_t count = 0;
    // Neither word texts nor a log context is given; both may be null.
    ASSERT_EQ(FonMapPhonemeSet(list.data(), &prosodytest::kTable, &target, nullptr, 5, &count, nullptr), SNV_OK);
    std::vector<std::pair<uint32_t, std::string>> out;
    for (uint32_t u = 0; u < count; ++u) out.push_back({list[u].word, SNVPhonemeName(&target, list[u].code)});
    EXPECT_EQ(out, (std::vector<std::pair<uint32_t, std::string>>{
                       {0, "ai"}, {1, "T$"}, {2, "`a"}, {3, "i"}, {4, "t"}, {4, "#"}}));
}

// Every unit asks for two and every word for a final r: the list stops at
// its 1023 units, with one report.
TEST(PhonemeSetMapping, AFullListStopsAtItsLimit) {
    // Unlimited, the 1023 input units would grow to 2046 vowels and 103 final r's. The output has
    // to stop one short of the array so that the end unit still fits.
    testsupport::LogCapture log;
    std::vector<FonUnitType> list(FON_SENTENCE_UNITS);
    // Ten units a word, so words 0 to 101 are full and word 102 has three.
    for (uint32_t u = 0; u < FON_SENTENCE_UNITS - 1; ++u) list[u] = {u / 10, codeOf("ai", &kForeign)};
    list[FON_SENTENCE_UNITS - 1] = {103, FON_CODE_END};
    std::string bar = "bar";
    std::vector<LesWordType> words(103);
    for (LesWordType& w : words) w.text = bar.data();
    uint32_t count = 0;
    ASSERT_EQ(FonMapPhonemeSet(list.data(), &kForeign, &prosodytest::kTable, words.data(), 103, &count, &log.ctx),
              SNV_OK);
    ASSERT_EQ(count, FON_SENTENCE_UNITS - 1u);
    // 20 vowels and an r a word: 48 whole words, then 15 units of the 49th.
    EXPECT_EQ(list[19].code, codeOf("i"));
    // The r is added at the word boundary although no pause follows it here.
    EXPECT_EQ(list[20].code, codeOf("r"));
    EXPECT_EQ(list[20].word, 0u);
    // 48 words of 21 units take 1008 places, leaving 15. That is seven pairs and one more a, so
    // the limit may cut a diphthong in half.
    EXPECT_EQ(list[count - 1].code, codeOf("`a"));
    EXPECT_EQ(list[count - 1].word, 48u);
    EXPECT_EQ(list[count].code, FON_CODE_END);
    // The end unit keeps the word number of the full sentence, 103, though the units stop in word
    // 48.
    EXPECT_EQ(list[count].word, 103u);
    int reports = 0;
    // Counts matching messages, so a report for each lost unit would fail as well as none.
    for (const std::string& m : log.messages) reports += m.find("units of a phrase") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
