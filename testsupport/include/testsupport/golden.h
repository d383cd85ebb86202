// Golden files: a test's output compared with the expected text kept beside
// its input, a line diff when they differ, and an update mode in which the
// test writes what it produced as the new expected text
// (STTS_GOLDEN_UPDATE=1 in the test's environment). Speech is compared as a
// summary of its samples (audioSummary), not as the samples themselves.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>
#include "testsupport/pitch.h"

namespace testsupport {

// Set when the golden tests write their output as the expected text.
inline bool goldenUpdating() {
    const char* update = std::getenv("STTS_GOLDEN_UPDATE");
    return update && *update && std::string(update) != "0";
}

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A line diff of the expected and the actual text: "-" lines only expected,
// "+" lines only produced, "  " lines in both (longest common subsequence).
inline std::string lineDiff(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = linesOf(expected), b = linesOf(actual);
    std::vector<std::vector<size_t>> common(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::string diff;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            diff += "  " + a[i++] + "\n";
            ++j;
        } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
            diff += "+ " + b[j++] + "\n";
        } else {
            diff += "- " + a[i++] + "\n";
        }
    }
    return diff;
}

// Whether actual equals the text of the golden file expected. In update
// mode the file takes actual instead (and the comparison succeeds), so that
// a change of the data is one command: the diff of the sources then shows
// it.
inline testing::AssertionResult matchesGolden(const std::filesystem::path& expected, const std::string& actual) {
    if (goldenUpdating()) {
        if (std::filesystem::exists(expected) && fileBytes(expected) == actual) return testing::AssertionSuccess();
        std::ofstream(expected, std::ios::binary) << actual;
        std::printf("updated %s\n", expected.string().c_str());
        return testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(expected)) {
        return testing::AssertionFailure() << expected << " is missing (STTS_GOLDEN_UPDATE=1 writes it)";
    }
    const std::string text = fileBytes(expected);
    if (text == actual) return testing::AssertionSuccess();
    return testing::AssertionFailure() << expected << " differs (- expected, + produced):\n" << lineDiff(text, actual);
}

// The first of the folders that holds the voice's descriptor, or an empty
// path: this build made no such voice.
inline std::filesystem::path goldenVoiceFolder(const std::string& voice,
                                               std::initializer_list<std::filesystem::path> folders) {
    for (const std::filesystem::path& folder : folders) {
        if (std::filesystem::exists(folder / (voice + ".vde"))) return folder;
    }
    return {};
}

// FNV-1a of the samples rounded to their upper 8 bits: it pins the speech
// while a sample that moves by a unit or two, as a change of the
// floating-point library can make it, moves it only where it crosses a step.
inline uint64_t coarseSampleHash(const std::vector<int16_t>& samples) {
    uint64_t hash = 14695981039346656037ull;
    for (int16_t s : samples) {
        const int coarse = std::clamp((int(s) + 128) >> 8, -128, 127);
        hash = (hash ^ static_cast<uint8_t>(coarse)) * 1099511628211ull;
    }
    return hash;
}

// A summary of speech that pins it without holding the samples: their
// count, the coarse hash, and per tenth of a second its level (dB below full
// scale, whole dB) and pitch (whole Hz, "-" where the frame is quiet or shows
// no clear period), one line each.
inline std::string audioSummary(const std::vector<int16_t>& samples, uint32_t rate) {
    std::string summary = "samples " + std::to_string(samples.size()) + " at " + std::to_string(rate) + " Hz\n";
    char line[96];
    std::snprintf(line, sizeof line, "hash8 %016llx\n", static_cast<unsigned long long>(coarseSampleHash(samples)));
    summary += line;
    const size_t frame = rate / 10;
    for (size_t at = 0; frame && at < samples.size(); at += frame) {
        const size_t count = std::min(frame, samples.size() - at);
        double energy = 0;
        for (size_t n = at; n < at + count; ++n) energy += double(samples[n]) * samples[n];
        const double rms = std::sqrt(energy / double(count));
        const long level = rms < 1 ? -90 : std::lround(20 * std::log10(rms / 32768));
        const PitchEstimate pitch = rms >= 300 ? estimatePitch(samples.data() + at, count, rate) : PitchEstimate{};
        const std::string hz = pitch.strength >= 0.5 ? std::to_string(std::lround(pitch.hz)) : "-";
        std::snprintf(line, sizeof line, "%5zu ms %4ld dB %s Hz\n", at * 1000 / rate, level, hz.c_str());
        summary += line;
    }
    return summary;
}

}  // namespace testsupport
