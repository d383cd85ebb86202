// The layout of the engine's 8-bit text as TOP reads it: where sentences,
// phrases, words and paragraphs end, the sentence tags written after each
// sentence end of a converted input, and the pause signs that the layout of
// plain text (empty lines, short lines, runs of blanks, mail quotes) asks for.
#pragma once
#include <cstdint>
#include "core/config/autoguess.h"
#include "snv/log.h"
#include "snv/portable.h"

constexpr unsigned char TOP_PAUSE_SIGN = 0xB6;
// The sentence tag written after a sentence end.
constexpr const char* TOP_SENTENCE_TAG = "\\{$";

namespace top {

// White space: the characters 8 to 13 and the blank.
inline bool isWhite(unsigned char c) { return c == ' ' || (c >= 8 && c <= 13); }

}  // namespace top

// Where each sentence of the converted input starts.
struct TopSentenceTable {
    int32_t* offsets = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

// False when memory runs out (the table is left as it was).
bool TopSentenceTableInit(TopSentenceTable* table);
void TopSentenceTableFree(TopSentenceTable* table);

// Whether the character at `at` ends a unit (an SNVGuessUnit) of the text.
uint8_t TopIsUnitEnd(const char* at, uint32_t unit);

// Whether the character at text[*position] is a paragraph mark (one of
// paragraphCharSet) that only white space, double quotes and control tags
// follow up to a line break; *position then moves past that line break.
uint8_t TopIsParagraphEnd(const char* paragraphCharSet, const char* text, int32_t* position);

// Copies text into a new text (SNVMalloc, the caller's) with a sentence tag
// after each sentence end, and fills the table with the sentence starts.
SNVResult MarkSentences(SNVLogContext* log, const char* text, char** output, TopSentenceTable* sentences);

struct TopPauseSettings {
    uint32_t kind;  // SNV_KIND_LINES or SNV_KIND_PARAGRAPHS
    uint8_t multiCRPause;
    uint8_t multiSpacePause;
    int32_t maxParPause;
};

// Puts pause signs into a paragraph of plain text, in place.
void TopMarkPauses(char* paragraph, const TopPauseSettings& settings);

namespace top {

// TopMarkPauses over a paragraph that arrives piece by piece: each call
// marks as far as the text given allows, and the marks come out as they
// would on the whole paragraph. A character is final once no later piece
// can change it.
class PauseMarker {
public:
    explicit PauseMarker(const TopPauseSettings& settings) : settings_(settings) {}

    // Marks text[0, length), the paragraph so far (grown at its end since the
    // last call, its marked characters left as they were); whole: nothing
    // follows. Answers how many leading characters are final: all of them
    // when whole.
    size_t mark(char* text, size_t length, bool whole);

private:
    // Quote lines: from lineStart_ on, the line not yet through, and what it
    // holds so far.
    void breakQuoteLines(char* text, size_t length, bool whole);
    // Pause signs, up to where the quote lines are through; the walk stops
    // early where it needs the rest of a line.
    void markSigns(char* text, size_t until, size_t length, bool whole);
    // Whether fewer than maxParPause words stand from p to the end of its
    // line; *known is false when the text given ends before that shows.
    bool fewWordsToLineEnd(const char* text, size_t p, size_t length, bool whole, bool* known) const;

    TopPauseSettings settings_;
    size_t lineStart_ = 0;
    size_t scanned_ = 0;
    bool lineMarks_ = false, lineOther_ = false;
    size_t walked_ = 0;
    int32_t blanks_ = 0, weight_ = 0, words_ = 0;
    bool atLineStart_ = true, inWord_ = false, quiet_ = true;
    size_t blanked_ = 0;
    bool blankLineStart_ = true;
};

}  // namespace top
