// Numbered file names.
#include "common/file_name.h"
#include <cstdio>
#include <strings.h>
#include <sys/stat.h>

namespace plugins {

namespace {

// A name with a run of '%' or '?' is split into the text before and after the run and a digit
// count; numbers are then put in and tried against the disk until a name is free. Other helpers
// recognise WAV names and probe whether a path can be written.
constexpr int kMaxDigits = 9;

bool isRunCharacter(char c) { return c == '%' || c == '?'; }

}  // namespace

std::string FileNamePattern::name(uint32_t number) const {
    // Without digits the number is ignored, so every number gives the same name.
    if (width == 0) return before + after;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*u", width, number);
    return before + digits + after;
}

uint32_t FileNamePattern::largestNumber() const {
    uint32_t largest = 0;
    // Nine digits give 999999999, which still fits 32 bits; a tenth would overflow.
    for (int i = 0; i < width; ++i) largest = largest * 10 + 9;
    return largest;
}

FileNamePattern makeFileNamePattern(const std::string& name) {
    FileNamePattern pattern;
    int run = 0;
    for (char c : name) {
        // Only the first run numbers; later '%' and '?' are part of the name.
        if (isRunCharacter(c) && !pattern.numbered) {
            ++run;
            continue;
        }
        if (run > 0 && !pattern.numbered) {
            pattern.numbered = true;
            pattern.width = run < kMaxDigits ? run : kMaxDigits;
        }
        (pattern.width ? pattern.after : pattern.before) += c;
    }
    // A run that ends the name never got a width, so "out%" is numbered yet always yields "out".
    if (run > 0) pattern.numbered = true;
    return pattern;
}

bool isWavName(const std::string& name) {
    constexpr size_t kSuffix = 4;
    return name.size() > kSuffix && strcasecmp(name.c_str() + name.size() - kSuffix, ".wav") == 0;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// was: a new file is created and removed, an existing one is opened for
// appending, which keeps its bytes.
bool canWrite(const std::string& path) {
    // Checked before opening, because the open would create the file and hide whether it must be
    // removed.
    bool existed = fileExists(path);
    FILE* probe = std::fopen(path.c_str(), existed ? "ab" : "w");
    if (!probe) return false;
    std::fclose(probe);
    if (!existed) std::remove(path.c_str());
    return true;
}

std::optional<uint32_t> nextFreeNumber(const FileNamePattern& pattern, uint32_t last) {
    // The test n > last ends the search if last + 1 wraps to 0.
    for (uint32_t n = last + 1; n > last && n <= pattern.largestNumber(); ++n)
        if (!fileExists(pattern.name(n))) return n;
    return std::nullopt;
}

}  // namespace plugins
