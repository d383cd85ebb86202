#include "top/ipa_value.h"
#include <cstdio>
#include <cstring>
#include "snv/portable.h"

namespace top {
namespace {

// The code point of the UTF-8 sequence at *text, moving past it.
uint32_t nextCodePoint(const unsigned char** text) {
    const unsigned char* p = *text;
    const unsigned char lead = *p++;
    size_t more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t code = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    for (; more && (*p & 0xC0) == 0x80; --more) code = (code << 6) | (*p++ & 0x3F);
    *text = p;
    return code;
}

}  // namespace

OwnedText ipaTagValue(const char* utf8) {
    constexpr size_t kLongestReference = sizeof "&#x10FFFF;" - 1;
    OwnedText value(static_cast<char*>(SNVMalloc(kLongestReference * std::strlen(utf8) + 4)));
    if (!value) return value;
    char* out = value.get();
    for (auto* p = reinterpret_cast<const unsigned char*>(utf8); *p;) {
        const uint32_t code = nextCodePoint(&p);
        // One word of a tag: white space cannot end it, nor a backslash start another.
        if (code == ' ' || (code >= 8 && code <= 13)) out += std::sprintf(out, "%%20");
        else if (code == '\\') *out++ = '/';
        else if (code > 0x7F) out += std::sprintf(out, "&#x%X;", static_cast<unsigned>(code));
        else *out++ = static_cast<char>(code);
    }
    if (out > value.get() && out[-1] == ';') out += std::sprintf(out, "%%20");
    *out = 0;
    return value;
}

}  // namespace top
