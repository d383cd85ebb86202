// TOP's tap: the paragraph handed to LES, as text lines.
#pragma once
#include <cstdio>
#include "top/channel.h"

// Each line of the paragraph, with "\n" unless it is empty; on the standard
// output in the console's code page. Nothing without a paragraph.
SNVResult SNVWriteTopText(FILE* stream, TopChannelType& channel, SNVTraceProcedure trace);

// Clears the paragraph pointer and marks every set of the replacement map empty.
SNVResult SNVInitOffsetMap(TopCommonInstanceType* paragraph);
