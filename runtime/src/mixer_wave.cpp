// The RIFF/WAVE header of an audio source: format chunk, then any chunks up
// to "data", all within the first MIX_WAVE_HEADER_EXAMINED bytes.
#include <algorithm>
#include <cstring>
#include "mixer_source_internal.h"

namespace {

constexpr uint32_t kSmallestHeader = 44;  // RIFF, WAVE, a 16-byte format chunk and the "data" chunk's head
constexpr uint32_t kFormatChunk = 12;
constexpr uint32_t kChunkHead = 8;  // identifier and size
constexpr uint16_t kPcm = 1;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16; }

bool tagAt(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

SNVResult refuse(const MixAudioSource* source, const char* message) {
    SNVReport(SNV_LOG_RESERVED, source->log, "%s", message);
    return SNV_ERR_DATA_FILE;
}

// Where the chunk after the format chunk starts: a format chunk longer than
// 16 bytes carries its extra size at 36, then that many bytes.
uint64_t afterFormat(const uint8_t* header) {
    if (le32(header + kFormatChunk + 4) <= 16) return 36;
    return 38 + static_cast<uint64_t>(le16(header + 36));
}

// The offset of the "data" chunk's head, or 0 when it does not begin inside
// the examined bytes. Chunks in between ("fact", "LIST", ...) are skipped by
// their size, padded to an even count as RIFF writes them.
uint32_t findData(const uint8_t* header, uint32_t examined) {
    for (uint64_t at = afterFormat(header); at + kChunkHead <= examined;) {
        if (tagAt(header + at, "data")) return static_cast<uint32_t>(at);
        // In 64 bits: a size near 4 GiB would wrap to 0 and the loop would
        // stand still on the same chunk.
        const uint64_t size = le32(header + at + 4);
        at += kChunkHead + size + (size & 1);
    }
    return 0;
}

}  // namespace

extern "C" SNV_API SNVResult GetWavParameters(MixAudioSource* source) {
    if (!source) return SNV_ERR_ARGUMENT;
    const uint32_t size = snv::mixer::sourceSize(source);
    if (size < kSmallestHeader) return refuse(source, "GetWavParameters: Error in header file.\n");
    const uint32_t examined = std::min<uint32_t>(size, MIX_WAVE_HEADER_EXAMINED);
    const uint8_t* header = snv::mixer::sourceBytes(source, 0, examined);
    if (!header) return refuse(source, "GetWavParameters: Error in header file.\n");
    if (!tagAt(header, "RIFF"))
        return refuse(source, "GetWavParameters: Error in header file ('RIFF' descriptor missed).\n");
    if (!tagAt(header + 8, "WAVE"))
        return refuse(source, "GetWavParameters: Error in header file ('WAVE' descriptor missed).\n");
    if (!tagAt(header + kFormatChunk, "fmt "))
        return refuse(source, "GetWavParameters: Error in header file ('fmt ' descriptor missed).\n");
    if (le16(header + 20) != kPcm) return refuse(source, "GetWavParameters: Error. This is not a PCM file.\n");
    const uint16_t channels = le16(header + 22);
    const uint32_t rate = le32(header + 24);
    const uint16_t bits = le16(header + 34);
    // The mixer divides by all three.
    if (channels == 0 || rate == 0 || bits < 8)
        return refuse(source, "GetWavParameters: Error in header file (no channels, no rate or fewer than 8 bits).\n");
    const uint32_t data = findData(header, examined);
    if (!data) return refuse(source, "GetWavParameters: Error in header file ('data' descriptor missed).\n");
    const uint32_t first = data + kChunkHead;
    // A size past the end of the file (a recording cut short) keeps what is there.
    const uint32_t dataSize = std::min(le32(header + data + 4), size - first);
    source->channels = channels;
    source->rate = rate;
    source->bytesPerSample = static_cast<uint16_t>(bits / 8);
    source->headerSize = static_cast<uint16_t>(first);
    source->position = first;
    source->end = first + dataSize;
    source->remaining = dataSize;
    return SNV_OK;
}

extern "C" SNV_API SNVResult GetFileParameters(MixAudioSource* source) {
    if (!source) return SNV_ERR_ARGUMENT;
    if (source->type == MIX_SOURCE_WAVE) return GetWavParameters(source);
    SNVReport(SNV_LOG_ERROR, source->log, "GetFileParameters: Extension Unknown.\n");
    return SNV_ERR_ARGUMENT;
}
