#include "top/text_layout.h"
#include <algorithm>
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

// A character that TopIsUnitEnd may take for a sentence's end before the
// text's last character.
bool maySentenceEnd(unsigned char c) {
    return c == '\n' || c == TOP_PAUSE_SIGN || c == '.' || c == ';' || c == '?' || c == '!';
}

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
        // Up to the next character that may end a sentence, only whether
        // text was seen changes.
        const char* run = p;
        for (; p[1] && !maySentenceEnd(at(p)); ++p) sawText = sawText || !isWhite(at(p));
        out.append(run, static_cast<size_t>(p - run));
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

bool separatesWords(unsigned char c) {
    return c == '\t' || c == '\r' || c == ' ' || c == TOP_PAUSE_SIGN || isOneOf("!,.:;?", c);
}

}  // namespace

// A mail quote line of '>' marks and white space only: each mark becomes a
// line break. A line is through once it shows another character, or ends.
void PauseMarker::breakQuoteLines(char* text, size_t length, bool whole) {
    auto closeLine = [&](size_t end) {
        if (lineMarks_ && !lineOther_) {
            for (size_t p = lineStart_; p < end; ++p) {
                if (text[p] == '>') text[p] = '\n';
            }
        }
        lineMarks_ = lineOther_ = false;
        lineStart_ = end + 1;
    };
    for (; scanned_ < length; ++scanned_) {
        const unsigned char c = at(text + scanned_);
        if (c == '\n') closeLine(scanned_);
        else if (c == '>') lineMarks_ = true;
        else if (!isWhite(c)) lineOther_ = true;
    }
    if (whole) closeLine(length);
}

bool PauseMarker::fewWordsToLineEnd(const char* text, size_t p, size_t length, bool whole, bool* known) const {
    int32_t words = 0;
    bool inWord = false;
    for (; p < length && text[p] != '\n'; ++p) {
        const bool separator = separatesWords(at(text + p));
        if (!separator && !inWord && ++words >= settings_.maxParPause) break;
        inWord = !separator;
    }
    *known = whole || p < length;
    return words < settings_.maxParPause;
}

// Pause signs. A line break weighs more after a short line; a word that
// follows heavy line breaks, or a run of blanks, gets a pause sign in place
// of the character before it.
void PauseMarker::markSigns(char* text, size_t until, size_t length, bool whole) {
    const TopPauseSettings& s = settings_;
    for (; walked_ < until; ++walked_) {
        const unsigned char c = at(text + walked_);
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!quiet_ && c != '\r') blanks_ += c == ' ' ? 1 : 8;
            inWord_ = false;
        } else if (c == 8 || c == 11 || c == 12) {
            blanks_ = weight_ = 0;
        } else if (c == '\n' || c == TOP_PAUSE_SIGN) {
            blanks_ = 0;
            inWord_ = false;
            atLineStart_ = true;
            if (!quiet_) {
                if (s.kind == SNV_KIND_LINES) weight_ += 3;
                else weight_ += words_ >= s.maxParPause ? 1 : 3;
            }
            words_ = 0;
        } else if (isOneOf("!,.:;?", c)) {
            blanks_ = weight_ = 0;
            atLineStart_ = inWord_ = false;
            quiet_ = true;
        } else {
            bool pause = false;
            if (walked_ > 0 && s.multiCRPause && weight_ > 1) {
                pause = true;
            } else if (walked_ > 0 && s.multiSpacePause && blanks_ > 2) {
                bool known = true;
                pause = !atLineStart_ || fewWordsToLineEnd(text, walked_, length, whole, &known);
                if (!known) return;  // the rest of the line is still to come
            }
            if (pause) text[walked_ - 1] = static_cast<char>(TOP_PAUSE_SIGN);
            blanks_ = weight_ = 0;
            atLineStart_ = false;
            if (!inWord_) ++words_;
            inWord_ = true;
            quiet_ = pause;
        }
    }
}

size_t PauseMarker::mark(char* text, size_t length, bool whole) {
    breakQuoteLines(text, length, whole);
    // A line that may still turn out to be a quote line waits whole.
    const size_t quotesThrough = whole || lineOther_ ? length : std::min(lineStart_, length);
    markSigns(text, quotesThrough, length, whole);
    // The character before the next word may still become a pause sign.
    const size_t signsFinal = whole && walked_ == length ? length : (walked_ > 0 ? walked_ - 1 : 0);
    // The '>' marks that open a line become blanks.
    for (; blanked_ < signsFinal; ++blanked_) {
        char& c = text[blanked_];
        if (c == '\n') blankLineStart_ = true;
        else if (c == '>' && blankLineStart_) c = ' ';
        else if (!isWhite(at(&c))) blankLineStart_ = false;
    }
    return blanked_;
}

}  // namespace top

void TopMarkPauses(char* paragraph, const TopPauseSettings& settings) {
    if (!paragraph) return;
    PauseMarker(settings).mark(paragraph, std::strlen(paragraph), true);
}
