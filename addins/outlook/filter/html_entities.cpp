// Character entities: the named table (HTML 4.01's Latin-1 set and four
// markup characters), the numeric table, and the decoding scan.
#include <array>
#include <optional>
#include "html_parser.h"

namespace outlook::html {

namespace {

struct NamedEntity {
    const char* name;  // with its "&" and ";"
    unsigned code;
};

// The Latin-1 names run in code order from 160 to 255.
constexpr const char* kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
static_assert(std::size(kLatin1Names) == 96);

constexpr NamedEntity kMarkupEntities[] = {{"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}};

std::optional<unsigned> namedCode(std::string_view name) {
    for (const NamedEntity& e : kMarkupEntities)
        if (name == e.name) return e.code;
    for (unsigned i = 0; i < std::size(kLatin1Names); ++i)
        if (name == kLatin1Names[i]) return 160 + i;
    return std::nullopt;
}

// The value of a numeric entity's digits: at most three, all of the base.
std::optional<unsigned> numberValue(std::string_view digits, unsigned base) {
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            digit = static_cast<unsigned>((c | 0x20) - 'a' + 10);
        else return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// The byte of a numeric candidate ("&#65;", "&#x41 "); none when it stays:
// more than three digits, not a number, or a code past the 256-byte table
// (a three-digit hexadecimal or decimal code above 255).
std::optional<char> numericByte(std::string_view candidate) {
    std::string_view digits = candidate.substr(2, candidate.size() - 3);
    unsigned base = 10;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    const std::optional<unsigned> value = numberValue(digits, base);
    if (!value || *value > 255) return std::nullopt;
    return numericEntityByte(*value);
}

bool endsCandidate(char c) { return c == ';' || c == ' '; }

}  // namespace

char numericEntityByte(unsigned code) {
    if (code < 32 || code == 160) return ' ';
    return static_cast<char>(code);
}

std::string namedEntityForm(std::string_view candidate) {
    if (candidate.size() < 3 || candidate.front() != '&' || candidate.back() != ';') return {};
    const std::optional<unsigned> code = namedCode(candidate.substr(1, candidate.size() - 2));
    if (!code) return {};
    return "&#" + std::to_string(*code) + ";";
}

// A candidate runs from "&" up to and including the first ";" or blank; a
// later "&" restarts it. One that reaches the end of the text has no final
// character and stays as it is.
std::string decodeEntities(std::string text) {
    size_t at = 0;
    while ((at = text.find('&', at)) != std::string::npos) {
        size_t end = at + 1;
        while (end < text.size() && text[end] != '&' && !endsCandidate(text[end])) ++end;
        if (end == text.size()) break;
        if (text[end] == '&') {
            at = end;
            continue;
        }
        const std::string_view candidate = std::string_view(text).substr(at, end - at + 1);
        if (candidate.size() > 1 && candidate[1] == '#') {
            if (const std::optional<char> byte = numericByte(candidate)) text.replace(at, candidate.size(), 1, *byte);
            ++at;
            continue;
        }
        const std::string form = namedEntityForm(candidate);
        if (form.empty()) {
            ++at;
            continue;
        }
        text.replace(at, candidate.size(), form);  // decoded as a numeric entity next
    }
    return text;
}

}  // namespace outlook::html
