// Wide text (16-bit units, whatever the width of wchar_t) and byte order.
#include <cstdio>
#include <cstring>
#include "snv/portable.h"

extern "C" {

// Counts 16-bit units, not characters: a surrogate pair counts as two. Null has length 0.
SNV_API size_t SNVWcsLen(const SNVWChar* w) {
    size_t n = 0;
    if (w)
        while (w[n]) ++n;
    return n;
}

SNV_API SNVWChar* SNVWcsChr(const SNVWChar* w, SNVWChar unit) {
    if (!w) return nullptr;
    for (;; ++w) {
        // Tested before the terminator, so a search for unit 0 finds the end of the text instead
        // of giving null.
        if (*w == unit) return const_cast<SNVWChar*>(w);
        if (!*w) return nullptr;
    }
}

// The destination needs room for the terminator too, and must not overlap the source, as memcpy
// requires.
SNV_API SNVWChar* SNVWcsCpy(SNVWChar* to, const SNVWChar* from) {
    std::memcpy(to, from, (SNVWcsLen(from) + 1) * sizeof(SNVWChar));
    return to;
}

// As the C library's wcsncpy: pads with zeros up to n, and leaves the copy
// unterminated when from holds n units or more.
SNV_API SNVWChar* SNVWcsNCpy(SNVWChar* to, const SNVWChar* from, size_t n) {
    size_t i = 0;
    for (; i < n && from[i]; ++i) to[i] = from[i];
    for (; i < n; ++i) to[i] = 0;
    return to;
}

SNV_API SNVWChar* SNVWcsCat(SNVWChar* to, const SNVWChar* from) {
    SNVWcsCpy(to + SNVWcsLen(to), from);
    return to;
}

// Here n bounds the units appended, not the size of the destination, and a terminator always
// follows: adding "cdef" to "ab" with n = 2 needs 5 units.
SNV_API SNVWChar* SNVWcsNCat(SNVWChar* to, const SNVWChar* from, size_t n) {
    SNVWChar* end = to + SNVWcsLen(to);
    size_t i = 0;
    for (; i < n && from[i]; ++i) end[i] = from[i];
    end[i] = 0;
    return to;
}

SNV_API int SNVWcsNCmp(const SNVWChar* a, const SNVWChar* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        // Both texts end here, as the units are equal; stopping keeps SNVWcsCmp, which passes
        // SIZE_MAX, from reading past the terminators.
        if (!a[i]) return 0;
    }
    return 0;
}

SNV_API int SNVWcsCmp(const SNVWChar* a, const SNVWChar* b) { return SNVWcsNCmp(a, b, SIZE_MAX); }

SNV_API SNVWChar* SNVWidenAscii(SNVWChar* wide, const char* text) {
    size_t i = 0;
    // The cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; text[i]; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    wide[i] = 0;
    return wide;
}

SNV_API uint8_t SNVIsLittleEndian(void) {
    const uint16_t probe = 1;
    uint8_t first;
    // The value 1 has its 1 in the first byte only when the low byte is stored first.
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

SNV_API uint8_t SNVHostIsLittleEndian(void) { return SNVIsLittleEndian(); }

// Accepts only a mark in the host's own byte order; a swapped one gives 0. The bytes read are not
// put back, so after a 0 the caller must reposition the stream to see them again.
SNV_API uint8_t SNVHasBom(FILE* stream) {
    unsigned char b[2];
    if (!stream || std::fread(b, 1, 2, stream) != 2) return 0;
    return SNVIsLittleEndian() ? (b[0] == 0xFF && b[1] == 0xFE) : (b[0] == 0xFE && b[1] == 0xFF);
}

SNV_API int32_t SNVReservedEntryA(void) { return 0; }
SNV_API int32_t SNVReservedEntryB(void) { return 0; }
SNV_API int32_t SNVReservedEntryC(void) { return 0; }

}  // extern "C"
