// One text handed to an instance: made by the reading call, held by the
// input FIFO, then by the record's read list until TOP has read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "snv/url.h"

struct SNVReadElement {
    char* text;                   // private copy (SNVMalloc), ended by one NUL byte, two for UTF-16
    uint8_t taken;                // TOP has taken it, or a skip marked it done
    uint32_t readingCode;
    uint32_t processingMode;      // 1 non-blocking, 2 blocking, 3 slice
    SonUrlHandle* input;          // the file or address it came from, or null
    uint8_t bomLength;
    uint32_t sequence;
};

// A read element holding a copy of size bytes of text, ended by one NUL
// byte (two for a UTF-16 reading code), and owning input; null when memory
// runs out (input stays the caller's then).
SNVReadElement* SNVAllocReadElement(const void* text, size_t size, uint32_t readingCode, uint32_t processingMode,
                                    SonUrlHandle* input, uint8_t bomLength, uint32_t sequence);
// The free callback of the read list: closes the input, frees the text and
// the element (made with SNVMalloc). Accepts null.
void SNVFreeReadElement(void* element);
