/*
 * Reads decimal numbers and strips prefixes from tag values, without copying or changing the text.
 */
#include "fon/tag_walk.h"
#include <algorithm>
#include <cstring>

namespace fon {

std::optional<uint32_t> parseDecimal(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    uint64_t n = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        // Clamping at every digit keeps the product within 64 bits however long the run is;
        // 4294967296 gives 4294967295.
        n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(*p - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(n);
}

const char* afterPrefix(const char* text, const char* prefix) {
    size_t length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0 ? text + length : nullptr;
}

}  // namespace fon
