// The stops b, v, p, d, t and g: a voiced stop at the start of a word or
// after a nasal, an approximant elsewhere, a stop before a voiceless letter.
#include "letter_rules.h"
#include "snv/engine_text.h"

namespace spanish {
namespace {

constexpr const char* kNasals = "mnñ"_et;  // m n ñ

}  // namespace

void ruleB(RuleState& s) {
    if (isVowel(s.at(-1)) && isVoiceless(s.at(1))) return s.decide("(40)", 27);
    if (s.first()) return s.decide("(41)", 30);
    if (isOneOf(s.at(-1), kNasals)) return s.decide("(42)", 30);
    if (s.at(-1) == 's' && s.castilianIdiolect3()) return s.decide("(42bis)", 25);
    s.decide("(43)", 19);
}

void ruleV(RuleState& s) {
    if (s.last()) return s.decide("(39)", 41);
    ruleB(s);
}

void ruleP(RuleState& s) {
    uint8_t next = s.at(1);
    if (s.at(-1) == 'm' && isConsonant(next) && next != 'r' && next != 'l') return s.decide("(22)");
    if (isVoiced(next) && !isOneOf(next, "rln")) return s.decide("(23)", 19);
    if (next == 'n') return s.decide("(23)", s.dialect == SPANISH_CASTILIAN ? 19 : 27);
    if (!s.first()) return s.decide("(26)", 27);
    if (next == 's' || next == 't') return s.decide("(24)");
    if (next == 'h') return s.decide("(25)", 41);
    s.decide("(26)", 27);
}

void ruleD(RuleState& s) {
    if (s.first()) return s.decide("(44)", 32);
    if (isOneOf(s.at(-1), "mnñl"_et)) return s.decide("(45)", 32);
    if (isVoiceless(s.at(1)) && isVowel(s.at(-1))) return s.decide("(46)", 28);
    if (s.at(-1) == 's' && s.castilianIdiolect3()) return s.decide("(46bis)", 24);
    s.decide("(47)", 23);
}

void ruleT(RuleState& s) {
    uint8_t next = s.at(1);
    if (isOneOf(s.at(-1), "ns") && isConsonant(next) && !isOneOf(next, "rlzxh")) return s.decide("(27)");
    if (next == 'z') {
        s.consume();
        return s.decide("(27-1)", 37);
    }
    if (next == 'l' || next == 'n') return s.decide("(28)", s.dialect == SPANISH_CASTILIAN ? 23 : 28);
    if (isVoiced(next) && next != 'r') return s.decide("(29)", 23);
    if (next == 'x') {
        s.consume();
        return s.decide("(30)", 38);
    }
    s.decide("(31)", 28);
}

void ruleG(RuleState& s) {
    constexpr const char* kHardNeighbours = "uüúùáàóòaorl"_et;  // u ü ú ù á à ó ò a o r l
    uint8_t next = s.at(1);
    if (s.first() && isOneOf(next, kHardNeighbours)) return s.decide("(48)", 34);
    if (s.at(-1) == 'n' && isOneOf(next, kHardNeighbours)) return s.decide("(49)", 34);
    if (isOneOf(next, "eiéèíì"_et)) return s.decide("(50)", s.pick({45, 45, 45, 46, 46, 46}));
    if (s.first() && next == 'n') return s.decide("(51)");
    if (isVoiceless(next)) return s.decide("(52) - (53) - (54)", 29);
    if (s.at(-1) == 's' && s.castilianIdiolect3()) return s.decide("(54bis)", 26);
    s.decide("(55)", 21);
}

}  // namespace spanish
