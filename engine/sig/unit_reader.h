// SIG's input read from a file: a unit as CAT's tap writes it, a
// BEGIN..END block of "key = value" lines.
#pragma once

#include <cstdio>
#include "sig/channel.h"

// Reads the next unit block into unit; names and tags go to the channel's
// string space. A block that names no samples, and the file's end, give a
// unit of kind 0, the end of a phrase, while the channel holds output it has
// not handed over. *end is set when the file described no more units and
// nothing is left to hand over, or after a failure: SNV_ERR_SIG_BORDERS for a unit that ends before it starts,
// SNV_ERR_SIG_STRINGS when a text does not fit in the string space.
SNVResult SNVReadCatUnit(FILE* file, CatUnitType* unit, SigChannelType& channel, uint8_t* end);
