/*
 * Turns aligned recordings into tab-separated text and back. Writing walks the recordings and
 * their phonemes in order. Reading goes line by line: a header opens a recording and a phoneme
 * line joins the last one opened, so the order of lines carries meaning. It stops at the first bad
 * line, leaving what was already read in the vector.
 */
#include "alignment_file.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace voicebuild {

namespace {

// "NAME<TAB>START<TAB>END" with START <= END, both finite.
bool readPhone(const std::string& line, AlignedPhone* phone) {
    const size_t first = line.find('\t');
    // Without a first tab second is npos too, so one test below covers either tab missing.
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos || first == 0) return false;
    const std::string start = line.substr(first + 1, second - first - 1), end = line.substr(second + 1);
    char* stop = nullptr;
    phone->name = line.substr(0, first);
    phone->start = std::strtod(start.c_str(), &stop);
    // On an empty string strtod also stops at the terminator, so emptiness needs its own test;
    // "12x" stops at the x and fails.
    if (start.empty() || *stop) return false;
    phone->end = std::strtod(end.c_str(), &stop);
    if (end.empty() || *stop) return false;
    // strtod accepts "inf" and "nan" as well, which are no times.
    return std::isfinite(phone->start) && std::isfinite(phone->end) && phone->start <= phone->end;
}

}  // namespace

std::string alignmentText(const std::vector<AlignedRecording>& recordings) {
    std::string text;
    for (const AlignedRecording& r : recordings) {
        text += "> " + r.name + "\t" + r.text + "\n";
        for (const AlignedPhone& p : r.phones) {
            char times[64];
            // Three decimals are kept: 12.34567 is read back as 12.346.
            std::snprintf(times, sizeof times, "\t%.3f\t%.3f\n", p.start, p.end);
            text += p.name + times;
        }
    }
    return text;
}

bool readAlignment(const std::string& text, std::vector<AlignedRecording>* recordings, std::string* error) {
    size_t from = 0;
    int number = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        ++number;
        if (line.empty()) continue;
        if (line.rfind("> ", 0) == 0) {
            const size_t tab = line.find('\t');
            // The name starts at index 2, after "> ", so a tab there means an empty name.
            if (tab == std::string::npos || tab == 2) {
                *error = "line " + std::to_string(number) + ": a recording needs \"> NAME<TAB>TEXT\"";
                return false;
            }
            recordings->push_back({line.substr(2, tab - 2), line.substr(tab + 1), {}});
            continue;
        }
        AlignedPhone phone;
        if (recordings->empty() || !readPhone(line, &phone)) {
            *error = "line " + std::to_string(number) + ": not a phoneme \"NAME<TAB>START<TAB>END\" of a recording";
            return false;
        }
        recordings->back().phones.push_back(phone);
    }
    return true;
}

}  // namespace voicebuild
