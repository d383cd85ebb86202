// Reading a session source (a text file or a registry section) through a
// keyword parser.
#include "core/config/keyword_source.h"
#include <cstdio>
#include "snv/config.h"
#include "snv/portable.h"

namespace {

// Closes the stream on every way out.
struct SourceFile {
    FILE* stream;
    explicit SourceFile(const char* name) : stream(SNVFileOpen(name, "r")) {}
    ~SourceFile() {
        if (stream) SNVFileClose(stream);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
};

SNVResult readSection(const SNVKeywordParser& parser, const char* section, SNVLogContext* log) {
    if (!SNVSessionExists(section)) {
        SNVReport(SNV_LOG_ERROR, log, "Registry section does not exist: %s\n", section);
        return SNV_ERR_REGISTRY;  // the registry's code, whatever went wrong with it
    }
    parser(section);
    return SNV_OK;
}

SNVResult readFile(const SNVKeywordParser& parser, const char* name, SNVLogContext* log) {
    SourceFile file(name);
    if (!file.stream) {
        SNVReport(SNV_LOG_ERROR, log, "Error opening file \"%s\"\n", name);
        return SNV_ERR_SOURCE;
    }
    if (SNVFileSize(file.stream) == 0) {
        SNVReport(SNV_LOG_ERROR, log, "File \"%s\" is zero length\n", name);
        return SNV_ERR_SOURCE;
    }
    char line[SNV_CONFIG_VALUE_SIZE];
    while (SNVReadLine(nullptr, line, sizeof line, file.stream, 0)) parser(line);
    // A name that opens but cannot be read (a directory) is no source either.
    if (std::ferror(file.stream)) {
        SNVReport(SNV_LOG_ERROR, log, "Error opening file \"%s\"\n", name);
        return SNV_ERR_SOURCE;
    }
    return SNV_OK;
}

}  // namespace

SNVResult SNVReadSource(const SNVKeywordParser& parser, const char* source, SNVLogContext* log) {
    if (!source || !*source) return SNV_OK;
    return source[0] == '[' ? readSection(parser, source, log) : readFile(parser, source, log);
}
