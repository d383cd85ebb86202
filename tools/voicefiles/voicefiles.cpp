/*
 * Writes the bytes of a voice's files and codes 16-bit samples for them. Samples pass through one
 * encoder that picks linear, A-law or mu-law by a letter, and the resulting byte string can go to
 * the file writer, which adds nothing to it. The functions share no state, so they may be called
 * in any order.
 */
#include "voicefiles.h"
#include <cstdio>
#include <fstream>

namespace voicefiles {

namespace {

// The segment of a magnitude among the G.711 segment ends, 8 when beyond.
int segmentOf(int magnitude, const int (&ends)[8]) {
    int segment = 0;
    while (segment < 8 && magnitude > ends[segment]) ++segment;
    return segment;
}

}  // namespace

bool writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code error;
    // The error is dropped here because a folder that is missing makes the open below fail, and
    // that is reported.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing first flushes the buffer, so a full disk shows in the test that follows.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
}

std::string littleEndian(const std::vector<int16_t>& samples) {
    std::string bytes;
    bytes.reserve(2 * samples.size());
    for (int16_t s : samples) {
        const auto u = static_cast<uint16_t>(s);
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

uint8_t aLaw(int16_t sample) {
    static constexpr int kEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int magnitude = sample >> 3;
    int mask = 0xD5;
    if (magnitude < 0) {
        mask = 0x55;
        // -1 becomes 0 and -4096 becomes 4095, so both signs fit the last segment.
        magnitude = -magnitude - 1;
    }
    const int segment = segmentOf(magnitude, kEnds);
    if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
    // Segments 0 and 1 share one step size. Sample 1000 gives magnitude 125, segment 2, mantissa
    // 15, and 0x2F ^ 0xD5 = 0xFA.
    const int mantissa = (segment < 2 ? magnitude >> 1 : magnitude >> segment) & 0xF;
    return static_cast<uint8_t>(((segment << 4) | mantissa) ^ mask);
}

uint8_t muLaw(int16_t sample) {
    static constexpr int kEnds[8] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
    constexpr int kBias = 0x84 >> 2;
    constexpr int kClip = 8159;
    int magnitude = sample >> 2;
    int mask = 0xFF;
    if (magnitude < 0) {
        mask = 0x7F;
        magnitude = -magnitude;
    }
    // The bias of 33 puts the leading bit at segment + 5, where the mask below drops it: 1000
    // gives 283, segment 3, mantissa 1, code 0xCE. A clipped magnitude becomes 8192, beyond the
    // last end.
    magnitude = (magnitude > kClip ? kClip : magnitude) + kBias;
    const int segment = segmentOf(magnitude, kEnds);
    if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
    return static_cast<uint8_t>(((segment << 4) | ((magnitude >> (segment + 1)) & 0xF)) ^ mask);
}

// Any letter other than 'l' and 'a' gives mu-law.
std::string encodeSamples(const std::vector<int16_t>& samples, char coding) {
    if (coding == 'l') return littleEndian(samples);
    std::string bytes;
    bytes.reserve(samples.size());
    for (int16_t s : samples) bytes += static_cast<char>(coding == 'a' ? aLaw(s) : muLaw(s));
    return bytes;
}

const char* const kSpanishLanguageFile = "Spanish.lde";
const char* const kSpanishLanguageDescriptor =
    "; The Spanish language, read by the Spanish module.\n"
    "\"Language\" = \"Spanish\"\n"
    "\"SubLanguage\" = \"castilian, es\"\n"
    "\"Library\" = \"spanish\"\n"
    "\"Description\" = \"Spanish\"\n"
    "\"WinLangid\" = \"3082\"\n";

}  // namespace voicefiles
