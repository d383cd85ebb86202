// The text form of LES's output: one line per word, or the plain words of
// the sentence (PlainLesOut).
#pragma once

#include <cstdio>
#include "les/channel.h"

// Hands the sentence's words, from the first up to the first without text,
// to trace one at a time; a null stream writes nothing. Always 0.
SNVResult SNVWriteLesWords(FILE* stream, LesChannelType& channel, SNVTraceProcedure trace);

namespace les {
// Characters of a word in the text form; a longer one is cut.
inline constexpr size_t kWrittenWordChars = 64;
}  // namespace les
