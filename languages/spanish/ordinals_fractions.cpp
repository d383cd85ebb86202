// Ordinals built from Latin stems place by place, and the names of the
// common fractions.
#include <cstring>
#include <string>
#include <string_view>
#include "numeric_tokens.h"
#include "snv/engine_text.h"

namespace {

// An ordinal reads its thousands as a cardinal before the ending, and the
// cardinal reader takes at most 12 places.
constexpr size_t kMaxOrdinalDigits = 11;
constexpr size_t kStemPlaces = 3;  // hundreds, tens, units

// Stems by the digits 1 to 9; the gender vowel follows each.
using Stems = const char* const[9];
Stems kHundredsStems = {"centésim"_et, "ducentésim"_et,  "tricentesim",   "cuadringentesim", "quingentesim",
                        "sexcentesim", "septingentesim", "octingentesim", "noningentesim"};
Stems kTensStems = {("décim"_et),   "vigésim"_et,     "trigésim"_et,  "cuadragésim"_et, "quincuagésim"_et,
                    "sexagésim"_et, "septuagésim"_et, "octogésim"_et, "nonagésim"_et};
Stems kUnitsStems = {"primér"_et, "segund",    "tercér"_et, "cuárt"_et, "quínt"_et,
                     "séxt"_et,   "séptim"_et, "octáv"_et,  "novén"_et};

constexpr const char* kThousandsMasculine = "ésimo"_et;
constexpr const char* kThousandsFeminine = "ésima"_et;

// A zero place is silent; a character that is no digit gets the vowel alone.
void appendPlace(char* out, char c, Stems& stems, const char* vowel) {
    if (c == '0') return;
    if (c >= '1' && c <= '9') std::strcat(out, stems[c - '1']);
    std::strcat(out, vowel);
}

struct Fraction {
    const char* text;
    const char* words;
};
const Fraction kCommonFractions[] = {
    {"1/2", "medio"},         {"1/3", "un tercio"},     {"1/4", "un cuarto"},         {"1/5", "un quinto"},
    {"1/6", "un sexto"},      {"1/7", "un séptimo"_et}, {"1/8", "un octavo"},         {"1/9", "un noveno"},
    {"1/10", "un décimo"_et}, {"1/20", "un veinteavo"}, {"1/100", "un centésimo"_et}, {"1/1000", "un milésimo"_et},
    {"2/3", "dos tercios"},   {"3/4", "tres cuartos"},
};

// The denominators of the fractions read as a numerator and a plural name
// ("siete octavos"), by the denominator 2 to 10.
const char* const kDenominatorsPlural[] = {"medios",      "tercios", "cuartos", "quintos",   "sextos",
                                           "séptimos"_et, "octavos", "novenos", "décimos"_et};
constexpr int kLargestDenominator = 10;

}  // namespace

char* ReadOrdinal(const LesNumberOpsType* ops, char* out, const char* digits, uint8_t masculine) {
    if (out == nullptr) return out;
    out[0] = '\0';
    if (digits == nullptr) return out;
    std::string_view d(digits, strnlen(digits, SNV_NUMBER_TEXT_SIZE - 1));
    if (d.size() > kMaxOrdinalDigits) {
        SNVReadNumber(out, std::string(d).c_str(), 0, ops);
        return out;
    }
    if (d.size() > kStemPlaces) {
        const std::string thousands = std::string(d.substr(0, d.size() - kStemPlaces)) + "000";
        SNVReadNumber(out, thousands.c_str(), 0, ops);
        std::strcat(out, masculine ? kThousandsMasculine : kThousandsFeminine);
        d.remove_prefix(d.size() - kStemPlaces);
    }
    const char* vowel = masculine ? "o" : "a";
    const size_t n = d.size();
    if (n == 3) appendPlace(out, d[0], kHundredsStems, vowel);
    if (n >= 2) appendPlace(out, d[n - 2], kTensStems, vowel);
    if (n >= 1) appendPlace(out, d[n - 1], kUnitsStems, vowel);
    return out;
}

const char* GetFractionWords(const char* text) {
    if (text == nullptr) return nullptr;
    for (const Fraction& f : kCommonFractions) {
        if (std::strcmp(f.text, text) == 0) return f.words;
    }
    return nullptr;
}

uint8_t IsCommonFraction(const char* text) { return GetFractionWords(text) != nullptr; }

namespace spanish {

const char* properFractionDenominator(const char* text) {
    if (text == nullptr) return nullptr;
    const std::string_view t(text, strnlen(text, SNV_NUMBER_TEXT_SIZE - 1));
    if (t.size() < 3 || t.size() > 4 || t[1] != '/' || t[0] < '2' || t[0] > '9') return nullptr;
    const std::string_view below = t.substr(2);
    const int denominator =
        below == "10" ? 10 : (below.size() == 1 && below[0] >= '0' && below[0] <= '9' ? below[0] - '0' : 0);
    if (denominator > kLargestDenominator || t[0] - '0' >= denominator) return nullptr;
    return kDenominatorsPlural[denominator - 2];
}

}  // namespace spanish
