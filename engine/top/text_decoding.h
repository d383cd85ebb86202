// Conversion of one input text into the engine's 8-bit text, by its reading
// code, ended by the sentence tags of MarkSentences.
#pragma once
#include <cstdint>
#include "top/top_channel.h"

// *output receives a new text (SNVMalloc, the caller's), or null for an
// empty input. A markup syntax error answers SNV_WARN_MARKUP_SYNTAX (logged
// unless quiet).
SNVResult XMLParser(TopChannel& channel, const char* input, char** output, uint32_t readingCode, bool quiet);
