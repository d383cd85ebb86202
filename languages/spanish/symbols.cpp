// Names of letters and symbols, written as the module's own transcription
// reads them (accent marks where the stress falls), and the test that
// decides between reading a letter chunk and spelling it.
#include "symbols.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include "snv/engine_text.h"
#include "tables.h"

namespace spanish {

namespace {

struct SymbolName {
    const char* name;
    bool spellingOnly;  // punctuation: named only when the caller spells
};

struct NameGroup {
    const char* characters;
    SymbolName name;
};

constexpr NameGroup kCastilianNames[] = {
    {"aAÀÁÂÃÄÅàáâãäå"_et, {"á"_et, false}},
    {"bB", {"bé"_et, false}},
    {"cCÇç"_et, {"cé"_et, false}},
    {"dD", {"dé"_et, false}},
    {"eEÈÉÊËèéêëÆæ"_et, {"é"_et, false}},
    {"fF", {"éfe"_et, false}},
    {"gG", {"gé"_et, false}},
    {"hH", {"háche"_et, false}},
    {"iIÌÍÎÏìíîï"_et, {"í"_et, false}},
    {"jJ", {"jota", false}},
    {"kK", {"cá"_et, false}},
    {"lL", {"éle"_et, false}},
    {"mM", {"éme"_et, false}},
    {"nN", {"éne"_et, false}},
    {"Ññ"_et, {"éñe"_et, false}},
    {"oOÒÓÔÕÖòóôõö"_et, {"ó"_et, false}},
    {"pP", {"pé"_et, false}},
    {"qQ", {"cú"_et, false}},
    {"rR", {"érre"_et, false}},
    {"sS", {"ése"_et, false}},
    {"tT", {"té"_et, false}},
    {"uUÙÚÛÜùúûü"_et, {"ú"_et, false}},
    {"vV", {"úve"_et, false}},
    {"wW", {"uvedóble"_et, false}},
    {"xX", {"équis"_et, false}},
    {"yYÝýÿ"_et, {"ygriéga"_et, false}},
    {"zZ", {"céta"_et, false}},
    {"ß"_et, {"beta", false}},
    {"€"_et, {"euro", false}},
    {"£"_et, {"libra", false}},
    {"¥"_et, {"yèn"_et, false}},
    {"©"_et, {"copiràit"_et, false}},
    {"®"_et, {"marcaregistràda"_et, false}},
    {"±"_et, {"masménos"_et, false}},
    {"µ"_et, {"mú"_et, false}},
    {"¼"_et, {"uncuárto"_et, false}},
    {"½"_et, {"medio", false}},
    {"¾"_et, {"trescuártos"_et, false}},
    {"$", {"dólar"_et, false}},
    {"%", {"porciento", false}},
    {"&", {"y", false}},
    {"+", {"más"_et, false}},
    {"=", {"igual", false}},
    {"{", {"llavedeapertura", false}},
    {"}", {"llavedecierre", false}},
    {"\"\x93\x94\xAB\xBB", {"comillas", true}},
    {"¡"_et, {"exclamaciondeapertura", true}},
    {"!", {"exclamaciondecierre", true}},
    {"¿"_et, {"interrogaciondeapertura", true}},
    {"?", {"interrogaciondecierre", true}},
    {"°º"_et, {"grados", true}},
    {"'", {"apóstrofo"_et, true}},
    {"(", {"parentesisdeapertura", true}},
    {")", {"parentesisdecierre", true}},
    {"*", {"asterisco", true}},
    {",", {"coma", true}},
    {"-", {"guión"_et, true}},
    {".", {"punto", true}},
    {"/", {"barra", true}},
    {":", {"dospuntos", true}},
    {";", {"puntoycoma", true}},
    {"<", {"menor", true}},
    {">", {"mayor", true}},
    {"@", {"arroba", true}},
    {"[", {"corchetedeapertura", true}},
    {"\\", {"contrabarra", true}},
    {"]", {"corchetedecierre", true}},
    {"^", {"circunflejo", true}},
    {"_", {"barrabaja", true}},
    {"`", {"acento", true}},
    {"|", {"barravertical", true}},
    {"~", {"tilde", true}},
};

// Where the other dialects name letters differently when spelling.
constexpr NameGroup kCommonSpellingNames[] = {
    {"vV", {"vé"_et, true}},
    {"wW", {"doblevé"_et, true}},
};

using NameTable = std::array<SymbolName, SNV_GRAPHEME_ROWS>;

template <size_t N>
constexpr NameTable buildNames(const NameGroup (&groups)[N]) {
    NameTable names{};
    names.fill({"", false});
    for (const NameGroup& group : groups) {
        for (const char* c = group.characters; *c != 0; ++c) names[static_cast<unsigned char>(*c)] = group.name;
    }
    return names;
}

constexpr NameTable kCastilian = buildNames(kCastilianNames);
constexpr NameTable kCommonSpelling = buildNames(kCommonSpellingNames);

constexpr bool namesFit(const NameTable& names) {
    for (const SymbolName& entry : names) {
        if (std::char_traits<char>::length(entry.name) >= static_cast<size_t>(LES_SYMBOL_NAME_SIZE)) return false;
    }
    return true;
}
static_assert(namesFit(kCastilian) && namesFit(kCommonSpelling), "a name outgrows the caller's buffer");

const char* nameIn(const NameTable& names, uint8_t character, uint32_t spelling) {
    const SymbolName& entry = names[character];
    return entry.spellingOnly && spelling == 0 ? "" : entry.name;
}

// The engine hands the character over as a signed byte; the table is
// indexed by its Latin-1 value.
SNVResult writeName(char* name, int8_t character, uint32_t spelling, SymbolNames names) {
    if (name == nullptr) return SNV_ERR_NO_ANSWER;
    const char* text = symbolName(static_cast<uint8_t>(character), spelling, names);
    std::memcpy(name, text, std::strlen(text) + 1);
    return SNV_OK;
}

// The longest chunk the test looks at, and the room for its lower-case form.
constexpr size_t kPronounceableScan = 63;

bool isPlainVowel(char c) { return c != 0 && std::strchr("aeiouyAEIOUY", c) != nullptr; }

// The consonants that may open a Spanish syllable after another one: "pl",
// "tr", "ch", "ll", "rr".
bool opensSyllable(std::string_view consonants) {
    if (consonants.size() <= 1) return true;
    if (consonants.size() > 2) return false;
    static constexpr std::string_view kPairs[] = {"pl", "bl", "cl", "gl", "fl", "kl", "pr", "br", "tr",
                                                  "dr", "cr", "gr", "fr", "kr", "ch", "ll", "rr"};
    return std::find(std::begin(kPairs), std::end(kPairs), consonants) != std::end(kPairs);
}

// The consonants that may close a word's last syllable: one ("OTAN",
// "RAM", "ZIP"), or one and an 's' ("BIENS").
bool closesWord(std::string_view consonants) {
    return consonants.size() <= 1 || (consonants.size() == 2 && consonants[1] == 's');
}

// Between two vowels: a consonant that closes one syllable and the ones
// that open the next ("INSTRUCCION", "ASPA").
bool partsSyllables(std::string_view consonants) {
    return opensSyllable(consonants) || opensSyllable(consonants.substr(1)) ||
           (consonants.size() >= 2 && std::strchr("bdlmnrs", consonants[0]) != nullptr &&
            std::strchr("s", consonants[1]) != nullptr && opensSyllable(consonants.substr(2)));
}

// A word in capitals (an acronym) reads as a word only when its letters
// make Spanish syllables: "OTAN", "ONU", but not "DNI", "CPU", "IBM", "LDAP",
// which are spelled. lower is the word in lower case.
bool makesSyllables(std::string_view lower) {
    auto isVowelAt = [&](size_t i) {
        const char c = lower[i];
        if (std::strchr("aeiou", c) != nullptr) return true;
        // 'y' is a vowel where no vowel follows it: "PYME", "UGT y".
        return c == 'y' && (i + 1 == lower.size() || std::strchr("aeiou", lower[i + 1]) == nullptr);
    };
    size_t start = 0;
    bool first = true;
    for (size_t i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && !isVowelAt(i)) continue;
        const std::string_view consonants = lower.substr(start, i - start);
        if (i == lower.size()) return !first && closesWord(consonants);
        if (first ? !opensSyllable(consonants) : !partsSyllables(consonants)) return false;
        first = false;
        start = i + 1;
    }
    return false;
}

bool inCapitals(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (!std::isupper(static_cast<unsigned char>(text[i]))) return false;
    }
    return length > 1;
}

}  // namespace

const char* symbolName(uint8_t character, uint32_t spelling, SymbolNames names) {
    if (names == SymbolNames::common && spelling != 0) {
        const char* different = nameIn(kCommonSpelling, character, spelling);
        if (*different != 0) return different;
    }
    return nameIn(kCastilian, character, spelling);
}

// An apostrophe or a grave accent marks a word; so does an accented vowel or
// one outside the plain Latin vowels. Otherwise a chunk with no vowel at all
// is spelled, as is the single letter 'j' and a word in capitals that makes
// no Spanish syllables.
bool isPronounceable(const char* text) {
    if (text == nullptr) return false;
    if (std::strpbrk(text, "`'") != nullptr) return true;
    const SNVGraphemeRow* graphemes = SpanishGraphemes();
    char lower[kPronounceableScan + 1];
    size_t length = 0;
    for (; length < kPronounceableScan && text[length] != 0; ++length) {
        const SNVGraphemeRow& row = graphemes[static_cast<unsigned char>(text[length])];
        if (row.flags & SNV_GRAPHEME_ACCENTED) return true;
        if ((row.flags & SNV_GRAPHEME_VOWEL) && !isPlainVowel(text[length])) return true;
        lower[length] = static_cast<char>(row.lower);
    }
    lower[length] = 0;
    if (std::strcmp(lower, "j") == 0) return false;
    if (inCapitals(text, length)) return makesSyllables(std::string_view(lower, length));
    for (size_t i = 0; i < length; ++i) {
        if (graphemes[static_cast<unsigned char>(lower[i])].flags & SNV_GRAPHEME_VOWEL) return true;
    }
    return false;
}

}  // namespace spanish

SNVResult GetSymbolNameCastilian(char* name, int8_t character, uint32_t spelling) {
    return spanish::writeName(name, character, spelling, spanish::SymbolNames::castilian);
}

SNVResult GetSymbolNameCommon(char* name, int8_t character, uint32_t spelling) {
    return spanish::writeName(name, character, spelling, spanish::SymbolNames::common);
}

SNVResult Pronunciabile(uint8_t* pronounceable, const char* text, uint32_t) {
    if (pronounceable == nullptr) return SNV_ERR_NO_ANSWER;
    *pronounceable = spanish::isPronounceable(text) ? 1 : 0;
    return SNV_OK;
}
