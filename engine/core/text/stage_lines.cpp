#include "core/text/stage_lines.h"
#include <cstring>
#include "snv/portable.h"

namespace {

// After a full buffer: true when more of the file follows, which is then
// passed over up to and with the next line end.
bool passOverRestOfLine(FILE* file) {
    int c = SNVFileGetc(file);
    if (c == EOF) return false;
    while (c != '\n' && c != EOF) c = SNVFileGetc(file);
    return true;
}

}  // namespace

char* SNVReadStageLine(char* line, int size, FILE* file) {
    if (size < 2 || !SNVFileGets(line, size, file)) return nullptr;
    const size_t n = std::strlen(line);
    // A full buffer without a line end holds only the start of a line.
    if (n + 1 == static_cast<size_t>(size) && line[n - 1] != '\n' && passOverRestOfLine(file)) line[n - 1] = '\n';
    return line;
}
