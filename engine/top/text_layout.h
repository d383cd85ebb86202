// Where units of TOP's 8-bit text end: paragraphs, phrases, sentences and
// words. White space is the blank and the characters 8 to 13; a control tag
// is a backslash and what follows it up to the next white space.
#pragma once

#include <cstdint>

#include "core/config/autoguess.h"

namespace top {
// The pause sign TOP writes for layout pauses; it ends a sentence.
constexpr char kPauseSign = '\xB6';
}  // namespace top

// Whether the character at position (inside a zero-terminated text) ends a
// unit (an SNVGuessUnit; the chunk never ends by itself). The text's end and
// its last character always do; a line feed or a pause sign does when the
// rest of its line holds only white space and control tags. Otherwise by the
// unit: a paragraph ends at ".;?!" with only white space and tags after it on
// its line; a sentence at ".;?!", and a phrase also at ":,()[]{}-", followed
// by white space (or the end) directly or after control tags glued to it; a
// word at any character followed so.
uint8_t TopIsUnitEnd(const char* position, uint32_t unit);
