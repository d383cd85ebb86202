// Memory and stdio on the library's own heap and streams. A null stream or
// name fails the way the C operation reports failure instead of crashing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "plat/files.h"
#include "snv/portable.h"
#include "snv/url.h"

extern "C" {

// The three memory calls add no checks: SNVFree accepts null, and when SNVRealloc fails it returns
// null while the old block stays valid and still has to be freed.
SNV_API void* SNVMalloc(size_t size) { return std::malloc(size); }
SNV_API void* SNVRealloc(void* block, size_t size) { return std::realloc(block, size); }
SNV_API void SNVFree(void* block) { std::free(block); }

SNV_API FILE* SNVFileOpen(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    // Modes that start with 'w' or 'a' may create the file, so they go straight to fopen. Only
    // reading modes pass through openRegularFile, and only an exact "r" carries the text size
    // limit; "rb" or "r+" pass 0.
    if (mode[0] != 'r') return std::fopen(name, mode);
    return plat::openRegularFile(name, mode, std::strcmp(mode, "r") == 0 ? SNV_TEXT_FILE_MAX_BYTES : 0);
}

SNV_API int SNVFileClose(FILE* stream) { return stream ? std::fclose(stream) : -1; }

SNV_API size_t SNVFileRead(void* buffer, size_t size, size_t count, FILE* stream) {
    if (!buffer || !stream) return 0;
    return std::fread(buffer, size, count, stream);
}

SNV_API size_t SNVFileWrite(const void* buffer, size_t size, size_t count, FILE* stream) {
    if (!buffer || !stream) return 0;
    return std::fwrite(buffer, size, count, stream);
}

SNV_API char* SNVFileGets(char* buffer, int size, FILE* stream) {
    if (!buffer || size <= 0 || !stream) return nullptr;
    return std::fgets(buffer, size, stream);
}

SNV_API int SNVFilePuts(const char* text, FILE* stream) {
    if (!text || !stream) return EOF;
    return std::fputs(text, stream);
}

SNV_API int SNVFileGetc(FILE* stream) { return stream ? std::fgetc(stream) : EOF; }

// Works like fgets for SNVWChar units: size counts units including the terminator, and a newline
// is kept and ends the line. With size 5 at most 4 units are read. An incomplete unit at the end
// of the stream is dropped, and null means that nothing was read.
SNV_API SNVWChar* SNVFileGetws(SNVWChar* buffer, int size, FILE* stream) {
    if (!buffer || size <= 0 || !stream) return nullptr;
    int n = 0;
    while (n < size - 1) {
        SNVWChar unit;
        if (std::fread(&unit, sizeof unit, 1, stream) != 1) break;
        buffer[n++] = unit;
        if (unit == u'\n') break;
    }
    buffer[n] = 0;
    return n > 0 ? buffer : nullptr;
}

SNV_API int SNVFileSeek(FILE* stream, long offset, int origin) {
    return stream ? std::fseek(stream, offset, origin) : -1;
}

SNV_API long SNVFileTell(FILE* stream) { return stream ? std::ftell(stream) : -1; }

SNV_API void SNVFileRewind(FILE* stream) {
    if (stream) std::rewind(stream);
}

SNV_API long SNVFileSize(FILE* stream) {
    // Measures by seeking to the end, so the stream must be seekable. Afterwards it stands at the
    // start, not at its earlier position.
    if (!stream || std::fseek(stream, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(stream);
    std::rewind(stream);
    return size;
}

SNV_API int SNVRemoveFile(const char* name) { return name ? std::remove(name) : -1; }

SNV_API FILE* SNVStdout(void) { return stdout; }

}  // extern "C"
