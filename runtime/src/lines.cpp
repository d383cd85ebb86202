// Line reading and the default trace procedures.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include "plat/sink.h"
#include "snv/portable.h"
#include "snv/url.h"
#include "text_internal.h"

namespace {

bool isBlankLine(const char* line) {
    for (; *line; ++line)
        if (!snv::isSpace(static_cast<unsigned char>(*line))) return false;
    return true;
}

bool atEnd(FILE* stream) {
    const int next = std::fgetc(stream);
    if (next == EOF) return true;
    std::ungetc(next, stream);
    return false;
}

// Shared by both trace procedures; they differ in the open mode and in
// whether a text is written.
void* traceStream(const char* text, FILE* stream, const char* mode, bool writes) {
    if (!stream) {
        if (!text) return nullptr;
        if (SNVStrCmpNoCase(text, "stdout") == 0) return stdout;
        return std::fopen(text, mode);
    }
    if (text) {
        if (!writes) return nullptr;
        return reinterpret_cast<void*>(static_cast<intptr_t>(std::fputs(text, stream)));
    }
    if (stream != stdout) std::fclose(stream);
    return nullptr;
}

}  // namespace

extern "C" {

SNV_API char* SNVReadLine(int32_t* lineCounter, char* buffer, int size, FILE* stream, uint8_t scrambled) {
    // A buffer without room for one character would read empty lines forever.
    if (!buffer || size < 2 || !stream) return nullptr;
    if (scrambled) {
        // The deciphering step for scrambled data is not available: refuse
        // rather than hand back scrambled bytes as if they were text.
        errno = ENOTSUP;
        plat::debugOutput("SNVReadLine: scrambled lines cannot be deciphered\n");
        return nullptr;
    }
    for (;;) {
        if (lineCounter && *lineCounter >= SNV_TEXT_FILE_MAX_LINES && !atEnd(stream)) {
            errno = EFBIG;  // the reader knows the file's name and reports the bound
            return nullptr;
        }
        if (!std::fgets(buffer, size, stream)) return nullptr;
        if (lineCounter) ++*lineCounter;
        if (buffer[0] != ';' && !isBlankLine(buffer)) return buffer;
    }
}

SNV_API int32_t SNVFileCountLines(const char* name) {
    FILE* f = SNVFileOpen(name, "r");
    if (!f) return 0;
    char piece[512];
    int32_t lines = 0;
    while (std::fgets(piece, sizeof piece, f))
        if (piece[0] != '\n' && piece[0] != '\r' && piece[0] != ';') ++lines;
    std::fclose(f);
    return lines;
}

SNV_API void* SNVTraceTextStream(const char* text, FILE* stream) { return traceStream(text, stream, "w", true); }

SNV_API void* SNVTraceBinaryStream(const char* text, FILE* stream) { return traceStream(text, stream, "wb", false); }

}  // extern "C"
