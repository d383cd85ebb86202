// One text handed to an instance: made by the reading call, held by the
// input FIFO, then by the record's read list until TOP has read it.
#pragma once
#include <cstddef>
#include <cstdint>
#include "snv/url.h"

struct SNVReadElement {
    char* text;     // private copy (SNVMalloc), ended as SNVTextEnding says
    uint8_t taken;  // TOP has taken it, or a skip marked it done
    uint32_t readingCode;
    uint32_t processingMode;  // 1 non-blocking, 2 blocking, 3 slice
    SonUrlHandle* input;      // the file or address it came from, or null
    uint8_t bomLength;
    uint32_t sequence;
    uint32_t generation;  // the utterance it was handed to the read list in (see AcuChannelShared)
};

// The zero bytes that end a copy of size bytes of text of the reading code:
// one, or for UTF-16 a zero unit; a UTF-16 text of an odd number of bytes (a
// file cut short) has its last unit completed by a zero byte first, so that
// the ending unit starts on a unit boundary and a reader that walks units
// to it stays inside the copy.
size_t SNVTextEnding(size_t size, uint32_t readingCode);

// A read element holding a copy of size bytes of text, ended as
// SNVTextEnding says, and owning input; null when memory runs out (input
// stays the caller's then).
SNVReadElement* SNVAllocReadElement(const void* text, size_t size, uint32_t readingCode, uint32_t processingMode,
                                    SonUrlHandle* input, uint8_t bomLength, uint32_t sequence);
// The free callback of the read list: closes the input, frees the text and
// the element (made with SNVMalloc). Accepts null.
void SNVFreeReadElement(void* element);
