// CAT's output as text: each unit record as a BEGIN..END block of
// "key = value" lines.
#pragma once

#include <cstdio>
#include "cat/channel.h"

// Writes the channel's unit record through trace, one call per line;
// nothing for the end of a phrase or a unit without a name. Always 0.
SNVResult SNVWriteCatUnit(FILE* stream, CatChannelType& channel, SNVTraceProcedure trace);
