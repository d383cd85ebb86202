// The nasals m and n, which take the place of the consonant after them, and
// the liquids l and r, with the dialects' "ll" and the trilled "rr".
#include "letter_rules.h"
#include "snv/engine_text.h"

namespace spanish {
namespace {

// Codes by dialect, castilian, mexican, argentine, chilean, americanspanish,
// spanish: the one sound of "ll".
constexpr DialectCodes kLLBeforeConsonant = {63, 62, 47, 62, 62, 62};
constexpr DialectCodes kLLBetweenVowels = {63, 36, 47, 55, 55, 55};
constexpr DialectCodes kLLElsewhere = {63, 36, 47, 36, 36, 63};  // spanish: only word-initial

bool nextTwoAre(const RuleState& s, const char* pair) { return s.at(1) == pair[0] && s.at(2) == pair[1]; }

// 'l' before a second 'l'; false when the "ll" is left to two rules.
bool decideDoubleL(RuleState& s) {
    uint8_t after = s.at(2);
    if (after == 0 || isConsonant(after)) {
        s.consume();
        s.decide("(71)", s.pick(kLLBeforeConsonant));
        return true;
    }
    if (isVowel(s.at(-1)) && isVowel(after)) {
        s.consume();
        s.decide("(71-1)", s.pick(kLLBetweenVowels));
        return true;
    }
    if (s.dialect != SPANISH_SPANISH) {
        s.consume();
        s.decide("(71-2)", s.pick(kLLElsewhere));
        return true;
    }
    if (isVowel(s.at(-1)) || isConsonant(s.at(-1))) return false;
    s.consume();
    s.decide("(71-2(spanish))", s.pick(kLLElsewhere));
    return true;
}

}  // namespace

void ruleM(RuleState& s) { s.decide("(98)", 56); }

void ruleN(RuleState& s) {
    uint8_t next = s.at(1);
    if (isOneOf(next, "vpb")) return s.decide("(63)", 56);
    if (next == 'f') return s.decide("(64)", 58);
    if (nextTwoAre(s, "ch") || nextTwoAre(s, "ll") || next == 'y' || next == 0xF1) return s.decide("(65)", 61);
    if (s.first() && next == 'j') {
        s.consume();
        return s.decide("(68bis)", 60);
    }
    bool beforeVelarC = next == 'c' && isOneOf(s.at(2), "aouáóúrl"_et);
    if (beforeVelarC || isOneOf(next, "jqk") || (next == 'g' && s.at(2) != 0)) return s.decide("(66)", 59);
    if (next == 'g') {
        s.consume();
        return s.decide("(67 - 68)", 59);
    }
    s.decide("(69)", 57);
}

void ruleL(RuleState& s) {
    bool beforePalatal = nextTwoAre(s, "ch") || s.at(1) == 0xF1;
    if (beforePalatal && (s.first() || s.at(-1) != 'l')) return s.decide("(70)", 66);
    if (s.at(1) == 'l' && decideDoubleL(s)) return;
    s.decide("(72)", 62);
}

void ruleR(RuleState& s) {
    if (s.first()) return s.decide("(76)", 68);
    if (s.at(1) == 'r' && s.at(2) != 0) {
        s.consume();
        return s.decide("(77)", 68);
    }
    if (isOneOf(s.at(-1), "nlsz") && s.at(1) != 'r') return s.decide("(78)", s.pick({68, 68, 68, 68, 20, 20}));
    s.decide("(79)", 67);
}

}  // namespace spanish
