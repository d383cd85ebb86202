// The engine's own regular expressions: a backtracking matcher over a
// compiled node program, in the classic style (greedy closures, the first
// alternative that leads to a match wins). Regular-expression lexicons
// rewrite paragraphs with them.
//
// Syntax: ordinary characters match themselves; '.' any character; '^' and
// '$' the beginning and end of the text given to the matcher; "[...]" a
// class ("[^...]" its complement; ranges order bytes as signed 8-bit values);
// "(...)" a group (at most 9); '|' alternatives; '*', '+', '?' greedy
// closures; "\<" and "\>" word start and end, "\{" and "\}" letter-run start
// and end; '\' before any other character takes it literally.
//
// A compiled expression keeps the state of its last match, so one expression
// serves one thread at a time.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "snv/langtables.h"

// Longest pattern (less one), longest match and longest replacement.
constexpr int32_t TOP_REGEXP_SIZE_LIMIT = 512;
// Group 0 is the whole match, 1 to 9 the parenthesised groups.
constexpr int TOP_REGEXP_GROUPS = 10;

struct TopRegExp {
    std::string pattern;  // as given to RegExpCompile
    std::string replacement;
    std::vector<uint8_t> program;  // the marker byte, then the nodes
    int32_t sizeLimit = TOP_REGEXP_SIZE_LIMIT;
    uint8_t folded = 0;       // letters outside classes match in either case
    char firstCharacter = 0;  // every match begins with it; 0 when unknown
    uint8_t anchored = 0;     // the pattern begins with '^'
    std::string required;     // a literal every match contains; empty when none
    // The characters a match may take in (a character outside the set ends
    // every match before it), and whether the pattern may match the empty
    // text: what a text may be cut at and rewritten piece by piece.
    std::bitset<256> consumable;
    uint8_t matchesEmpty = 0;
    // Group positions in the text last given to RegExpExec; -1 for a group
    // that took no part.
    int32_t groupStart[TOP_REGEXP_GROUPS];
    int32_t groupEnd[TOP_REGEXP_GROUPS];
    uint8_t matched = 0;  // the last RegExpExec found a match
    // The last RegExpExec answered -1 without searching the rest of the text:
    // its leftmost match was longer than the size limit, or the search was
    // given up.
    uint8_t abandoned = 0;
    char match[TOP_REGEXP_SIZE_LIMIT + 1];        // its text
    char substituted[TOP_REGEXP_SIZE_LIMIT + 1];  // RegExpSubstitute's last answer
    const SNVGraphemeRow* graphemes = nullptr;    // case forms and letter flags; may be null
};

// Compiles a pattern of fewer than sizeLimit characters. With foldCase set,
// every letter outside a class is first rewritten as the class of its two
// case forms from the grapheme table (RegExpFoldCase). Null for a pattern too
// long or malformed, or when memory runs out. Free with RegExpFree. The
// grapheme table is borrowed (without one no character is a letter).
TopRegExp* RegExpCompile(int32_t sizeLimit, bool foldCase, const char* pattern, const SNVGraphemeRow* graphemes);
// The offset in text of the leftmost match, or -1. On a match the group
// positions are set and the matched text copied; a match longer than the
// size limit counts as none (and sets abandoned).
int32_t RegExpExec(TopRegExp* expression, const char* text);
// Keeps a copy of the replacement text; false for a null expression.
bool RegExpSetReplacement(TopRegExp* expression, const char* text);
// The replacement with the last match put in: '&' and "\0" the whole match,
// "\1" to "\9" a group (nothing for a group that took no part), "\\" and "\&"
// a backslash and an ampersand; a backslash before any other character stays.
// Null when the last RegExpExec found no match or the result would exceed the
// size limit. The answer lives in the expression until the next call.
const char* RegExpSubstitute(TopRegExp* expression);
// Accepts null.
void RegExpFree(TopRegExp* expression);
// The pattern with every letter outside a class (an escaped one too) written
// as the class of its upper- and lower-case forms.
std::string RegExpFoldCase(const std::string& pattern, const SNVGraphemeRow* graphemes);

struct TopRegExpDeleter {
    void operator()(TopRegExp* expression) const { RegExpFree(expression); }
};
using TopRegExpPtr = std::unique_ptr<TopRegExp, TopRegExpDeleter>;
