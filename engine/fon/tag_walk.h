// Walking the control tags that travel with a phoneme, and the small number
// forms their values take.
#pragma once

#include <cstdint>
#include <optional>
#include "core/text/control_tags.h"

namespace fon {

// Longest tag value the prosody passes read; a contour of ten pairs fits.
constexpr size_t kTagValueSize = 512;

// Calls visit(code, value) for every tag of text, in the order of the text.
template <typename Visit>
void forEachTag(const char* text, Visit visit) {
    char value[kTagValueSize];
    for (const char* p = text; p != nullptr && *p != '\0';) {
        int code = SNV_TAG_NONE;
        bool brace = false;
        const char* next = SNVParseControlTag(SNV_TAG_FORMAT, p, &code, value, sizeof value, &brace);
        if (code > SNV_TAG_LONE_BACKSLASH) visit(static_cast<uint32_t>(code), value);
        if (next == nullptr || next <= p) break;
        p = next;
    }
}

// A run of decimal digits and nothing else, or nothing; values beyond 32
// bits saturate.
std::optional<uint32_t> parseDecimal(const char* text);

// text with prefix removed when text begins with it, else null.
const char* afterPrefix(const char* text, const char* prefix);

}  // namespace fon
