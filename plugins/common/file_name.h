// The names of the files a destination writes: a name with a run of '%' or
// '?' characters stands for numbered files, one for each utterance.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plugins {

struct FileNamePattern {
    std::string before;     // the name up to the number (the whole name when it has no number)
    std::string after;      // the name after the number
    int width = 0;          // digits of the zero-padded number; 0: the name has no number
    bool numbered = false;  // the name had a run: each utterance gets a file of its own

    std::string name(uint32_t number) const;
    uint32_t largestNumber() const;
};

// The first run of '%' or '?' becomes a number as wide as the run (at most 9
// digits); later '%' and '?' characters stay in the name as they are. A run
// at the very end leaves no place for the number: every utterance then goes
// to the same name.
FileNamePattern makeFileNamePattern(const std::string& name);

// WAV when the name is longer than ".wav" and ends with it, in any case.
bool isWavName(const std::string& name);

bool fileExists(const std::string& path);

// Whether a file of that name can be written, leaving the file system as it
// was: a new file is created and removed, an existing one is opened for
// appending, which keeps its bytes.
bool canWrite(const std::string& path);

// The first number after last whose file does not exist; none when the
// pattern's numbers are used up.
std::optional<uint32_t> nextFreeNumber(const FileNamePattern& pattern, uint32_t last);

}  // namespace plugins
