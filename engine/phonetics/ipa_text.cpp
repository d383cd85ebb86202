#include "phonetics/ipa_text.h"
#include <algorithm>
#include <vector>
#include "phonetics/ipa.h"
#include "phonetics/phoneme_ipa.h"

namespace {

constexpr size_t kMaxSymbols = 254;
// Longest character reference, from "&" to ";".
constexpr size_t kMaxReference = 256;
// Segments are matched with at most this many symbols.
constexpr size_t kMaxSegment = 5;
// Bigger references name no IPA symbol; the cap keeps the value from wrapping
// onto one that does.
constexpr int32_t kHugeSymbol = 0x7FFFFFFF;

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The value of the digits between "&#" and ";" (after the base letter), or
// -1 when a digit is outside its base or there is none.
int32_t ReferenceValue(const char* p, const char* end) {
    int base = 10;
    if (*p == 'x') base = 16;
    else if (*p == 'o') base = 8;
    else if (*p == 'b') base = 2;
    if (base != 10) ++p;
    if (p == end) return -1;
    int64_t value = 0;
    for (; p != end; ++p) {
        int d = DigitValue(*p);
        if (d >= base) return -1;
        value = std::min<int64_t>(value * base + d, kHugeSymbol);
    }
    return int32_t(value);
}

// The ";" that closes the reference starting at p, or null when there is
// none within the longest reference.
const char* ReferenceEnd(const char* p) {
    for (size_t k = 0; k < kMaxReference && p[k] != 0; ++k)
        if (p[k] == ';') return p + k;
    return nullptr;
}

// Reads the text into symbols: bytes as their signed values, references as
// the code points they name.
std::vector<int32_t> ReadSymbols(const char* text) {
    std::vector<int32_t> symbols;
    const char* p = text;
    while (*p != 0 && symbols.size() < kMaxSymbols) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        if (p[0] == '&' && p[1] == '#') {
            const char* semicolon = ReferenceEnd(p);
            if (semicolon != nullptr) {
                int32_t value = ReferenceValue(p + 2, semicolon);
                if (value >= 0) symbols.push_back(value);
                p = semicolon + 1;
                continue;
            }
        }
        symbols.push_back(static_cast<signed char>(*p));
        ++p;
    }
    return symbols;
}

bool IsBase(int32_t symbol) { return IpaClassify(symbol).kind == IpaSymbolKind::Base; }

bool IsVowel(int32_t symbol) {
    IpaSymbol s = IpaClassify(symbol);
    return s.kind == IpaSymbolKind::Base && IpaBaseClass(s.index) == 1;
}

// A primary stress written before its syllable moves behind the syllable's
// vowel, where the phoneme tables carry it: past every base symbol up to and
// including the first vowel.
void MoveStressMarks(std::vector<int32_t>& symbols) {
    for (size_t i = 0; i + 1 < symbols.size(); ++i) {
        if (symbols[i] != IPA_PRIMARY_STRESS || !IsBase(symbols[i + 1])) continue;
        size_t mark = i;
        do {
            std::swap(symbols[mark], symbols[mark + 1]);
            ++mark;
        } while (!IsVowel(symbols[mark - 1]) && mark + 1 < symbols.size() && IsBase(symbols[mark + 1]));
        i = mark;
    }
}

IpaCode Pack(const int32_t* symbols, size_t n) {
    char16_t units[IPA_INPUT_UNITS] = {};
    for (size_t i = 0; i < n; ++i) {
        if (IpaClassify(symbols[i]).kind == IpaSymbolKind::None) return IPA_CODE_NONE;
        units[i] = char16_t(symbols[i]);
    }
    return IpaTextToCode(units);
}

// The longest run of up to five symbols that packs to the code of a row:
// its length and the row, or 0.
size_t MatchSegment(const int32_t* symbols, size_t available, const TabellaFonemi* table,
                    const FonPhonemeInfoType*& row) {
    for (size_t n = std::min(available, kMaxSegment); n >= 1; --n) {
        IpaCode code = Pack(symbols, n);
        if (code == IPA_CODE_NONE) continue;
        row = FonIpaRow(table, code);
        if (row != nullptr) return n;
    }
    return 0;
}

void AppendName(const char* name, std::string& out) {
    if (name == nullptr || *name == 0) return;
    out += name;
    out += '-';
}

}  // namespace

std::string FonIpaTextToPhonemes(const char* ipaText, const TabellaFonemi* table) {
    std::string out;
    if (ipaText == nullptr) return out;
    std::vector<int32_t> symbols = ReadSymbols(ipaText);
    MoveStressMarks(symbols);
    size_t pos = 0;
    while (pos < symbols.size()) {
        const FonPhonemeInfoType* row = nullptr;
        size_t n = MatchSegment(&symbols[pos], symbols.size() - pos, table, row);
        if (n > 0) {
            AppendName(row->name, out);
            pos += n;
            continue;
        }
        if (IsBase(symbols[pos])) AppendName(FonIpaNearestPhonemeName(table, Pack(&symbols[pos], 1)), out);
        ++pos;
    }
    if (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}
