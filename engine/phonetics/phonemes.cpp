/*
 * Checks a phoneme table, reads phonetic strings against it and prints its contents. The parser
 * and the string checker share one splitter, ForEachPhoneticName, so both cut long names alike and
 * differ only in what they do with each name. The printing functions append to the caller's string
 * without clearing it, and they also print rows the dialect does not use.
 */
#include "phonetics/phonemes.h"
#include <cstring>
#include "phonetics/ipa.h"
#include "snv/textconv.h"

// Each mask joins a class bit, 0x1 for vowels or 0x4 for consonants, with one bit from 4 to 31.
// The upper bits are shared by both classes, so they mean nothing without the class bit: bit 4 is
// "atona" in 0x11 but "plosiva" in 0x14.
const FonFeatureName FonFeatureNames[FON_FEATURE_NAME_COUNT] = {
    {0x11, "vocale atona"},
    {0x21, "vocale tonica"},
    {0x41, "vocale ridotta"},
    {0x81, "vocale lunga"},
    {0x101, "vocale nasalizzata"},
    {0x201, "vocale rotacizzata"},
    {0x401, "vocale anteriore"},
    {0x801, "vocale centrale"},
    {0x1001, "vocale posteriore"},
    {0x2001, "vocale alta"},
    {0x4001, "vocale medioalta_alta"},
    {0x8001, "vocale medioalta"},
    {0x10001, "vocale media"},
    {0x20001, "vocale mediobassa"},
    {0x40001, "vocale mediobassa_bassa"},
    {0x80001, "vocale bassa"},
    {0x100001, "vocale arrotondata"},
    {0x200001, "vocale 2_anteriore"},
    {0x400001, "vocale 2_centrale"},
    {0x800001, "vocale 2_posteriore"},
    {0x1000001, "vocale 2_alta"},
    {0x2000001, "vocale 2_medioalta_alta"},
    {0x4000001, "vocale 2_medioalta"},
    {0x8000001, "vocale 2_media"},
    {0x10000001, "vocale 2_mediobassa"},
    {0x20000001, "vocale 2_mediobassa_bassa"},
    {0x40000001, "vocale 2_bassa"},
    {0x80000001, "vocale 2_arrotondata"},
    {0x14, "consonante plosiva"},
    {0x24, "consonante nasale"},
    {0x44, "consonante vibrante"},
    {0x84, "consonante tapflap"},
    {0x104, "consonante fricativa"},
    {0x204, "consonante fricativa laterale"},
    {0x404, "consonante approssimante"},
    {0x804, "consonante laterale"},
    {0x1004, "consonante affricata"},
    {0x2004, "consonante bilabiale"},
    {0x4004, "consonante labiodentale"},
    {0x8004, "consonante dentale"},
    {0x10004, "consonante alveolare"},
    {0x20004, "consonante post-alveolare"},
    {0x40004, "consonante retroflessa"},
    {0x80004, "consonante palatale"},
    {0x100004, "consonante velare"},
    {0x200004, "consonante uvulare"},
    {0x400004, "consonante faringale"},
    {0x800004, "consonante glottale"},
    {0x1000004, "consonante voiced"},
    {0x2000004, "consonante bassa energia iniziale"},
    {0x4000004, "consonante geminata"},
    {0x8000004, "consonante sillabica"},
    {0x10000004, "consonante aspirata"},
    {0x20000004, "consonante unreleased"},
    {0x40000004, "consonante voiceless"},
    {0x80000004, "semi-consonante"},
};

namespace {

bool IsNameSeparator(char c) { return c == ' ' || c == '-'; }

// Calls visit(name) for every name of a phonetic string until it returns
// false. Names longer than the table allows are cut as the format says.
template <typename Visit>
void ForEachPhoneticName(const char* text, Visit visit) {
    const char* p = text;
    while (*p != 0) {
        if (IsNameSeparator(*p)) {
            ++p;
            continue;
        }
        // The buffer lives for one round of the loop, so visit must copy the name if it wants to
        // keep it.
        char name[FON_PHONEME_NAME_MAX + 1];
        int n = 0;
        while (*p != 0 && !IsNameSeparator(*p) && n < FON_PHONEME_NAME_MAX) name[n++] = *p++;
        name[n] = 0;
        // With the limit of five, "abcdefgh" gives "abcde", drops the f here and goes on with
        // "gh". A name of exactly five characters before a separator or the end loses nothing.
        if (n == FON_PHONEME_NAME_MAX && *p != 0 && !IsNameSeparator(*p)) ++p;
        if (!visit(static_cast<const char*>(name))) return;
    }
}

void AppendFeatureNames(FonFeatureMask features, std::string& out) {
    bool first = true;
    for (const FonFeatureName& f : FonFeatureNames) {
        if (!FonHasFeature(features, f.mask)) continue;
        // The separator depends on the first name found, not on the first table entry, so no stray
        // "<BR>" appears when the early features are absent.
        if (!first) out += "<BR>";
        out += f.name;
        first = false;
    }
}

// The values are decimal: a with U+02D0 gives "97-720". A code without a symbol appends nothing.
void AppendIpaCodePoints(IpaCode code, std::string& out) {
    char16_t text[IPA_TEXT_UNITS];
    IpaCodeToText(code, text);
    for (int i = 0; text[i] != 0; ++i) {
        if (i > 0) out += '-';
        out += std::to_string(unsigned(text[i]));
    }
}

}  // namespace

SNVResult FonCheckTabellaFonemi(SNVLogContext* log, const TabellaFonemi* table) {
    // The count is tested before the row pointer, so null rows are an error only when the table
    // claims to have some.
    if (table == nullptr || table->count == 0) return SNV_OK;
    if (table->rows == nullptr) {
        SNVReport(SNV_LOG_ERROR, log, "Missing rows in TabellaFonemi: len=%d\n", int(table->count));
        return FON_ERR_CORRUPTED_TABLE;
    }
    for (uint32_t i = 0; i < table->count; ++i) {
        const FonPhonemeInfoType& row = table->rows[i];
        // FonPhonemeIpaCode uses a phoneme code directly as a row index, which is right only while
        // this holds.
        if (row.code != i) {
            SNVReport(SNV_LOG_ERROR, log, "Corrupted index in TabellaFonemi: i=%d cod=%d len=%d\n", int(i),
                      int(row.code), int(table->count));
            return FON_ERR_CORRUPTED_TABLE;
        }
        // strnlen looks at one character more than the limit at most, so a long or unterminated
        // name is found without reading on to its end.
        if (row.name == nullptr || strnlen(row.name, FON_PHONEME_NAME_MAX + 1) > FON_PHONEME_NAME_MAX) {
            SNVReport(SNV_LOG_ERROR, log, "Corrupted name in TabellaFonemi: i=%d len=%d\n", int(i), int(table->count));
            return FON_ERR_CORRUPTED_TABLE;
        }
    }
    return SNV_OK;
}

int FonParsePhoneticString(const TabellaFonemi* table, const char* text, std::vector<uint8_t>* out) {
    if (out != nullptr) out->clear();
    // A null text counts as a failure, while an empty one has no unknown name and gives 1.
    bool allKnown = text != nullptr;
    if (text != nullptr) {
        ForEachPhoneticName(text, [&](const char* name) {
            uint8_t code = SNVPhonemeCode(table, name);
            if (code == FON_CODE_UNKNOWN) allKnown = false;
            // Without a list to fill, the answer is settled at the first unknown name, and
            // returning the false flag stops the scan.
            if (out == nullptr) return allKnown;
            out->push_back(code);
            return true;
        });
    }
    // Stored even for a null text, so a list that was passed in always ends with the end code.
    if (out != nullptr) out->push_back(FON_CODE_END);
    return allKnown ? 1 : 0;
}

SNVResult FonCheckPhoneticString(SNVLogContext* log, const TabellaFonemi* table, const char* text) {
    if (text == nullptr) {
        SNVReport(SNV_LOG_ERROR, log, "Not a valid phonetic string\n");
        return SNV_ERR_ARGUMENT;
    }
    SNVResult result = SNV_OK;
    // An empty text visits no name and passes. The message shows the name as the splitter cut it,
    // next to the whole text.
    ForEachPhoneticName(text, [&](const char* name) {
        if (SNVPhonemeCode(table, name) != FON_CODE_UNKNOWN) return true;
        SNVReport(SNV_LOG_ERROR, log, "Not a valid phoneme \"%s\" in \"%s\"\n", name, text);
        result = FON_ERR_UNKNOWN_PHONEME;
        return false;
    });
    return result;
}

// A row without a name still adds its blank, so the number of blanks equals the number of rows.
void FonPrintPhonemeNames(const TabellaFonemi* table, std::string& out) {
    for (const FonPhonemeInfoType& row : FonRows(table)) {
        out += FonRowName(row);
        out += ' ';
    }
}

void FonPrintPhonemeSet(const TabellaFonemi* table, std::string& out) {
    for (const FonPhonemeInfoType& row : FonRows(table)) {
        out += FonRowName(row);
        out += ',';
        // Printed as a signed 32-bit number, so a word with bit 31 set comes out negative:
        // 0x80000004 gives -2147483644.
        out += std::to_string(int32_t(row.features));
        out += ',';
        AppendFeatureNames(row.features, out);
        out += ',';
        // Signed as well: the first base index starts at bit 25, so any index from 64 on sets bit
        // 31 and prints a negative number.
        out += std::to_string(int32_t(row.ipa));
        out += ',';
        AppendIpaCodePoints(row.ipa, out);
        out += ';';
    }
}
