/*
 * Manages the buffer of a sample block and refills it from a raw sample file. Allocation and
 * reading both clear the marker table, so markers never outlast the samples they came with.
 */
#include "core/stage/sample_block.h"
#include <new>

namespace {

void clearMarkers(SigSampleBlock* block) {
    for (SigMarker& m : block->markers) m.tags = nullptr;
    block->markerCount = 0;
}

}  // namespace

SNVResult SNVAllocSampleBlock(SigSampleBlock* block, uint32_t bytes) {
    // The block's pointer must already be null or come from an earlier call. If the allocation
    // then fails, the block stays empty with capacity 0.
    SNVFreeSampleBlock(block);
    block->samples = new (std::nothrow) uint8_t[bytes]();
    if (!block->samples) return SNV_ERR_SIG_MEMORY;
    block->capacity = bytes;
    clearMarkers(block);
    return SNV_OK;
}

void SNVFreeSampleBlock(SigSampleBlock* block) {
    delete[] block->samples;
    block->samples = nullptr;
    block->capacity = 0;
    block->length = 0;
}

// A block's own length is 0 after every reset, so the buffer's capacity
// decides how much one step reads.
SNVResult SNVReadSigSamples(FILE* file, SigSampleBlock* block, char coding, uint8_t* end) {
    // Capacity counts bytes but length counts items: 4096 bytes hold up to 2048 items of 'l'.
    const size_t item = coding == 'l' ? 2 : 1;
    const size_t items = block->samples && file ? std::fread(block->samples, item, block->capacity / item, file) : 0;
    block->length = static_cast<uint32_t>(items);
    clearMarkers(block);
    *end = items == 0;
    return SNV_OK;
}
