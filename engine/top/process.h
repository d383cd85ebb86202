// One step of TOP: the next paragraph of the text in hand, taking the next
// text of the read list when none is in hand, and serving a pending skip.
#pragma once
#include "top/channel.h"

// The most characters of one paragraph.
constexpr int32_t TOP_PARAGRAPH_MAX = 8192;

SNVResult TopProcess(TopChannelType& channel, SNVList* readList);
uint8_t TopNeedsInput(TopChannelType& channel);
uint8_t TopHasOutput(TopChannelType& channel);

// Lines without a lower-case letter outside control tags are lower-cased
// (outside control tags) by the grapheme table.
void TopRemapCase(char* paragraph, const SNVGraphemeRow* graphemes);
