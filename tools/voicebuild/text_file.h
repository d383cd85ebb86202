// A whole text file, plain or compressed with gzip (as Debian keeps the
// transcript of the recordings under /usr/share/doc).
#pragma once

#include <string>

namespace voicebuild {

// Appends the file's text to *text; false where it cannot be read whole.
bool readText(const char* file, std::string* text);

}  // namespace voicebuild
