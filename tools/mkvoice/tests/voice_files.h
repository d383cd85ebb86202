// What the tests of the test voices share: where the built voices and
// plug-ins are, reading a file whole, and a reader of the unit index text
// that knows both forms the voices use (full and compact lines), written
// for checking the files rather than for speed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace voicetest {

// Gives tests the folders of built voices and plug-ins, and turns voice files into samples or a
// parsed unit index. Index text goes through readIndex, which takes one line at a time by its
// first letter, attaches what follows a unit line to the latest unit, and hands half lines to one
// of two parsers. Both parsers return the same structure, so a test can compare the two forms
// directly. The end of each half is carried to the next, because a line may leave its start out.
inline std::string voicesFolder() { return MKVOICE_VOICES; }
// STTS_LIB_DIR, read at run time, wins over the folder compiled in.
inline std::string libraryFolder() {
    const char* dir = std::getenv("STTS_LIB_DIR");
    return dir ? dir : MKVOICE_LIBRARIES;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
inline std::string readVoiceFile(const std::string& name) { return readFile(voicesFolder() + "/" + name); }

// 16-bit little-endian samples.
inline std::vector<int16_t> linearSamples(const std::string& bytes) {
    // An odd last byte is dropped.
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t n = 0; n < samples.size(); ++n) {
        // Without the unsigned casts a byte from 0x80 up would be sign-extended and spoil the
        // other half; FE FF gives -2.
        const auto low = static_cast<uint8_t>(bytes[2 * n]);
        const auto high = static_cast<uint8_t>(bytes[2 * n + 1]);
        samples[n] = static_cast<int16_t>(low | high << 8);
    }
    return samples;
}

struct IndexHalf {
    uint32_t phoneme;  // within the unit
    bool right;
    uint32_t start;  // hundredths of a millisecond
    uint32_t duration;
    uint32_t pitch;
    // False when start was taken from the end of the half before.
    bool startGiven;
};

struct IndexUnit {
    std::string file;
    std::vector<std::string> names;
    // Runs parallel to names; true where a '-' followed the name.
    std::vector<bool> wordEnds;
    std::string labels;  // one letter a phoneme, when a P line gives them
    char classLetter = 'D';
    std::vector<IndexHalf> halves;
};

struct Index {
    std::string version;
    // Stays false, with both counts 0, when the text has no N line.
    bool counted = false;
    uint32_t unitCount = 0;
    uint32_t phonemeCount = 0;
    std::vector<IndexUnit> units;
    std::vector<std::string> errors;  // lines the reader did not understand
};

// Stops at a blank, '!' or the end and leaves at there, so callers step over the separator
// themselves. The text #" gives 1 * 93 + 0 = 93.
inline uint32_t base93(const std::string& text, size_t& at) {
    uint32_t value = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) > 33) value = value * 93 + (text[at++] - 34);
    return value;
}

// "L<phoneme>[!<start>] <duration> <skipped> <pitch>"
inline IndexHalf compactHalf(const std::string& line, uint32_t previousEnd) {
    // With previousEnd 10, "R# % / $" gives phoneme 1, right, start 10, duration 3 and pitch 2;
    // the '/' (13) is read only to move past it.
    IndexHalf half{};
    size_t at = 1;
    half.right = line[0] == 'R';
    half.phoneme = base93(line, at);
    half.startGiven = at < line.size() && line[at] == '!';
    half.start = half.startGiven ? base93(line, ++at) : previousEnd;
    half.duration = base93(line, ++at);
    base93(line, ++at);
    half.pitch = base93(line, ++at);
    return half;
}

// "D <phoneme>,<S|D>,[<start>],<end>,<pitch>"
inline IndexHalf fullHalf(const std::string& line, uint32_t previousEnd) {
    std::vector<std::string> fields;
    std::stringstream in(line.substr(2));
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    IndexHalf half{};
    // Any other field count gives an all-zero half, and the caller's running end then becomes 0.
    if (fields.size() != 5) return half;
    half.phoneme = static_cast<uint32_t>(std::stoul(fields[0]));
    half.right = fields[1] == "D";
    half.startGiven = !fields[2].empty();
    half.start = half.startGiven ? static_cast<uint32_t>(std::stoul(fields[2])) : previousEnd;
    // The line holds an end, not a duration: "D 0,D,,250,120" after an end of 100 gives start 100
    // and duration 150.
    half.duration = static_cast<uint32_t>(std::stoul(fields[3])) - half.start;
    half.pitch = static_cast<uint32_t>(std::stoul(fields[4]));
    return half;
}

inline Index readIndex(const std::string& text) {
    Index index;
    std::stringstream in(text);
    std::string line;
    std::getline(in, line);
    if (line.rfind("VERSION=", 0) == 0) index.version = line.substr(8);
    std::string file;
    uint32_t previousEnd = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        switch (line[0]) {
            case 'N':
                index.counted = true;
                std::sscanf(line.c_str() + 1, "%u,%u", &index.unitCount, &index.phonemeCount);
                break;
            // Holds for every following unit until the next F line.
            case 'F': file = line.substr(2); break;
            case 'U': {
                IndexUnit unit;
                unit.file = file;
                std::string name;
                // Runs one step past the line's end so that the last name is stored too. "U a b-
                // c" gives a, b, c with only b ending a word; the blank after '-' meets an empty
                // name and adds nothing.
                for (size_t at = 2; at <= line.size(); ++at) {
                    if (at == line.size() || line[at] == ' ' || line[at] == '-') {
                        if (!name.empty()) {
                            unit.names.push_back(name);
                            unit.wordEnds.push_back(at < line.size() && line[at] == '-');
                        }
                        name.clear();
                    } else {
                        name += line[at];
                    }
                }
                index.units.push_back(unit);
                break;
            }
            case 'P':
                // Labels stand at every second character, after a blank each. P, S and half lines
                // need a U line before them.
                for (size_t at = 2; at < line.size(); at += 2) index.units.back().labels += line[at];
                break;
            case 'S': index.units.back().classLetter = line[2]; break;
            case 'D':
            case 'L':
            case 'R': {
                IndexHalf half = line[0] == 'D' ? fullHalf(line, previousEnd) : compactHalf(line, previousEnd);
                // Not reset at a U line, so a start left out may refer to the previous unit's last
                // half.
                previousEnd = half.start + half.duration;
                index.units.back().halves.push_back(half);
                break;
            }
            default: index.errors.push_back(line);
        }
    }
    return index;
}

inline Index readVoiceIndex(const std::string& database) { return readIndex(readVoiceFile(database + ".sde")); }

}  // namespace voicetest
