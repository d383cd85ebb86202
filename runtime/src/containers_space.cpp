// The string space and the bounded stack: two buffers of the same shape,
// without locks.
#include <cstdint>
#include <cstring>
#include "snv/containers.h"
#include "snv/portable.h"

namespace {

// Allocates, empties and frees both containers through shared templates, each a header with a
// separate buffer of fixed capacity. The string space packs terminated copies one after another
// and hands out pointers into its buffer; since the buffer never moves, these last until a reset
// lets new strings overwrite them or the space is freed. The stack uses the same fields to count
// 32-bit values.
template <class Container, class Value>
Container* make(size_t capacity) {
    // Without this test the byte count could wrap around and give a buffer smaller than its
    // recorded capacity.
    if (capacity > SIZE_MAX / sizeof(Value)) return nullptr;
    auto* c = static_cast<Container*>(SNVMalloc(sizeof(Container)));
    if (!c) return nullptr;
    // One byte at least, so that a zero capacity still gives a valid buffer.
    c->buffer = static_cast<Value*>(SNVMalloc(capacity ? capacity * sizeof(Value) : 1));
    if (!c->buffer) {
        SNVFree(c);
        return nullptr;
    }
    c->capacity = capacity;
    c->used = 0;
    return c;
}

template <class Container>
void dispose(Container* c) {
    if (!c) return;
    SNVFree(c->buffer);
    SNVFree(c);
}

template <class Container>
void empty(Container* c) {
    if (c) c->used = 0;
}

}  // namespace

extern "C" {

SNV_API SNVSpace* SNVSpaceAlloc(size_t capacity) { return make<SNVSpace, char>(capacity); }

SNV_API void SNVSpaceFree(SNVSpace* space) { dispose(space); }

SNV_API char* SNVSpaceAdd(const char* string, SNVSpace* space) {
    if (!string || !space) return nullptr;
    size_t size = std::strlen(string) + 1;
    // Subtracting avoids an overflow in used + size. With capacity 8 and 5 used, "ab" takes 3
    // bytes and fits, while "abc" needs 4 and is refused with nothing written.
    if (space->used > space->capacity || size > space->capacity - space->used) return nullptr;
    char* copy = space->buffer + space->used;
    std::memcpy(copy, string, size);
    space->used += size;
    return copy;
}

SNV_API void SNVSpaceReset(SNVSpace* space) { empty(space); }

SNV_API SNVStack* SNVStackCreate(size_t capacity) { return make<SNVStack, int32_t>(capacity); }

SNV_API void SNVStackDestroy(SNVStack* stack) { dispose(stack); }

SNV_API uint8_t SNVStackPush(SNVStack* stack, int32_t value) {
    if (!stack || stack->used >= stack->capacity) return 0;
    stack->buffer[stack->used++] = value;
    return 1;
}

SNV_API uint8_t SNVStackPop(SNVStack* stack, int32_t* value) {
    if (!stack || stack->used == 0) return 0;
    --stack->used;
    // A null value simply discards the top element.
    if (value) *value = stack->buffer[stack->used];
    return 1;
}

SNV_API uint8_t SNVStackTop(SNVStack* stack, int32_t* value) {
    if (!stack || !value || stack->used == 0) return 0;
    *value = stack->buffer[stack->used - 1];
    return 1;
}

SNV_API void SNVStackReset(SNVStack* stack) { empty(stack); }

}  // extern "C"
