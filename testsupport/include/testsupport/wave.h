// Sounds for tests: a sine tone of 16-bit samples, and a RIFF/WAVE file of
// 16-bit (or 8-bit) PCM samples as bytes, ready to be written into a temporary folder.
#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace testsupport {

using Samples = std::vector<int16_t>;

inline std::string le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
inline std::string le32(uint32_t v) { return le16(static_cast<uint16_t>(v)) + le16(static_cast<uint16_t>(v >> 16)); }

inline std::string bytesOf(const Samples& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

// A 16-byte format chunk and a data chunk of the interleaved samples.
inline std::string waveBytes(uint32_t rate, uint16_t channels, const Samples& interleaved) {
    const std::string data = bytesOf(interleaved);
    const std::string fmt =
        le16(1) + le16(channels) + le32(rate) + le32(rate * channels * 2) + le16(uint16_t(channels * 2)) + le16(16);
    const std::string body =
        "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(uint32_t(data.size())) + data;
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

// An 8-bit PCM RIFF/WAVE file: its samples are unsigned bytes, 128 the zero.
inline std::string waveBytes8(uint32_t rate, uint16_t channels, const std::string& bytes) {
    const std::string fmt = le16(1) + le16(channels) + le32(rate) + le32(rate * channels) + le16(channels) + le16(8);
    std::string data = bytes;
    if (data.size() & 1) data += '\x80';  // chunks are padded to an even size
    const std::string body =
        "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(uint32_t(bytes.size())) + data;
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

inline Samples tone(double hz, uint32_t rate, size_t count, double amplitude = 10000) {
    Samples s(count);
    for (size_t i = 0; i < count; ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    return s;
}

}  // namespace testsupport
