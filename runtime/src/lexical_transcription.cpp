// Transcription tables: a file of "word=transcription" lines read whole and
// cut in place, searched by exact word.
#include <algorithm>
#include <cstring>
#include <memory>
#include "snv/lexical.h"
#include "snv/portable.h"

namespace {

struct FileCloser {
    void operator()(FILE* stream) const { SNVFileClose(stream); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The first two bytes of a scrambled file.
constexpr char kScrambledMark = 1;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

SNVResult outOfMemory(SNVTranscriptionTable* table, SNVLogContext* log) {
    SNVTranscriptionFree(table);
    SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
    return SNV_ERR_TRANSCRIPTION_MEMORY;
}

SNVResult cannotRead(SNVTranscriptionTable* table, SNVLogContext* log, const char* format) {
    SNVReport(SNV_LOG_ERROR, log, format, table->name);
    SNVTranscriptionFree(table);
    return SNV_ERR_TRANSCRIPTION_OPEN;
}

SNVTranscriptionTable* newTable(const char* name) {
    auto* table = static_cast<SNVTranscriptionTable*>(SNVMalloc(sizeof(SNVTranscriptionTable)));
    if (!table) return nullptr;
    std::memset(table, 0, sizeof *table);
    table->name = static_cast<char*>(SNVMalloc(std::strlen(name) + 1));
    if (!table->name) {
        SNVTranscriptionFree(table);
        return nullptr;
    }
    std::strcpy(table->name, name);
    return table;
}

// The whole file into table->text, terminated; its length into *size.
SNVResult readText(SNVTranscriptionTable* table, SNVLogContext* log, size_t* size) {
    File file(SNVFileOpen(table->name, "rb"));
    if (!file) return cannotRead(table, log, "Error opening file \"%s\"\n");
    const long length = SNVFileSize(file.get());
    if (length < 0) return cannotRead(table, log, "SNVTranscriptionLoad: error reading file \"%s\"\n");
    *size = static_cast<size_t>(length);
    table->text = static_cast<char*>(SNVMalloc(*size + 1));
    if (!table->text) return outOfMemory(table, log);
    if (SNVFileRead(table->text, 1, *size, file.get()) != *size) {
        return cannotRead(table, log, "SNVTranscriptionLoad: error reading file \"%s\"\n");
    }
    table->text[*size] = '\0';
    // The deciphering of scrambled files is not available here: refuse them
    // rather than read the enciphered bytes as lines.
    if (*size >= 2 && table->text[0] == kScrambledMark && table->text[1] == kScrambledMark) {
        return cannotRead(table, log, "SNVTranscriptionLoad: scrambled file \"%s\" cannot be deciphered\n");
    }
    return SNV_OK;
}

// Cuts the text into lines at runs of LF and CR and each line at its first
// '='. Only the text before the first run can be an empty line.
SNVResult cutLines(SNVTranscriptionTable* table, size_t size, SNVLogContext* log) {
    char* const end = table->text + size;
    const size_t upperBound = static_cast<size_t>(std::count(table->text, end, '='));
    table->pairs =
        static_cast<SNVTranscriptionPair*>(SNVMalloc((upperBound > 0 ? upperBound : 1) * sizeof(SNVTranscriptionPair)));
    if (!table->pairs) return outOfMemory(table, log);
    int32_t line = 0;
    for (char* p = table->text; p < end;) {
        ++line;
        char* lineEnd = std::find_if(p, end, isLineEnd);
        char* const next = std::find_if_not(lineEnd, end, isLineEnd);
        *lineEnd = '\0';
        char* const equals = std::strchr(p, '=');
        if (!equals) {
            SNVReport(SNV_LOG_ERROR, log, "Wrong transcription in file %s at line %d\n", table->name, line);
            SNVTranscriptionFree(table);
            return SNV_ERR_TRANSCRIPTION_LINE;
        }
        *equals = '\0';
        table->pairs[table->count++] = {p, equals + 1};
        p = next;
    }
    return SNV_OK;
}

}  // namespace

extern "C" SNV_API SNVResult SNVTranscriptionLoad(SNVTranscriptionTable** where, const char* name, SNVLogContext* log) {
    if (!where) {
        SNVReport(SNV_LOG_RESERVED, log, "SNVTranscriptionLoad: NULL table pointer.\n");
        return SNV_ERR_ARGUMENT;
    }
    *where = nullptr;
    if (!name) return SNV_OK;
    SNVTranscriptionTable* table = newTable(name);
    if (!table) return outOfMemory(nullptr, log);
    size_t size = 0;
    if (SNVResult r = readText(table, log, &size)) return r;
    if (SNVResult r = cutLines(table, size, log)) return r;
    *where = table;
    return SNV_OK;
}

extern "C" SNV_API void SNVTranscriptionFree(SNVTranscriptionTable* table) {
    if (!table) return;
    SNVFree(table->pairs);
    SNVFree(table->text);
    SNVFree(table->name);
    SNVFree(table);
}

extern "C" SNV_API int32_t SNVTranscriptionFind(const char* word, const SNVTranscriptionTable* table) {
    if (!word || !table || !table->pairs) return -1;
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(table->count) - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        // strcmp orders by unsigned bytes, as the file is sorted.
        const int order = std::strcmp(table->pairs[middle].word, word);
        if (order == 0) return middle;
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}
