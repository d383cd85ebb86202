// The blocks that hold a sentence's words as LES hands them on and its
// phonemes as FON hands them on, and mapping a
// position of TOP's rewritten paragraph back to the text as it was read.
#pragma once

#include <cstdint>
#include "core/stage/channel_records.h"
#include "core/stage/stage_records.h"

// A block of LES_SENTENCE_WORDS zeroed word records into *block: 0, or
// LES_ERR_BLOCK_MEMORY (nothing reported).
SNVResult SNVAllocTextBlock(LesWordType** block);
// A block of FON_SENTENCE_PHONEMES zeroed phoneme records into *block: 0, or
// FON_ERR_NO_MEMORY (nothing reported).
SNVResult SNVAllocWorkBlock(FonPhonemeType** block);
// Frees a block of either kind and clears the pointer; null is accepted.
SNVResult SNVFreeBlock(void** block);

// The position in the paragraph before TOP's replacements: each set of the
// replacement map in turn takes off the shift of its first replacement at or
// after the position (never going below 0). With null, position unchanged.
int32_t SNVMapOffset(const TopCommonInstanceType* paragraph, int32_t position);
