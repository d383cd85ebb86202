// Letters whose code does not depend on their neighbours, or hardly: the
// plain and accented vowels, f, k, q, ñ, and the few with one condition.
#include "letter_rules.h"
#include "snv/engine_text.h"

namespace spanish {
namespace {

struct FixedCode {
    const char* letters;
    uint8_t code;
    const char* label;
};

constexpr FixedCode kFixedCodes[] = {
    {"a", 5, "(83)"},     {"àá"_et, 4, "(84)"},                                             // à á
    {"e", 7, "(85)"},     {"èé"_et, 6, "(86)"},                                             // è é
    {"o", 11, "(87)"},    {"òó"_et, 10, "(88)"},                                            // ò ó
    {"ìí"_et, 8, "(89)"},                                                                   // ì í
    {"ý"_et, 8, "(93)"},                                                                    // ý
    {"f", 41, "(96)"},    {"k", 29, "(92)"},     {"q", 29, "(94)"}, {"ñÑ"_et, 60, "(95)"},  // ñ Ñ
};

}  // namespace

bool writeFixedCode(RuleState& s) {
    for (const FixedCode& fixed : kFixedCodes) {
        if (isOneOf(s.at(0), fixed.letters)) {
            s.decide(fixed.label, fixed.code);
            return true;
        }
    }
    return false;
}

void ruleStressedU(RuleState& s) {
    if (s.at(1) == 'w') s.consume();
    s.decide("(90)", 12);
}

void ruleDiaeresisU(RuleState& s) { s.decide("(91)", s.first() || s.last() ? 13 : 16); }

// The palatal "c" before a front vowel where the dialect has it.
void ruleJ(RuleState& s) {
    bool palatal = s.dialect == SPANISH_CHILEAN || s.dialect == SPANISH_AMERICAN || s.dialect == SPANISH_SPANISH;
    s.decide("(97)", palatal && isOneOf(s.at(1), "eiéèíì"_et) ? 46 : 45);
}

}  // namespace spanish
