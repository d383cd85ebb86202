/*
 * Goes from a phoneme code to its IPA, and from an IPA code back to a table row, by scanning the
 * rows in order. The searches by IPA code first turn away codes without a symbol, then skip rows
 * the dialect does not use. The nearest-name search falls back on comparing texts, with a leading
 * primary stress set aside so that the base symbols line up.
 */
#include "phonetics/phoneme_ipa.h"
#include <span>
#include "phonetics/ipa.h"
#include "phonetics/phonemes.h"

namespace {

// The IPA text of a code without its leading primary stress, and whether it
// had one.
struct StressFreeText {
    char16_t units[IPA_TEXT_UNITS];
    bool stressed;
    const char16_t* text() const { return units + (stressed ? 1 : 0); }
};

StressFreeText TextOf(IpaCode code) {
    StressFreeText t;
    IpaCodeToText(code, t.units);
    t.stressed = t.units[0] == IPA_PRIMARY_STRESS;
    return t;
}

// -1 when the texts do not begin with the same base symbol.
int Nearness(const StressFreeText& target, const StressFreeText& candidate) {
    const char16_t* t = target.text();
    const char16_t* r = candidate.text();
    // A row without IPA has an empty text and so can never be a candidate.
    if (r[0] == 0 || r[0] != t[0]) return -1;
    // Places are compared one by one, so an extra symbol shifts the later ones out of line. For
    // the target stress, a, U+02D0, the row a, U+02D0 scores 101 and the row stress, a scores 110.
    int score = 100 + (target.stressed && candidate.stressed ? 10 : 0);
    for (int i = 1; t[i] != 0 && r[i] != 0; ++i)
        if (t[i] == r[i]) ++score;
    return score;
}

}  // namespace

IpaCode FonPhonemeIpaCode(const TabellaFonemi* table, uint8_t code) {
    std::span<const FonPhonemeInfoType> rows = FonRows(table);
    return code < rows.size() ? rows[code].ipa : IPA_CODE_NONE;
}

void FonPhonemeIpaText(const TabellaFonemi* table, uint8_t code, char16_t* out) {
    IpaCodeToText(FonPhonemeIpaCode(table, code), out);
}

const FonPhonemeInfoType* FonIpaRow(const TabellaFonemi* table, IpaCode code) {
    // Without this test IPA_CODE_NONE would match the first row that carries no IPA.
    if (!IpaCodeHasSymbol(code)) return nullptr;
    std::span<const FonPhonemeInfoType> rows = FonRows(table);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ipa == code && FonRowInUse(rows[i], i)) return &rows[i];
    return nullptr;
}

const char* FonIpaPhonemeName(const TabellaFonemi* table, IpaCode code) {
    if (!IpaCodeHasSymbol(code)) return "";
    const char* lastSpecial = "";
    std::span<const FonPhonemeInfoType> rows = FonRows(table);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].ipa != code || !FonRowInUse(rows[i], i)) continue;
        if (!FonHasFeature(rows[i].features, FON_FEAT_SPECIAL)) return FonRowName(rows[i]);
        lastSpecial = FonRowName(rows[i]);
    }
    return lastSpecial;
}

const char* FonIpaNearestPhonemeName(const TabellaFonemi* table, IpaCode code) {
    if (!IpaCodeHasSymbol(code)) return "";
    StressFreeText target = TextOf(code);
    const char* best = "";
    int bestScore = -1;
    std::span<const FonPhonemeInfoType> rows = FonRows(table);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!FonRowInUse(rows[i], i)) continue;
        // An exact match ends the search even when an earlier row has already scored.
        if (rows[i].ipa == code) return FonRowName(rows[i]);
        int score = Nearness(target, TextOf(rows[i].ipa));
        if (score > bestScore) {
            best = FonRowName(rows[i]);
            bestScore = score;
        }
    }
    return best;
}
