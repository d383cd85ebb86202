// c, x and h: the letters read as a velar, a sibilant or an affricate by
// what follows them, and the 'h', silent but in Mexican "hue", "hua".
#include "letter_rules.h"
#include "snv/engine_text.h"

namespace spanish {
namespace {

// The next two letters are 'c' and one of the letters of vowels.
bool beforeCAnd(const RuleState& s, const char* vowels) { return s.at(1) == 'c' && isOneOf(s.at(2), vowels); }

constexpr const char* kFrontVowels = "eéií"_et;  // e é i í

}  // namespace

void ruleC(RuleState& s) {
    uint8_t next = s.at(1);
    if (s.at(-1) == 'n' && isConsonant(next) && !isOneOf(next, "rlh")) return s.decide("(32)");
    if (isOneOf(next, "eiéíèì"_et)) return s.decide("(33)", s.pick({48, 42, 42, 42, 42, 48}));
    if (next == 'h') return s.decide("(34)", 38);
    if (isVowel(s.at(-1)) && next == 'n') return s.decide("(35)", s.pick({21, 29, 21, 29, 29, 29}));
    if (isVowel(s.at(-1)) && isVoiced(next) && next != 'r' && next != 'l') return s.decide("(35)", 21);
    if (s.first() && next == 'n') return s.decide("(36)");
    if (next == 'k') {
        s.consume();
        return s.decide("(37)", 29);
    }
    s.decide("(38)", 29);
}

// Two codes, "k s", in most cases; one where the dialect softens it.
void ruleX(RuleState& s) {
    bool sibilantAlone = s.dialect == SPANISH_CASTILIAN || s.dialect == SPANISH_SPANISH;
    if (s.first() && isConsonant(s.at(1))) return s.decide("(73)", 7, 42);
    if (s.first()) return sibilantAlone ? s.decide("(74)", 44) : s.decide("(74)", 29, 42);
    if (s.at(1) == 's' || beforeCAnd(s, kFrontVowels)) {
        return sibilantAlone ? s.decide("(75)", 29, 42) : s.decide("(75)", 29);
    }
    if (beforeCAnd(s, "aouáóú"_et)) return s.decide("(75bis)", 29, 42);
    s.decide("(75bisbis)", 29, 42);
}

void ruleH(RuleState& s) {
    bool beforeUeUa = s.at(1) == 'u' && isOneOf(s.at(2), "eéaá"_et);
    if (s.dialect == SPANISH_MEXICAN && (s.first() || !isConsonant(s.at(-1))) && beforeUeUa) {
        return s.decide("(99)", s.first() ? 34 : 21);
    }
    s.decide("(99bis)");
}

}  // namespace spanish
