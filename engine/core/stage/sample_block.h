// The sample block SIG hands ACU: its buffer, and reading it from a file of
// raw samples when the pipeline starts at ACU.
#pragma once

#include <cstdio>
#include "core/stage/channel_records.h"

// Allocates the block's buffer of that many bytes (freeing any it had) and
// clears the marker table: 0, or SNV_ERR_SIG_MEMORY (nothing reported).
SNVResult SNVAllocSampleBlock(SigSampleBlock* block, uint32_t bytes);
// Frees the buffer and clears the block's pointer, capacity and length.
void SNVFreeSampleBlock(SigSampleBlock* block);

// Fills the block with the next raw samples of file in the coding (2-byte
// items for 'l', 1 byte otherwise), as many as the buffer holds; the block
// then has no markers. *end is set when the file gave nothing.
SNVResult SNVReadSigSamples(FILE* file, SigSampleBlock* block, char coding, uint8_t* end);
