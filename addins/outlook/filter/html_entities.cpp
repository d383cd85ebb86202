// Character entities: the named table (HTML 4.01's Latin-1 set and four
// markup characters), the numeric table, and the decoding scan.
#include <algorithm>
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

namespace {
// The byte a complete candidate stands for: a numeric one directly, a named
// one through its numeric form.
std::optional<char> candidateByte(std::string_view candidate) {
    if (candidate.size() > 1 && candidate[1] == '#') return numericByte(candidate);
    const std::string form = namedEntityForm(candidate);
    if (form.empty()) return std::nullopt;
    return numericByte(form);
}
}  // namespace

// A candidate runs from "&" up to and including the first ";" or blank; a
// later "&" restarts it. One that reaches the end of the text has no final
// character and stays as it is. The scan goes on after a decoded byte, or
// after the "&" of a candidate that stays; the text is copied once.
std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (;;) {
        const size_t amp = text.find('&', at);
        if (amp == std::string_view::npos) break;
        out.append(text.substr(at, amp - at));
        size_t end = amp + 1;
        while (end < text.size() && text[end] != '&' && !endsCandidate(text[end])) ++end;
        if (end == text.size() || text[end] == '&') {
            out.append(text.substr(amp, end - amp));
            at = end;
            continue;
        }
        if (const std::optional<char> byte = candidateByte(text.substr(amp, end - amp + 1))) {
            out += *byte;
            at = end + 1;
        } else {
            out += '&';
            at = amp + 1;
        }
    }
    out.append(text.substr(std::min(at, text.size())));
    return out;
}

}  // namespace outlook::html
