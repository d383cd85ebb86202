// Text routines the whole system shares.
#include <cstdio>
#include <cstring>
#include "snv/portable.h"
#include "text_internal.h"

namespace {

// The loop in SNVEscapeText tests this limit before a character that may take two bytes, so the
// length can reach kEscapeLimit + 1; the terminator then still fits in the buffer's last byte.
constexpr size_t kEscapeLimit = SNV_ESCAPE_BUFFER_SIZE - 2;  // 1019 output characters

}  // namespace

extern "C" {

// Null counts as empty. A proper prefix sorts first ("ab" before "abc" gives -1), and bytes above
// 0x7F sort after ASCII because they are compared unsigned.
SNV_API int SNVStrCmpNoCase(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (; *x && *y; ++x, ++y) {
        int d = snv::foldAscii(*x) - snv::foldAscii(*y);
        if (d != 0) return d;
    }
    if (*x) return 1;
    if (*y) return -1;
    return 0;
}

SNV_API char* SNVStrReverse(char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text);
    for (size_t i = 0; i < n / 2; ++i) {
        char c = text[i];
        text[i] = text[n - 1 - i];
        text[n - 1 - i] = c;
    }
    return text;
}

// The buffer needs 12 bytes: "-2147483648" is 11 characters plus the terminator.
SNV_API char* SNVIntToText(int32_t value, char* buffer) {
    if (buffer) std::snprintf(buffer, 12, "%d", static_cast<int>(value));
    return buffer;
}

// The buffer must hold SNV_ESCAPE_BUFFER_SIZE bytes. Longer input is cut without notice, though
// never between a backslash and its letter.
SNV_API char* SNVEscapeText(const char* text, char* buffer) {
    if (!buffer) return nullptr;
    size_t n = 0;
    for (const char* p = text ? text : ""; *p && n < kEscapeLimit; ++p) {
        char escaped = 0;
        switch (*p) {
            case '\t': escaped = 't'; break;
            case '\n': escaped = 'n'; break;
            case '\r': escaped = 'r'; break;
            case '\\': escaped = '\\'; break;
            default: break;
        }
        if (escaped) {
            buffer[n++] = '\\';
            buffer[n++] = escaped;
        } else {
            buffer[n++] = *p;
        }
    }
    buffer[n] = 0;
    return buffer;
}

// Cuts text in place, keeping its progress in *position, which starts at 0 for a new text. With
// "a,,b" and ",", the first call zeroes both commas, returns "a" and leaves 3; the next returns
// "b", and the third null. A leading delimiter gives one empty token.
SNV_API char* SNVNextToken(char* text, const char* delimiters, size_t* position) {
    if (!text || !position) return nullptr;
    if (!delimiters) delimiters = "";
    char* token = text + *position;
    if (!*token) return nullptr;
    char* p = token + std::strcspn(token, delimiters);
    while (*p && std::strchr(delimiters, *p)) *p++ = 0;
    *position = static_cast<size_t>(p - text);
    return token;
}

// The buffer must not overlap text, since it is emptied before text is measured.
SNV_API char* SNVReplaceSpan(const char* text, const char* spanStart, const char* spanEnd, const char* replacement,
                             char* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return buffer;
    buffer[0] = 0;
    if (!text || !spanStart || !spanEnd) return buffer;
    size_t textLength = std::strlen(text);
    if (spanStart < text || spanEnd < spanStart || spanEnd > text + textLength) return buffer;
    size_t head = static_cast<size_t>(spanStart - text);
    size_t middle = replacement ? std::strlen(replacement) : 0;
    size_t tail = std::strlen(spanEnd);
    // A result that does not fit leaves the buffer empty, never cut short.
    if (head + middle + tail + 1 > capacity) return buffer;
    std::memcpy(buffer, text, head);
    if (middle) std::memcpy(buffer + head, replacement, middle);
    std::memcpy(buffer + head + middle, spanEnd, tail + 1);
    return buffer;
}

}  // extern "C"
