// Conversion of one input text into the engine's 8-bit text, by its reading
// code, ended by the sentence tags of MarkSentences.
#pragma once
#include <cstddef>
#include <cstdint>
#include "top/channel.h"

// *output receives a new text (SNVMalloc, the caller's), or null for an
// empty input. A markup syntax error answers SNV_WARN_MARKUP_SYNTAX (logged
// unless quiet).
SNVResult XMLParser(TopChannelType& channel, const char* input, char** output, uint32_t readingCode, bool quiet);

// The 16-bit units of a UTF-16 text, up to its first zero unit (which need
// not be aligned).
size_t TopUtf16Length(const char* input);

// XMLParser for a text the channel is not reading (the markup checks of the
// API): the sentence table of the text in hand stays as it is.
SNVResult TopConvertAside(TopChannelType& channel, const char* input, char** output, uint32_t readingCode, bool quiet);
