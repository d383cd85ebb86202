// FIFOs: rings of fixed-size elements, each operation under the FIFO's lock.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "sync_internal.h"

namespace {

// count x size, saturating instead of wrapping around.
size_t byteCount(size_t count, size_t size) { return (size != 0 && count > SIZE_MAX / size) ? SIZE_MAX : count * size; }

}  // namespace

namespace snv {

void fifoEmpty(SNVFifo* fifo) {
    if (!fifo) return;
    Hold hold(fifo->lock);
    // Only the positions are reset; the old bytes stay in the buffer until they are overwritten.
    fifo->writeIndex = fifo->readIndex = fifo->stored = 0;
}

}  // namespace snv

extern "C" {

SNV_API SNVFifo* SNVInitFifo(size_t elementCount, size_t elementSize) {
    size_t capacity = byteCount(elementCount, elementSize);
    // Zero is refused because put and get take remainders by the capacity, SIZE_MAX because it
    // marks a product that overflowed.
    if (capacity == 0 || capacity == SIZE_MAX) return nullptr;
    auto* fifo = static_cast<SNVFifo*>(std::calloc(1, sizeof(SNVFifo)));
    if (!fifo) return nullptr;
    fifo->buffer = static_cast<uint8_t*>(std::malloc(capacity));
    fifo->lock = SNVCreateCriticalSection();
    // The zeroed header lets SNVFreeFifo take a half-built FIFO, as both of its frees accept null.
    if (!fifo->buffer || !fifo->lock) {
        SNVFreeFifo(fifo);
        return nullptr;
    }
    fifo->capacity = capacity;
    fifo->elementSize = elementSize;
    return fifo;
}

SNV_API void SNVFreeFifo(SNVFifo* fifo) {
    if (!fifo) return;
    SNVDeleteCriticalSection(fifo->lock);
    std::free(fifo->buffer);
    std::free(fifo);
}

SNV_API size_t SNVPutFifo(const void* data, SNVFifo* fifo, size_t elementCount) {
    if (!data || !fifo) return 0;
    snv::Hold hold(fifo->lock);
    // Takes what fits and never waits. Capacity, stored and the request are all multiples of the
    // element size, so no element is split.
    size_t n = std::min(fifo->capacity - fifo->stored, byteCount(elementCount, fifo->elementSize));
    const auto* from = static_cast<const uint8_t*>(data);
    // With capacity 8, writeIndex 6, 4 bytes stored and 4 to add, 2 bytes go to offset 6 and 2 to
    // offset 0; writeIndex becomes 2.
    size_t first = std::min(n, fifo->capacity - fifo->writeIndex);
    std::memcpy(fifo->buffer + fifo->writeIndex, from, first);
    std::memcpy(fifo->buffer, from + first, n - first);
    fifo->writeIndex = (fifo->writeIndex + n) % fifo->capacity;
    // Equal indexes mean either empty or full, and only stored tells which.
    fifo->stored += n;
    return n;
}

SNV_API size_t SNVGetFifo(void* buffer, SNVFifo* fifo, size_t elementCount) {
    if (!buffer || !fifo) return 0;
    snv::Hold hold(fifo->lock);
    size_t n = std::min(fifo->stored, byteCount(elementCount, fifo->elementSize));
    auto* to = static_cast<uint8_t*>(buffer);
    size_t first = std::min(n, fifo->capacity - fifo->readIndex);
    std::memcpy(to, fifo->buffer + fifo->readIndex, first);
    std::memcpy(to + first, fifo->buffer, n - first);
    fifo->readIndex = (fifo->readIndex + n) % fifo->capacity;
    fifo->stored -= n;
    // The result counts bytes, not elements, as in SNVPutFifo.
    return n;
}

}  // extern "C"
