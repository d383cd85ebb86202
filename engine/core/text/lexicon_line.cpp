// Parser of one lexicon line.
#include "core/text/lexicon_line.h"
#include <cstring>

namespace {

constexpr const char* kNoOpeningQuote = " The '\"' symbol at the beginning of the line is missing.";
constexpr const char* kNoEquals = "The '=' symbol is missing.";
constexpr const char* kTooManyQuotes = "Unknown Error. There are probably too many '\"' symbols.";
constexpr const char* kNoClosingQuote = "The closing '\"' symbol is missing.";
constexpr const char* kNoRightSide = "The right side is missing.";

constexpr const char* kExpressionMark = "\\r";
constexpr const char* kExactMark = "\\x";
constexpr const char* kSampaMark = "\\SAMPA=";

bool atLineEnd(char c) { return c == '\0' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || (c >= 8 && c <= 13); }
bool startsWith(const char* text, const char* mark) { return std::strncmp(text, mark, std::strlen(mark)) == 0; }

const char* skipBlanks(const char* p) {
    while (!atLineEnd(*p) && isBlank(*p)) ++p;
    return p;
}

struct Outputs {
    std::string* left;
    std::string* right;
    std::string* message;

    bool fail(const char* reason) const {
        left->clear();
        right->clear();
        if (message && reason) *message = reason;
        return false;
    }
};

char controlFor(char escape) {
    switch (escape) {
        case 't': return '\t';
        case 'r': return '\r';
        case 'n': return '\n';
        default: return '\0';
    }
}

// Where a side ends. A double quote ends it unless a backslash stands before
// it (the backslash stays in the side); a transcription in the SAMPA-style
// notation uses the double quote as a stress mark, so there only a double
// quote followed by a blank, a control character or the end closes it.
bool endsSide(const char* p, const char* sideStart, bool sampa) {
    if (*p != '"') return false;
    if (sampa) return static_cast<unsigned char>(p[1]) <= ' ';
    return p == sideStart || p[-1] != '\\';
}

// Reads a side from just after its opening quote; p ends after the closing
// quote. False when the line ends first.
bool readSide(const char*& p, std::string& side, bool escapes, bool sampa) {
    const char* start = p;
    while (!atLineEnd(*p)) {
        if (endsSide(p, start, sampa)) {
            ++p;
            return true;
        }
        const char control = escapes && *p == '\\' ? controlFor(p[1]) : '\0';
        if (control) {
            side += control;
            p += 2;
        } else {
            side += *p++;
        }
    }
    return false;
}

void fold(std::string& side, const SNVGraphemeRow* table) {
    for (char& c : side) c = static_cast<char>(table[static_cast<unsigned char>(c)].lower);
}

}  // namespace

bool SNVParseLexiconLine(const char* line, std::string* left, std::string* right, std::string* message,
                         bool expressionMode, const SNVGraphemeRow* foldTable) {
    if (!left || !right) return false;
    const Outputs out{left, right, message};
    left->clear();
    right->clear();
    if (message) message->clear();
    if (!line) return true;

    const char* p = skipBlanks(line);
    if (atLineEnd(*p) || *p == ';') return true;
    if (*p != '"') return out.fail(kNoOpeningQuote);
    ++p;
    // An entry for the other kind of reader counts as an empty line here.
    const bool expressionEntry = startsWith(p, kExpressionMark);
    if (expressionEntry != expressionMode) return true;
    if (expressionEntry) p += std::strlen(kExpressionMark);
    if (!readSide(p, *left, expressionMode, false)) return out.fail(kNoClosingQuote);

    p = skipBlanks(p);
    if (*p == '"' || atLineEnd(*p)) return out.fail(kNoEquals);
    if (*p != '=') return out.fail(nullptr);
    p = skipBlanks(p + 1);
    if (atLineEnd(*p)) return out.fail(kNoRightSide);
    if (*p != '"') return out.fail(nullptr);
    ++p;
    if (!readSide(p, *right, false, startsWith(p, kSampaMark))) return out.fail(kNoClosingQuote);

    p = skipBlanks(p);
    if (!atLineEnd(*p)) return out.fail(kTooManyQuotes);
    if (!expressionMode && foldTable && !startsWith(left->c_str(), kExactMark)) fold(*left, foldTable);
    return true;
}
