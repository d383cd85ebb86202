// The sibilants s and z, whose sound before another consonant is what tells
// the dialects apart most: voiced, aspirated, or kept.
#include "letter_rules.h"
#include "snv/engine_text.h"

namespace spanish {
namespace {

bool argentineOrChilean(const RuleState& s) { return s.dialect == SPANISH_ARGENTINE || s.dialect == SPANISH_CHILEAN; }

// Next is 'b' or 'v'; in Argentine and Chilean also 'r', or an 'l' that does
// not begin "ll".
bool beforeVoicedCluster(const RuleState& s) {
    uint8_t next = s.at(1);
    if (next == 'b' || next == 'v') return true;
    return argentineOrChilean(s) && (next == 'r' || (next == 'l' && s.at(2) != 'l'));
}

// Next is "ll", or 'y' before a vowel.
bool beforePalatal(const RuleState& s) {
    return (s.at(1) == 'l' && s.at(2) == 'l') || (s.at(1) == 'y' && isVowel(s.at(2)));
}

// Codes by dialect, castilian, mexican, argentine, chilean, americanspanish,
// spanish. Voicing: before a voiced cluster (and, for z, before 'd').
constexpr DialectCodes kSVoicing = {42, 43, 54, 54, 43, 43};
constexpr DialectCodes kSBeforeG = {42, 42, 54, 54, 43, 54};
constexpr DialectCodes kSBeforePalatal = {42, 43, 47, 54, 43, 43};
constexpr DialectCodes kSBeforeVoiceless = {42, 42, 53, 53, 53, 53};
constexpr DialectCodes kSElsewhere = {42, 42, 54, 54, 54, 54};

// Castilian has decided by "(60-1)" before the rules of these tables.
constexpr DialectCodes kZVoicing = {48, 43, 54, 54, 43, 51};
constexpr DialectCodes kZBeforeG = {48, 42, 54, 54, 43, 50};
constexpr DialectCodes kZBeforePalatal = {48, 43, 47, 54, 43, 51};
constexpr DialectCodes kZBeforeVoiceless = {48, 42, 53, 53, 53, 49};
constexpr DialectCodes kZElsewhere = {48, 42, 54, 54, 54, 50};

// 's' before 'd'.
void sBeforeD(RuleState& s) {
    if (argentineOrChilean(s)) return s.decide("(59-1-1)", 54);
    if (s.dialect == SPANISH_AMERICAN || s.dialect == SPANISH_SPANISH || s.castilianIdiolect3()) {
        return s.decide("(59-1-3)", 42);
    }
    s.decide("(59-1-2)", 43);
}

}  // namespace

void ruleS(RuleState& s) {
    uint8_t next = s.at(1);
    if (next == 'h' && (s.first() || s.at(2) == 0 || isConsonant(s.at(2)))) return s.decide("(57)", 44);
    if (s.at(-1) == 'n') return s.decide("(58)", 42);
    if (!s.first() && next == 's') {
        s.consume();
        return s.decide("(59)", 42);
    }
    if (next == 'd') return sBeforeD(s);
    if (beforeVoicedCluster(s)) return s.decide("(59-2)", s.pick(kSVoicing));
    if (next == 'g') return s.decide("(59-2 bis)", s.pick(kSBeforeG));
    if (beforePalatal(s)) return s.decide("(59-3)", s.pick(kSBeforePalatal));
    bool beforeSoftC = next == 'c' && isOneOf(s.at(2), "eéií"_et);
    if (beforeSoftC && (argentineOrChilean(s) || s.dialect == SPANISH_AMERICAN)) return s.decide("(59-4a)");
    if (s.dialect == SPANISH_CHILEAN && (next == 't' || next == 'f') && isVowel(s.at(-1))) {
        return s.decide("(59-4 pre)", 54);
    }
    if (isVoiceless(next) && isVowel(s.at(-1))) return s.decide("(59-4)", s.pick(kSBeforeVoiceless));
    bool castilianIdiolect12 = s.dialect == SPANISH_CASTILIAN && (s.idiolect == 1 || s.idiolect == 2);
    if (castilianIdiolect12 && (next == 'm' || next == 'n')) return s.decide("(59-4 bis)", 43);
    if (!isVoiced(next)) return s.decide("(59-6)", 42);
    s.decide("(59-5)", s.pick(kSElsewhere));
}

void ruleZ(RuleState& s) {
    uint8_t next = s.at(1);
    if (next == 'z') {
        s.consume();
        return s.decide("(60)", 37);
    }
    if (s.dialect == SPANISH_CASTILIAN) return s.decide("(60-1)", 48);
    if (s.at(-1) == 'n') return s.decide("(61)", s.dialect == SPANISH_SPANISH ? 48 : 42);
    if (next == 'd') return s.decide("(61-1)", s.pick(kZVoicing));
    if (beforeVoicedCluster(s)) return s.decide("(61-2)", s.pick(kZVoicing));
    if (next == 'g') return s.decide("(61-2 bis)", s.pick(kZBeforeG));
    if (beforePalatal(s)) return s.decide("(61-3)", s.pick(kZBeforePalatal));
    if (isVoiceless(next)) return s.decide("(61-4)", s.pick(kZBeforeVoiceless));
    if (!isVoiced(next)) return s.decide("(62)", s.dialect == SPANISH_SPANISH ? 48 : 42);
    s.decide("(61-5)", s.pick(kZElsewhere));
}

}  // namespace spanish
