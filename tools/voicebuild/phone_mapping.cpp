// Spoken phonemes to castilian rows by their IPA text. The synthesizer names
// its phonemes in IPA without stress marks; the stress travels beside them
// and is put back in front of the vowel, as the table's stressed rows carry
// it.
#include <string>
#include <vector>
#include "cat/similarity.h"
#include "phonetics/ipa.h"
#include "phonetics/phoneme_ipa.h"
#include "phonetics/phonemes.h"
#include "snv/textconv.h"
#include "voicebuild.h"

namespace voicebuild {

namespace {

// UTF-8 to UTF-16 units. IPA symbols all lie in the basic plane; anything
// beyond it becomes the replacement character, which is no IPA symbol.
std::u16string utf16Of(const std::string& text) {
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        units += code < 0x10000 ? static_cast<char16_t>(code) : u'\uFFFD';
        i += length;
    }
    return units;
}

bool isVowel(const std::u16string& units) {
    const IpaSymbol first = units.empty() ? IpaSymbol{IpaSymbolKind::None, 0} : IpaClassify(units[0]);
    return first.kind == IpaSymbolKind::Base && IpaBaseClass(first.index) == 1;
}

// Set in a code that holds two base symbols.
constexpr IpaCode kSecondBaseBit = 1u << 24;

constexpr char kPrimaryStress[] = "\xCB\x88";    // U+02C8 in UTF-8
constexpr char kSecondaryStress[] = "\xCB\x8C";  // U+02CC

// The row whose IPA code is the text's, else, for a single base symbol, the
// row nearest to it among those written with the same base symbol.
std::string nameByIpa(const TabellaFonemi& castilian, std::u16string units, bool stressed) {
    if (stressed) units.insert(units.begin(), IPA_PRIMARY_STRESS);
    if (units.size() > IPA_INPUT_UNITS) return "";
    const IpaCode code = IpaTextToCode(units.c_str());
    const std::string exact = FonIpaPhonemeName(&castilian, code);
    if (!exact.empty() || (code & kSecondBaseBit)) return exact;
    return FonIpaNearestPhonemeName(&castilian, code);
}

// Symbols that the synthesizer writes and the castilian table writes with
// another symbol of the same sound (the fricative where the table has the
// approximant, an open-mid vowel where it has the mid one) or as one
// ligature: what the IPA says they are. Their row is the one that the
// engine's similarity scorer finds nearest, so that the mapping follows the
// table when the table changes.
struct DescribedSymbol {
    const char* ipa;
    FonFeatureMask features;
};

constexpr DescribedSymbol kDescribedSymbols[] = {
    {"\xC9\xA3", FON_FEAT_CONSONANT | FON_CONS_FRICATIVE | FON_CONS_VELAR | FON_CONS_VOICED},          // ɣ
    {"t\xCA\x83", FON_FEAT_CONSONANT | FON_CONS_AFFRICATE | FON_CONS_POSTALVEOLAR},                    // tʃ
    {"d\xCA\x92", FON_FEAT_CONSONANT | FON_CONS_AFFRICATE | FON_CONS_POSTALVEOLAR | FON_CONS_VOICED},  // dʒ
    {"\xC9\x9B", FON_FEAT_VOWEL | FON_VOW_FRONT | FON_VOW_MIDLOW},                                     // ɛ
    {"\xC9\x94", FON_FEAT_VOWEL | FON_VOW_BACK | FON_VOW_MIDLOW | FON_VOW_ROUNDED},                    // ɔ
    // The second vowel of a diphthong, which Spanish says as a high vowel.
    {"\xC9\xAA", FON_FEAT_VOWEL | FON_VOW_FRONT | FON_VOW_HIGH},                   // ɪ
    {"\xCA\x8A", FON_FEAT_VOWEL | FON_VOW_BACK | FON_VOW_HIGH | FON_VOW_ROUNDED},  // ʊ
};

const FonFeatureMask* describedFeatures(const std::u16string& units) {
    for (const DescribedSymbol& symbol : kDescribedSymbols)
        if (units == utf16Of(symbol.ipa)) return &symbol.features;
    return nullptr;
}

// The phoneme in use that CatSimilarity finds most like the features (the
// first of equals), FON_CODE_END when none is like them at all. The scorer
// compares rows of one table, so the features join a copy of the table as
// one more row.
uint8_t nearestByFeatures(const TabellaFonemi& castilian, FonFeatureMask features) {
    std::vector<FonPhonemeInfoType> rows(castilian.rows, castilian.rows + castilian.count);
    const auto described = static_cast<uint32_t>(rows.size());
    rows.push_back({"", static_cast<uint8_t>(described), 0, {}, features, IPA_CODE_NONE, {}});
    const TabellaFonemi withDescribed{rows.data(), static_cast<uint32_t>(rows.size())};
    uint8_t best = FON_CODE_END;
    uint8_t bestScore = 0;
    for (uint32_t code = FON_CODE_FIRST_PHONEME; code < described; ++code) {
        if (!FonRowInUse(rows[code], code)) continue;
        const uint8_t score = CatSimilarity(described, code, &withDescribed);
        if (score > bestScore) {
            best = static_cast<uint8_t>(code);
            bestScore = score;
        }
    }
    return best;
}

// The row of one segment: by its IPA code, else by the features of a
// described symbol.
std::string nameOf(const TabellaFonemi& castilian, const std::u16string& units, bool stressed) {
    std::string name = nameByIpa(castilian, units, stressed);
    if (!name.empty()) return name;
    const FonFeatureMask* features = describedFeatures(units);
    const uint8_t code = features ? nearestByFeatures(castilian, *features) : FON_CODE_END;
    if (code == FON_CODE_END) return "";
    char16_t base[IPA_BASE_TEXT_UNITS];
    IpaCodeBaseText(castilian.rows[code].ipa, base);
    return nameByIpa(castilian, base, stressed);
}

}  // namespace

bool applyTranscription(std::vector<SpokenPhone>& phones, const std::string& transcription) {
    size_t at = 0;
    bool stressPending = false;
    auto skipMarks = [&] {
        for (;;) {
            if (transcription.compare(at, 2, kPrimaryStress) == 0) {
                stressPending = true;
                at += 2;
            } else if (transcription.compare(at, 2, kSecondaryStress) == 0) {
                at += 2;
            } else {
                return;
            }
        }
    };
    for (size_t i = 0; i < phones.size(); ++i) {
        SpokenPhone& phone = phones[i];
        if (phone.ipa.empty()) continue;
        while (at < transcription.size() && transcription[at] == ' ') ++at;
        skipMarks();
        if (transcription.compare(at, phone.ipa.size(), phone.ipa) != 0) return false;
        at += phone.ipa.size();
        if (stressPending && isVowel(utf16Of(phone.ipa))) {
            phone.stressed = true;
            stressPending = false;
        }
        skipMarks();
        phone.wordEnd = at == transcription.size() || transcription[at] == ' ';
    }
    while (at < transcription.size() && transcription[at] == ' ') ++at;
    return at == transcription.size();
}

std::vector<std::string> castilianNames(const TabellaFonemi& castilian, const SpokenPhone& phone) {
    if (phone.ipa.empty()) return {SNVPhonemeName(&castilian, FON_CODE_PAUSE)};
    if (!phone.row.empty()) return {phone.row};
    const std::u16string units = utf16Of(phone.ipa);
    std::string name = nameOf(castilian, units, phone.stressed);
    if (!name.empty()) return {name};
    // A diphthong that no row holds: the row of each vowel, the stress on
    // the first.
    char16_t bases[IPA_BASE_TEXT_UNITS];
    IpaCodeBaseText(IpaTextToCode(units.c_str()), bases);
    if (!bases[0] || !bases[1] || !isVowel(std::u16string(1, bases[0])) || !isVowel(std::u16string(1, bases[1])))
        return {};
    const std::string first = nameOf(castilian, std::u16string(1, bases[0]), phone.stressed);
    const std::string second = nameOf(castilian, std::u16string(1, bases[1]), false);
    if (first.empty() || second.empty()) return {};
    return {first, second};
}

}  // namespace voicebuild
