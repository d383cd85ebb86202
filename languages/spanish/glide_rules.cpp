// The letters that are a vowel or a glide by their neighbours: i, u, y, w.
#include <cstring>
#include <string_view>
#include "letter_rules.h"
#include "snv/engine_text.h"

namespace spanish {
namespace {

// Letter sets the rules share (Latin-1).
constexpr const char* kOpenVowels = "aáàoóòeéè"_et;          // a á à o ó ò e é è
constexpr const char* kGlideNeighbours = "aáàoóòeéèuúù"_et;  // the open vowels and u ú ù
constexpr const char* kStressedA = "àá"_et;                  // à á
constexpr const char* kStressedAO = "àáòó"_et;               // à á ò ó
constexpr const char* kStressedEO = "èéòó"_et;               // è é ò ó
constexpr const char* kStressedO = "òó"_et;                  // ò ó
constexpr const char* kStressedE = "èé"_et;                  // è é
constexpr const char* kAnyStressed = "àáèéìíòóùú"_et;        // à á è é ì í ò ó ù ú

// Verbs whose 'i' keeps the hiatus of their stressed forms (envío, fío)
// before a stressed vowel too: "enviár", "confió". The word begins with the
// verb's stem, the 'i' follows it, and the rest of the word is one of the
// verb's endings, so that other words that begin alike keep their diphthong
// ("cielo", "avión", "fiesta").
struct HiatusStem {
    const char* stem;
    const char* stressed;  // the vowels after the 'i' that keep the hiatus
};

constexpr HiatusStem kHiatusStems[] = {
    {"al", kStressedA},     {"desl", kStressedA},  {"l", kStressedA},      {"rel", kStressedA},
    {"arr", kStressedAO},   {"f", kStressedAO},    {"desaf", kStressedAO}, {"porf", kStressedAO},
    {"desav", kStressedAO}, {"env", kStressedAO},  {"reenv", kStressedAO}, {"av", kStressedAO},
    {"c", kStressedEO},     {"esp", kStressedO},   {"desv", kStressedE},   {"ampl", kAnyStressed},
    {"porf", kAnyStressed}, {"roc", kAnyStressed}, {"vac", kAnyStressed},  {"vig", kAnyStressed},
    {"zurr", kAnyStressed},
};

// What may follow the stressed vowel of a form of an -iar verb: after à á
// the infinitive, the gerund and the forms stressed on that vowel (with
// pronouns joined to the infinitive and the gerund), after è é the
// preterite's first person and the subjunctive's forms, after ò ó the
// preterite's third person.
constexpr const char* kEndingsAfterA[] = {
    "",      "s",    "is",  "mos", "ba",  "bas",   "bamos", "bais",  "ban", "ra",  "ras",
    "ramos", "rais", "ran", "re",  "res", "remos", "reis",  "ren",   "se",  "ses", "semos",
    "seis",  "sen",  "do",  "da",  "dos", "das",   "ste",   "steis", "ron", "r",   "ndo",
};
constexpr const char* kEndingsAfterE[] = {"", "s", "is", "mos"};
constexpr const char* kPronouns[] = {"me", "te", "se", "nos", "os", "lo", "la", "los", "las", "le", "les"};

// text is empty or a row of at most two joined pronouns.
bool arePronouns(std::string_view text, int left = 2) {
    if (text.empty()) return true;
    if (left == 0) return false;
    for (std::string_view pronoun : kPronouns) {
        if (text.starts_with(pronoun) && arePronouns(text.substr(pronoun.size()), left - 1)) return true;
    }
    return false;
}

template <size_t N>
bool isOneOfEndings(std::string_view rest, const char* const (&endings)[N]) {
    for (std::string_view ending : endings) {
        if (rest == ending) return true;
    }
    return false;
}

// rest, the letters after the stressed vowel vowel, ends a form of an -iar
// verb.
bool endsVerbForm(uint8_t vowel, std::string_view rest) {
    switch (vowel) {
        case 0xE0:
        case 0xE1:  // à á
            if (isOneOfEndings(rest, kEndingsAfterA)) return true;
            if (rest.starts_with('r')) return arePronouns(rest.substr(1));
            return rest.starts_with("ndo") && arePronouns(rest.substr(3));
        case 0xE8:
        case 0xE9:  // è é
            return isOneOfEndings(rest, kEndingsAfterE);
        default:  // ò ó and the rest: the preterite's third person alone
            return rest.empty();
    }
}

// The 'i' stands between a verb's stem and the stressed vowel of one of its
// forms.
bool beforeStressedVerbEnding(const RuleState& s, const char* stressed) {
    if (!isOneOf(s.at(1), stressed)) return false;
    int restStart = s.position + 2;
    std::string_view rest(reinterpret_cast<const char*>(s.word) + restStart, s.length - restStart);
    return endsVerbForm(s.at(1), rest);
}

bool followsHiatusStem(const RuleState& s) {
    for (const HiatusStem& h : kHiatusStems) {
        size_t n = std::strlen(h.stem);
        if (static_cast<size_t>(s.position) == n && std::memcmp(s.word, h.stem, n) == 0 &&
            beforeStressedVerbEnding(s, h.stressed)) {
            return true;
        }
    }
    return false;
}

// The four letters before the current one are text.
bool preceded4By(const RuleState& s, const char* text) {
    return s.position >= 4 && std::memcmp(s.word + s.position - 4, text, 4) == 0;
}

// Before is an open vowel, or 'h' after a letter of vowels.
bool afterOpenVowel(const RuleState& s, const char* vowels) {
    return isOneOf(s.at(-1), kOpenVowels) || (s.at(-1) == 'h' && isOneOf(s.at(-2), vowels));
}

// Before is a vowel, or 'h' after a vowel.
bool afterVowel(const RuleState& s) { return isVowel(s.at(-1)) || (s.at(-1) == 'h' && isVowel(s.at(-2))); }

bool consonantOtherThanGQ(uint8_t letter) { return isConsonant(letter) && letter != 'g' && letter != 'q'; }

// The next two letters are 'h' and a vowel that makes the 'i' a glide.
bool beforeHAndGlideVowel(const RuleState& s) {
    if (s.at(1) != 'h') return false;
    if (isOneOf(s.at(2), "aàáoòóeèéùú"_et)) return true;
    return s.at(2) == 'u' && s.at(3) != 0 && !isConsonant(s.at(3));
}

}  // namespace

void ruleI(RuleState& s) {
    if (followsHiatusStem(s)) return s.decide("(1)", 9);
    if ((preceded4By(s, "conf") || preceded4By(s, "graf")) && beforeStressedVerbEnding(s, kStressedAO)) {
        return s.decide("(1 bis)", 9);
    }
    if (afterOpenVowel(s, "aàáuùúoòóeèé"_et) || s.lastCode() == 13) {
        bool closes = s.last() || isConsonant(s.at(1)) || isOneOf(s.at(1), "iìíy"_et) ||
                      (s.at(1) == 'h' && isOneOf(s.at(2), "iìí"_et));
        if (closes) return s.decide("(2)", 14);
    }
    if (isVowel(s.at(-1)) && isOneOf(s.at(1), kGlideNeighbours)) return s.decide("(3)", 17);
    if (s.at(-1) == 'h' && isVowel(s.at(-2)) && isOneOf(s.at(1), kGlideNeighbours)) return s.decide("(3)", 17);
    if (isOneOf(s.at(1), kGlideNeighbours) || beforeHAndGlideVowel(s)) {
        if (s.first() || isConsonant(s.at(-1))) return s.decide("(4)", 17);
    }
    s.decide("(5)", 9);
}

void ruleU(RuleState& s) {
    if (s.at(-2) == 'f' && s.at(-1) == 'l' && isOneOf(s.at(1), "èéìí"_et)) return s.decide("(6.1)", 13);
    if (afterOpenVowel(s, "aàáoòóeèé"_et)) {
        if (isConsonant(s.at(1)) || s.at(1) == 'y' || s.last()) return s.decide("(6.2)", 15);
    }
    if (afterVowel(s) && isOneOf(s.at(1), kGlideNeighbours)) return s.decide("(7)", 16);
    if (isOneOf(s.at(1), kStressedA) && isOneOf(s.at(-1), "gckqjh")) return s.decide("(11)", 16);
    if (isOneOf(s.at(-1), "gq") && isOneOf(s.at(1), "eèéiìí"_et)) return s.decide("(12)");
    if (isOneOf(s.at(1), "oóòeéèíì"_et) && consonantOtherThanGQ(s.at(-1))) {
        return s.decide("(8)", 16);
    }
    if (s.at(1) == 'i') return s.decide("(8)", isVowel(s.at(2)) ? 13 : 16);
    if (isOneOf(s.at(1), "yý"_et) && (s.at(2) == 0 || isConsonant(s.at(2))) && consonantOtherThanGQ(s.at(-1))) {
        return s.decide("(8)", 16);
    }
    if (isOneOf(s.at(-1), "gq") && isOneOf(s.at(1), "oòó"_et)) return s.decide("(9)", 16);
    if (s.at(1) == 'a') return s.decide("(10)", 16);
    if (s.at(1) == 'w' && isVowel(s.at(-1))) {
        s.consume();
        return s.decide("(10bis)", 13);
    }
    s.decide("(13)", 13);
}

void ruleY(RuleState& s) {
    bool afterVowelOrU = isOneOf(s.at(-1), "aàáeèéuùúoòó"_et);
    if (afterVowelOrU && s.last()) return s.decide("(14)", 14);
    if (afterVowelOrU && isConsonant(s.at(1))) return s.decide("(15)", 14);
    bool beforeVowel = isVowel(s.at(1));
    if (s.first() && beforeVowel) return s.decide("(16)", s.pick({36, 36, 47, 36, 36, 36}));
    if (beforeVowel && isOneOf(s.at(-1), "nñÑm"_et)) return s.decide("(17)", s.pick({36, 36, 47, 36, 36, 36}));
    if (beforeVowel && isOneOf(s.at(-1), "sdrb")) return s.decide("(18)", s.pick({55, 36, 47, 36, 36, 47}));
    if (beforeVowel && isConsonant(s.at(-1))) return s.decide("(19)", 17);
    if (beforeVowel && isVowel(s.at(-1))) return s.decide("(20)", s.pick({55, 36, 47, 55, 55, 64}));
    s.decide("(21)", 9);
}

void ruleW(RuleState& s) {
    if (isOneOf(s.at(-1), "aeoàèòáéó"_et) && !isVowel(s.at(1))) return s.decide("(80)", 15);
    if (isConsonant(s.at(-1)) && isConsonant(s.at(1))) return s.decide("(81)", 13);
    s.decide("(82)", 16);
}

}  // namespace spanish
