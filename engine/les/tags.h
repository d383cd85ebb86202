// Walking the control tags that a word carries.
#pragma once

#include <cstring>
#include "core/text/control_tags.h"

namespace les {

// Room for one tag's value.
inline constexpr size_t kTagValueSize = 512;

// Calls visit(code, value) for each tag of text in order, the value without
// the blanks that separate it from the next tag.
template <class Visit>
void forEachTag(const char* text, Visit visit) {
    for (const char* p = text; p && *p;) {
        int code = SNV_TAG_NONE;
        char value[kTagValueSize];
        bool brace = false;
        const char* next = SNVParseControlTag(SNV_TAG_FORMAT, p, &code, value, sizeof value, &brace);
        if (*p == '\\' && code != SNV_TAG_NONE) {
            size_t n = std::strlen(value);
            while (n && (value[n - 1] == ' ' || value[n - 1] == '\t')) value[--n] = 0;
            visit(static_cast<uint32_t>(code), static_cast<const char*>(value));
        }
        p = next;
    }
}

inline bool hasTag(const char* text, uint32_t code) {
    bool found = false;
    forEachTag(text, [&](uint32_t c, const char*) { found = found || c == code; });
    return found;
}

}  // namespace les
