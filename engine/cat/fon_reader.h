// CAT's input read from a file: phoneme lines as FON writes them.
#pragma once

#include <cstdio>
#include "cat/channel.h"

// Reads up to 1023 phoneme lines (of up to 511 characters; the rest of a
// longer line is passed over) into phrase (its phonemes and modality):
// name, duration, pitch, volume, modality letter, label letter and tags,
// each field taken only when white space follows it, missing ones at their
// defaults. Names are those of the channel's phoneme table; tags go to its
// string space. *end is set when no phoneme was read. 0, or
// SNV_WARN_CAT_TAGS_FULL when tags no longer fit (reading stops there).
SNVResult SNVReadFonPhonemes(FILE* file, FonSentenceType* phrase, CatChannelType& channel, uint8_t* end);
