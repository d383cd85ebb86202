#include "text_file.h"
#include <zlib.h>

namespace voicebuild {

// zlib reads a plain file as it is.
bool readText(const char* file, std::string* text) {
    gzFile in = gzopen(file, "rb");
    if (!in) return false;
    char buffer[65536];
    int got;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) text->append(buffer, static_cast<size_t>(got));
    return gzclose(in) == Z_OK && got == 0;
}

}  // namespace voicebuild
