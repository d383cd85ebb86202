// Session sources kept as text files: reading a key, and rewriting the file
// with one key changed.
#include <cerrno>
#include <cstdio>
#include <string>
#include "config_internal.h"
#include "snv/portable.h"
#include "text_internal.h"

namespace snv::config {

namespace {

// The whole file as bytes; a missing file is empty.
SNVResult readWhole(const char* path, std::string* text) {
    text->clear();
    FILE* f = SNVFileOpen(path, "rb");
    if (!f) return errno == ENOENT ? SNV_OK : SNV_ERR_REFUSED;
    char chunk[4096];
    size_t n;
    while ((n = SNVFileRead(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, n);
    bool failed = std::ferror(f) != 0;
    SNVFileClose(f);
    return failed ? SNV_ERR_REFUSED : SNV_OK;
}

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// Line breaks from *i up to the next line: CR LF, a lone LF and a lone CR
// each count once. With skipBlanks, other white space between them is
// passed over too.
size_t takeBreaks(const std::string& text, size_t* i, bool skipBlanks) {
    size_t breaks = 0;
    while (*i < text.size()) {
        char c = text[*i];
        if (isBreak(c)) {
            ++breaks;
            if (c == '\r' && *i + 1 < text.size() && text[*i + 1] == '\n') ++*i;
        } else if (!skipBlanks || !isSpace(static_cast<unsigned char>(c))) {
            break;
        }
        ++*i;
    }
    return breaks;
}

bool defines(const std::string& line, const char* key) {
    bool quoted = false;
    return valueStart(line.c_str(), key, &quoted) != nullptr;
}

// The old text with the first line that defines key replaced by keyLine (or
// dropped when keyLine is empty) and later definitions dropped; lines keep
// their order and the blank lines between them, and end in '\n'.
std::string rewrite(const std::string& old, const char* key, const std::string& keyLine) {
    std::string out;
    size_t i = 0;
    out.append(takeBreaks(old, &i, true), '\n');
    bool found = false;
    while (i < old.size()) {
        size_t end = i;
        while (end < old.size() && !isBreak(old[end])) ++end;
        std::string line = old.substr(i, end - i);
        bool definesKey = defines(line, key);
        if (!definesKey) out += line;
        else if (!found) out += keyLine;
        found = found || definesKey;
        i = end;
        out.append(takeBreaks(old, &i, false), '\n');
    }
    if (!found && !keyLine.empty()) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += keyLine + '\n';
    }
    return out;
}

// `"key" = "value"` with the value escaped; empty when the value is empty,
// which removes the key.
SNVResult keyLine(const char* key, const char* value, std::string* line) {
    line->clear();
    if (!*value) return SNV_OK;
    char escaped[SNV_ESCAPE_BUFFER_SIZE];
    SNVEscapeText(value, escaped);
    *line = std::string("\"") + key + "\" = \"" + escaped + "\"";
    // A longer line would be read back in pieces and the value cut.
    return line->size() > SNV_CONFIG_LINE_MAX ? SNV_ERR_ARGUMENT : SNV_OK;
}

}  // namespace

SNVResult fileGet(const char* path, const char* key, char* value) {
    value[0] = 0;
    FILE* f = SNVFileOpen(path, "r");
    if (!f) return SNV_ERR_SOURCE;
    char line[SNV_CONFIG_LINE_MAX + 1];
    bool found = false;
    while (!found && SNVFileGets(line, sizeof line, f)) {
        // A line beginning with a zero byte is no section name.
        found = line[0] && SNVSessionParseLine(line, key, value);
    }
    SNVFileClose(f);
    if (!found) value[0] = 0;
    return SNV_OK;
}

SNVResult fileSet(const char* path, const char* key, const char* value) {
    std::string line;
    SNVResult result = keyLine(key, value, &line);
    if (result != SNV_OK) return result;
    std::string old;
    result = readWhole(path, &old);
    if (result != SNV_OK) return result;
    std::string text = rewrite(old, key, line);
    FILE* f = SNVFileOpen(path, "w");
    if (!f) return SNV_ERR_REWRITE;
    bool written = SNVFileWrite(text.data(), 1, text.size(), f) == text.size();
    if (SNVFileClose(f) != 0) written = false;
    return written ? SNV_OK : SNV_ERR_REWRITE;
}

}  // namespace snv::config
