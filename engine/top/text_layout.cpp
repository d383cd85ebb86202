// The unit ends of TOP's text.
#include "top/text_layout.h"

#include <cstring>

namespace {

constexpr const char* kSentenceMarks = ".;?!";
constexpr const char* kPhraseMarks = ".;?!:,()[]{}-";

bool isWhite(char c) { return c == ' ' || (c >= 8 && c <= 13); }
bool isOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Past a control tag: up to the next white space.
const char* skipTag(const char* p) {
    while (*p && !isWhite(*p)) ++p;
    return p;
}

// Whether from p to the next line feed (or the end) there is only white
// space and control tags.
bool restOfLineIsEmpty(const char* p) {
    while (*p && *p != '\n') {
        if (*p == '\\') p = skipTag(p);
        else if (isWhite(*p)) ++p;
        else return false;
    }
    return true;
}

// Whether what follows the character is white space or the end, directly or
// after control tags glued to it.
bool followedBySpace(const char* position) {
    const char* p = position + 1;
    if (*p == '\\') p = skipTag(p);
    return *p == '\0' || isWhite(*p);
}

}  // namespace

uint8_t TopIsUnitEnd(const char* position, uint32_t unit) {
    if (!position || position[0] == '\0' || position[1] == '\0') return 1;
    const char c = position[0];
    if (c == '\n' || c == top::kPauseSign) return restOfLineIsEmpty(position + 1);
    switch (unit) {
        case SNV_UNIT_PARAGRAPH: return isOneOf(c, kSentenceMarks) && restOfLineIsEmpty(position + 1);
        case SNV_UNIT_SENTENCE: return isOneOf(c, kSentenceMarks) && followedBySpace(position);
        case SNV_UNIT_PHRASE: return isOneOf(c, kPhraseMarks) && followedBySpace(position);
        case SNV_UNIT_WORD: return followedBySpace(position);
        default: return 0;
    }
}
