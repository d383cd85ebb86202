#include "top/text_layout.h"
#include <cstring>
#include <string>
#include "core/stage/reading_code.h"

namespace top {
namespace {

constexpr int32_t kSentenceTableStep = 100;

inline unsigned char at(const char* p) { return static_cast<unsigned char>(*p); }

// Past a control tag: a backslash and what follows it up to white space.
const char* skipTag(const char* p) {
    while (*p && !isWhite(at(p))) ++p;
    return p;
}

// Past white space other than a line feed, control tags and (when asked)
// double quotes.
const char* skipBlankOfLine(const char* p, bool quotes) {
    for (;;) {
        if (*p == '\\') p = skipTag(p);
        else if (*p && *p != '\n' && (isWhite(at(p)) || (quotes && *p == '"'))) ++p;
        else return p;
    }
}

bool onlyWhite(const char* p) {
    while (*p && isWhite(at(p))) ++p;
    return !*p;
}

// Rule of a sentence mark: white space or the end follows directly, or
// control tags glued to the mark do (a tag runs up to white space).
bool endsFollowed(const char* at1) { return !*at1 || isWhite(at(at1)) || *at1 == '\\'; }

bool isOneOf(const char* set, unsigned char c) { return c && std::strchr(set, c); }

}  // namespace
}  // namespace top

using namespace top;

bool TopSentenceTableInit(TopSentenceTable* table) {
    if (!table->offsets) {
        table->offsets = static_cast<int32_t*>(SNVMalloc(kSentenceTableStep * sizeof(int32_t)));
        if (!table->offsets) return false;
        table->capacity = kSentenceTableStep;
    }
    table->offsets[0] = 0;
    table->count = 1;
    return true;
}

void TopSentenceTableFree(TopSentenceTable* table) {
    SNVFree(table->offsets);
    *table = TopSentenceTable{};
}

namespace top {
namespace {

bool appendSentence(TopSentenceTable* table, int32_t offset) {
    if (table->count == table->capacity) {
        const int32_t capacity = table->capacity + kSentenceTableStep;
        auto* grown = static_cast<int32_t*>(SNVRealloc(table->offsets, capacity * sizeof(int32_t)));
        if (!grown) return false;
        table->offsets = grown;
        table->capacity = capacity;
    }
    table->offsets[table->count++] = offset;
    return true;
}

}  // namespace
}  // namespace top

uint8_t TopIsUnitEnd(const char* p, uint32_t unit) {
    if (!*p || !p[1]) return 1;
    const unsigned char c = at(p);
    if (c == '\n' || c == TOP_PAUSE_SIGN) {
        // An end only before a blank line.
        const char* rest = skipBlankOfLine(p + 1, false);
        return !*rest || *rest == '\n';
    }
    switch (unit) {
        case SNV_UNIT_PARAGRAPH: {
            if (!isOneOf(".;?!", c)) return 0;
            const char* rest = skipBlankOfLine(p + 1, false);
            return !*rest || *rest == '\n';
        }
        case SNV_UNIT_SENTENCE: return isOneOf(".;?!", c) && endsFollowed(p + 1);
        case SNV_UNIT_PHRASE: return isOneOf(".;?!:,()[]{}-", c) && endsFollowed(p + 1);
        case SNV_UNIT_WORD: return endsFollowed(p + 1);
        default: return 0;
    }
}

uint8_t TopIsParagraphEnd(const char* paragraphCharSet, const char* text, int32_t* position) {
    const char* p = text + *position;
    if (!isOneOf(paragraphCharSet, at(p))) return 0;
    const char* rest = p + 1;
    for (;;) {
        if (*rest == '\\') rest = skipTag(rest);
        else if (*rest == '\r' || *rest == '\n') break;
        else if (*rest == '"' || (*rest && isWhite(at(rest)))) ++rest;
        else return 0;
    }
    if (onlyWhite(p + 1)) return 0;
    *position = static_cast<int32_t>(rest + 1 - text);
    return 1;
}

SNVResult MarkSentences(SNVLogContext* log, const char* text, char** output, TopSentenceTable* sentences) {
    if (!text || !output || !sentences) {
        SNVReport(SNV_LOG_ERROR, log, "Invalid input for MarkSentences function\n");
        return SNV_ERR_ARGUMENT;
    }
    *output = nullptr;
    if (!TopSentenceTableInit(sentences)) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in MarkSentences\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::string out;
    out.reserve(std::strlen(text) + 100);
    bool sawText = false;
    for (const char* p = text; *p; ++p) {
        out += *p;
        const bool end = sawText && TopIsUnitEnd(p, SNV_UNIT_SENTENCE);
        if (!isWhite(at(p))) sawText = true;
        if (!end) continue;
        sawText = false;
        if (onlyWhite(p + 1)) continue;
        out += ' ';
        out += TOP_SENTENCE_TAG;
        if (!appendSentence(sentences, static_cast<int32_t>(out.size()))) {
            SNVReport(SNV_LOG_ERROR, log, "Out of memory in MarkSentences\n");
            return SNV_ERR_NO_MEMORY;
        }
    }
    *output = static_cast<char*>(SNVMalloc(out.size() + 1));
    if (!*output) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in MarkSentences\n");
        return SNV_ERR_NO_MEMORY;
    }
    std::memcpy(*output, out.c_str(), out.size() + 1);
    return SNV_OK;
}

namespace top {
namespace {

const char* lineEnd(const char* p) {
    const char* lf = std::strchr(p, '\n');
    return lf ? lf : p + std::strlen(p);
}

// A mail quote line of '>' marks and white space only: each mark becomes a
// line break.
void breakQuoteLines(char* text) {
    for (char* line = text; *line;) {
        char* end = const_cast<char*>(lineEnd(line));
        bool marks = false, other = false;
        for (char* p = line; p < end; ++p) {
            if (*p == '>') marks = true;
            else if (!isWhite(at(p))) other = true;
        }
        if (marks && !other) {
            for (char* p = line; p < end; ++p) {
                if (*p == '>') *p = '\n';
            }
        }
        line = *end ? end + 1 : end;
    }
}

// The '>' marks that open a line become blanks.
void blankQuoteMarks(char* text) {
    bool lineStart = true;
    for (char* p = text; *p; ++p) {
        if (*p == '\n') lineStart = true;
        else if (*p == '>' && lineStart) *p = ' ';
        else if (!isWhite(at(p))) lineStart = false;
    }
}

bool separatesWords(unsigned char c) {
    return c == '\t' || c == '\r' || c == ' ' || c == TOP_PAUSE_SIGN || isOneOf("!,.:;?", c);
}

// Words from p to the end of its line.
int32_t wordsToLineEnd(const char* p) {
    int32_t words = 0;
    bool inWord = false;
    for (; *p && *p != '\n'; ++p) {
        const bool separator = separatesWords(at(p));
        if (!separator && !inWord) ++words;
        inWord = !separator;
    }
    return words;
}

struct PauseWalk {
    int32_t blanks = 0;
    int32_t weight = 0;
    int32_t words = 0;
    bool lineStart = true;
    bool inWord = false;
    bool quiet = true;
};

void lineBreak(PauseWalk& w, const TopPauseSettings& s) {
    w.blanks = 0;
    w.inWord = false;
    w.lineStart = true;
    if (!w.quiet) {
        if (s.kind == SNV_KIND_LINES) w.weight += 3;
        else w.weight += w.words >= s.maxParPause ? 1 : 3;
    }
    w.words = 0;
}

void wordCharacter(PauseWalk& w, const TopPauseSettings& s, char* text, char* p) {
    const bool pause =
        p > text && ((s.multiCRPause && w.weight > 1) ||
                     (s.multiSpacePause && w.blanks > 2 && (!w.lineStart || wordsToLineEnd(p) < s.maxParPause)));
    if (pause) p[-1] = static_cast<char>(TOP_PAUSE_SIGN);
    w.blanks = w.weight = 0;
    w.lineStart = false;
    if (!w.inWord) ++w.words;
    w.inWord = true;
    w.quiet = pause;
}

void markPauseSigns(char* text, const TopPauseSettings& s) {
    PauseWalk w;
    for (char* p = text; *p; ++p) {
        const unsigned char c = at(p);
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!w.quiet && c != '\r') w.blanks += c == ' ' ? 1 : 8;
            w.inWord = false;
        } else if (c == 8 || c == 11 || c == 12) {
            w.blanks = w.weight = 0;
        } else if (c == '\n' || c == TOP_PAUSE_SIGN) {
            lineBreak(w, s);
        } else if (isOneOf("!,.:;?", c)) {
            w.blanks = w.weight = 0;
            w.lineStart = w.inWord = false;
            w.quiet = true;
        } else {
            wordCharacter(w, s, text, p);
        }
    }
}

}  // namespace
}  // namespace top

void TopMarkPauses(char* paragraph, const TopPauseSettings& settings) {
    if (!paragraph) return;
    breakQuoteLines(paragraph);
    markPauseSigns(paragraph, settings);
    blankQuoteMarks(paragraph);
}
