// Reading descriptor files and applying their lines to a record.
#include <cerrno>
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_text.h"
#include "core/descriptors/descriptors.h"
#include "snv/portable.h"
#include "snv/url.h"

namespace {

// Reads a descriptor file into memory as lines and applies those of the form "key" = "value" to a
// record. SNVVde2Mem opens the file, collects its lines and closes it before any of them is
// applied. SNVApplyDescriptorLines then parses and sets them one by one, and an include line leads
// back through SNVVde2Mem and applyLines, with the chain of open includes handed down to end
// loops. Running out of memory ends the applying early, while lines that do not parse and includes
// that cannot be read are passed over.
bool isLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\b';
}

bool isIncludeKey(const std::string& key) {
    return SNVEqualNoCase(key, "include") || SNVEqualNoCase(key, "gdeInclude");
}

// Passes over what is left of a line longer than the line buffer, so that
// its tail is not read as a line of its own.
void skipRestOfLine(FILE* file) {
    char piece[SNV_DESCRIPTOR_LINE_SIZE];
    while (SNVFileGets(piece, sizeof piece, file)) {
        size_t n = std::strlen(piece);
        // The tail may fill several buffers, so the loop ends only at a piece with a newline or at
        // the end of the file.
        if (n && piece[n - 1] == '\n') return;
    }
}

FILE* openDescriptor(SNVLogContext* log, const char* path) {
    FILE* file = SNVFileOpen(path, "r");
    if (file) return file;
    // errno still belongs to the failed open here, so this has to come before the second attempt.
    snv::reportRefusedFile(log, path, errno);
    std::string other = path;
    // A voice path such as "a.vde" is tried again as "a.lde", which lets language descriptors be
    // opened by the same path template. A path without ".vde" gets no second attempt.
    size_t vde = other.find(".vde");
    if (vde != std::string::npos) {
        other.replace(vde, 4, ".lde");
        if ((file = SNVFileOpen(other.c_str(), "r"))) return file;
    }
    SNVReport(SNV_LOG_RESERVED, log, "Unable to open descriptor file \"%s\".\n", path);
    if (vde != std::string::npos)
        SNVReport(SNV_LOG_RESERVED, log, "Unable to open descriptor file \"%s\".\n", other.c_str());
    return nullptr;
}

SNVResult readLines(SNVLogContext* log, FILE* file, std::vector<std::string>* lines) {
    char buffer[SNV_DESCRIPTOR_LINE_SIZE];
    int32_t read = 0;
    // Cleared so that the EFBIG test after the loop cannot see a value left by an earlier call.
    errno = 0;
    while (SNVReadLine(&read, buffer, sizeof buffer, file, 0)) {
        size_t n = std::strlen(buffer);
        // A full buffer without a newline holds only the start of a line; that start is kept as
        // the line.
        if (n == sizeof buffer - 1 && buffer[n - 1] != '\n') skipRestOfLine(file);
        // Tested before adding, so a file of exactly the maximum is accepted and one line more
        // refuses the whole file.
        if (lines->size() == SNV_DESCRIPTOR_MAX_LINES) {
            SNVReport(SNV_LOG_ERROR, log, "Too many lines in vde file\n");
            return SNV_ERR_REFUSED;
        }
        lines->emplace_back(buffer);
    }
    if (errno == EFBIG) {
        SNVReport(SNV_LOG_ERROR, log, "Too many lines in vde file\n");
        return SNV_ERR_REFUSED;
    }
    return SNV_OK;
}

// The include files being applied, outermost first.
using IncludeChain = std::vector<std::string>;

bool applyLines(const char* dataPath, SNVLogContext* log, SNVDescriptorType* record,
                const std::vector<std::string>& lines, const char* directory, IncludeChain& chain);

// Applies an include file's lines in place of its include line. A file
// already being applied further out, or one more than 16 include files deep,
// is not read: include files that include each other would never end.
bool applyInclude(const char* dataPath, SNVLogContext* log, SNVDescriptorType* record, const std::string& value,
                  const char* directory, IncludeChain& chain) {
    // "*x.inc" is looked for as x.inc in the data path, and "x.inc" in the descriptor's directory.
    bool fromDataPath = !value.empty() && value[0] == '*';
    char path[SNV_PATH_SIZE];
    SNVMakePath(path, fromDataPath ? dataPath : directory, value.c_str() + (fromDataPath ? 1 : 0));
    for (const std::string& open : chain) {
        if (open == path) {
            SNVReport(SNV_LOG_ERROR, log, "Include file \"%s\" not read: it includes itself in descriptor %s\n", path,
                      record->name);
            // True lets the caller go on with the next line; false is kept for lack of memory.
            return true;
        }
    }
    if (chain.size() >= SNV_DESCRIPTOR_INCLUDE_DEPTH) {
        SNVReport(SNV_LOG_ERROR, log, "Include file \"%s\" not read: more than %d include levels in descriptor %s\n",
                  path, SNV_DESCRIPTOR_INCLUDE_DEPTH, record->name);
        return true;
    }
    std::vector<std::string> included;
    SNVResult r = SNVVde2Mem(log, path, &included);
    if (r == SNV_ERR_NO_MEMORY) return false;
    if (r != SNV_OK) return true;  // already reported by the reader
    // On the chain only while its lines are applied, so the same file may be included twice in a
    // row but not from within itself. An exception skips the pop, but then the whole chain is
    // given up in SNVApplyDescriptorLines.
    chain.emplace_back(path);
    // The directory is passed on unchanged: nested includes are resolved against the descriptor's
    // directory, not that of the file including them.
    bool applied = applyLines(dataPath, log, record, included, directory, chain);
    chain.pop_back();
    return applied;
}

bool applyLines(const char* dataPath, SNVLogContext* log, SNVDescriptorType* record,
                const std::vector<std::string>& lines, const char* directory, IncludeChain& chain) {
    std::string key, value;
    for (const std::string& line : lines) {
        if (!SNVParseDescriptorLine(line.c_str(), &key, &value)) continue;
        // Other results of setting a key do not stop the descriptor; its remaining lines are still
        // applied.
        bool applied = isIncludeKey(key)
                           ? applyInclude(dataPath, log, record, value, directory, chain)
                           : SNVSetDescriptorKey(log, record, key.c_str(), value.c_str()) != SNV_ERR_NO_MEMORY;
        if (!applied) return false;
    }
    return true;
}

}  // namespace

SNVResult SNVVde2Mem(SNVLogContext* log, const char* path, std::vector<std::string>* lines) {
    lines->clear();
    FILE* file = openDescriptor(log, path ? path : "");
    if (!file) return SNV_ERR_NO_DESCRIPTOR;
    SNVResult r;
    // Caught here rather than by the caller so that the file is closed on this path too.
    try {
        r = readLines(log, file, lines);
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SNVVde2Mem()\n");
        r = SNV_ERR_NO_MEMORY;
    }
    SNVFileClose(file);
    // On failure the caller gets no lines at all, never the first part of a file.
    if (r != SNV_OK) lines->clear();
    return r;
}

bool SNVParseDescriptorLine(const char* line, std::string* key, std::string* value) {
    const char* p = line;
    while (*p == ' ') ++p;
    if (*p != '"') return false;
    const char* keyStart = p + 1;
    const char* equals = std::strchr(keyStart, '=');
    // The first "=" after the opening quote ends the key part, so a key cannot contain one.
    if (!equals || equals - line >= static_cast<ptrdiff_t>(SNV_DESCRIPTOR_LINE_SIZE - 1)) return false;
    const char* keyEnd = nullptr;
    // The last quote before the "=" closes the key, so blanks may stand between the two. An empty
    // key is refused.
    for (const char* q = keyStart; q < equals; ++q)
        if (*q == '"') keyEnd = q;
    if (!keyEnd || keyEnd == keyStart) return false;
    p = equals + 1;
    while (isLineSpace(*p)) ++p;
    if (*p != '"') return false;
    const char* valueStart = p + 1;
    // The first quote closes the value, which may be empty; the rest of the line is ignored.
    const char* valueEnd = std::strchr(valueStart, '"');
    if (!valueEnd || valueEnd - line >= static_cast<ptrdiff_t>(SNV_DESCRIPTOR_LINE_SIZE - 2)) return false;
    key->assign(keyStart, keyEnd);
    value->assign(valueStart, valueEnd);
    return true;
}

bool SNVApplyDescriptorLines(const char* dataPath, SNVLogContext* log, SNVDescriptorType* record,
                             const std::vector<std::string>& lines, const char* directory) {
    try {
        // Starts empty, without the descriptor's own path. An include that leads back to the
        // descriptor is thus read once as an include and stopped the next time.
        IncludeChain chain;
        return applyLines(dataPath ? dataPath : "", log, record, lines, directory ? directory : "", chain);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
