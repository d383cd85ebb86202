// Making and freeing read elements.
#include "core/stage/read_element.h"
#include <cstring>
#include "core/stage/reading_code.h"
#include "snv/portable.h"

size_t SNVTextEnding(size_t size, uint32_t readingCode) {
    // A 5-byte UTF-16 text gets 2 + 1 = 3 zero bytes: one completes its third unit, two form the
    // ending unit, 8 bytes in all.
    return SNVIsUtf16ReadingCode(readingCode) ? 2 + size % 2 : 1;
}

SNVReadElement* SNVAllocReadElement(const void* text, size_t size, uint32_t readingCode, uint32_t processingMode,
                                    SonUrlHandle* input, uint8_t bomLength, uint32_t sequence) {
    const size_t ending = SNVTextEnding(size, readingCode);
    auto* element = static_cast<SNVReadElement*>(SNVMalloc(sizeof(SNVReadElement)));
    char* copy = static_cast<char*>(SNVMalloc(size + ending));
    // Both allocations are tested together, so that when only one succeeded it is released here.
    if (!element || !copy) {
        SNVFree(element);
        SNVFree(copy);
        return nullptr;
    }
    // An empty text may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size) std::memcpy(copy, text, size);
    std::memset(copy + size, 0, ending);
    *element = SNVReadElement{copy, 0, readingCode, processingMode, input, bomLength, sequence, 0};
    return element;
}

void SNVFreeReadElement(void* item) {
    auto* element = static_cast<SNVReadElement*>(item);
    if (!element) return;
    if (element->input) SonUrlClose(element->input);
    SNVFree(element->text);
    SNVFree(element);
}
