// The text ttsGetExamples hands out: every example of the language followed
// by a comma, the last one included.
#pragma once
#include <cstdint>
#include <cstring>
#include "snv/portable.h"

constexpr size_t SNV_EXAMPLE_MAX = 63;

// Room for 65 bytes per example (an example, its comma and one spare byte);
// a longer example is cut to 63 characters so that it cannot overrun its room.
// Allocated with SNVMalloc for the caller to free; null when memory runs out.
inline char* SNVJoinExamples(const char* const* examples, uint32_t count) {
    if (!examples) count = 0;
    auto* text = static_cast<char*>(SNVMalloc(static_cast<size_t>(count) * (SNV_EXAMPLE_MAX + 2) + 1));
    if (!text) return nullptr;
    char* end = text;
    for (uint32_t i = 0; i < count; ++i) {
        if (examples[i]) {
            size_t length = strnlen(examples[i], SNV_EXAMPLE_MAX);
            std::memcpy(end, examples[i], length);
            end += length;
        }
        *end++ = ',';
    }
    *end = 0;
    return text;
}
