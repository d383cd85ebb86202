// mkvoice: writes the test voices into a folder: the Spanish language
// descriptor and two small Spanish voices, each with sample files at 16000
// and 8000 Hz in linear, A-law and mu-law coding, named by the engine's own
// file-name template so that the catalogue finds every rate and coding. The
// samples are a formula (a tone with a few harmonics under a smooth
// envelope), not speech, and the same build writes the same bytes every
// time. The voices' unit index comes with the unit databases.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>
#include "core/descriptors/voice_file_name.h"

namespace {

struct TestVoice {
    const char* name;
    const char* subLanguage;  // the Spanish module's dialect
    const char* gender;
    const char* winLangid;
    const char* description;
    double pitch;             // of the tone, Hz
};

constexpr TestVoice kVoices[] = {
    {"Lucia", "castilian", "female", "3082", "Lucia, Spanish (Spain) female test voice", 210.0},
    {"Jorge", "mexican", "male", "2058", "Jorge, Spanish (Mexico) male test voice", 115.0},
};

constexpr uint32_t kRates[] = {16000, 8000};
constexpr const char* kCodings[] = {"l", "a", "u"};
// The descriptor's default sample-file template, for a database named after
// its voice.
constexpr const char* kSampleFile = "%v%f%c%b.bin";
constexpr double kSeconds = 0.5;
constexpr double kPeak = 8000.0;
constexpr int kHarmonics = 5;

constexpr const char* kLanguage =
    "; The Spanish language, read by the Spanish module.\n"
    "\"Language\" = \"Spanish\"\n"
    "\"SubLanguage\" = \"castilian, es\"\n"
    "\"Library\" = \"spanish\"\n"
    "\"Description\" = \"Spanish\"\n"
    "\"WinLangid\" = \"3082\"\n";

std::string descriptorOf(const TestVoice& v) {
    return std::string("; ") + v.name + ", a test voice written by mkvoice: its samples are a tone, not speech.\n" +
           "\"include\" = \"*Spanish.lde\"\n" + "\"SubLanguage\" = \"" + v.subLanguage + "\"\n" + "\"Gender\" = \"" +
           v.gender + "\"\n" + "\"WinLangid\" = \"" + v.winLangid + "\"\n" + "\"Description\" = \"" +
           v.description + "\"\n" + "\"SignalDescriptor[0]\" = \"*" + v.name + "\"\n";
}

// Harmonics falling off as 1/k under a raised-cosine envelope; their sum
// stays below kPeak.
std::vector<int16_t> toneOf(double pitch, uint32_t rate) {
    const auto count = static_cast<size_t>(rate * kSeconds);
    double sumOfHarmonics = 0;
    for (int k = 1; k <= kHarmonics; ++k) sumOfHarmonics += 1.0 / k;
    std::vector<int16_t> samples(count);
    for (size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double envelope = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / count);
        double value = 0;
        for (int k = 1; k <= kHarmonics; ++k) value += std::sin(2 * std::numbers::pi * k * pitch * t) / k;
        samples[n] = static_cast<int16_t>(std::lround(kPeak * envelope * value / sumOfHarmonics));
    }
    return samples;
}

// The segment of a magnitude among the G.711 segment ends, 8 when beyond.
int segmentOf(int magnitude, const int (&ends)[8]) {
    int segment = 0;
    while (segment < 8 && magnitude > ends[segment]) ++segment;
    return segment;
}

uint8_t aLaw(int16_t sample) {
    static constexpr int kEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
    int magnitude = sample >> 3;
    int mask = 0xD5;
    if (magnitude < 0) {
        mask = 0x55;
        magnitude = -magnitude - 1;
    }
    const int segment = segmentOf(magnitude, kEnds);
    if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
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
    magnitude = (magnitude > kClip ? kClip : magnitude) + kBias;
    const int segment = segmentOf(magnitude, kEnds);
    if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
    return static_cast<uint8_t>(((segment << 4) | ((magnitude >> (segment + 1)) & 0xF)) ^ mask);
}

// Linear samples are 16-bit little-endian whatever the machine.
std::string encode(const std::vector<int16_t>& samples, char coding) {
    std::string bytes;
    for (int16_t s : samples) {
        if (coding == 'a') bytes += static_cast<char>(aLaw(s));
        else if (coding == 'u') bytes += static_cast<char>(muLaw(s));
        else {
            const auto u = static_cast<uint16_t>(s);
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
    }
    return bytes;
}

bool write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "mkvoice: cannot write %s\n", file.c_str());
    return false;
}

bool writeVoice(const std::filesystem::path& folder, const TestVoice& voice) {
    if (!write(folder / (std::string(voice.name) + ".vde"), descriptorOf(voice))) return false;
    for (uint32_t rate : kRates) {
        const std::vector<int16_t> tone = toneOf(voice.pitch, rate);
        for (const char* coding : kCodings) {
            char name[256];
            SNVFormatVoiceFileName(name, sizeof name, kSampleFile, voice.name, rate, coding);
            if (!write(folder / name, encode(tone, coding[0]))) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: mkvoice folder\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "mkvoice: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    if (!write(folder / "Spanish.lde", kLanguage)) return 1;
    for (const TestVoice& voice : kVoices) {
        if (!writeVoice(folder, voice)) return 1;
    }
    return 0;
}
