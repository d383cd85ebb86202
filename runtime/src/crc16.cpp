// CRC-16/ARC (reflected polynomial 0xA001, no final XOR), four bits at a time.
#include "snv/portable.h"

namespace {

// CRC of a low nibble and of a high nibble (shifted into place), each alone.
constexpr uint16_t kLowNibble[16] = {0x0000, 0xC0C1, 0xC181, 0x0140, 0xC301, 0x03C0, 0x0280, 0xC241,
                                     0xC601, 0x06C0, 0x0780, 0xC741, 0x0500, 0xC5C1, 0xC481, 0x0440};
constexpr uint16_t kHighNibble[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
                                      0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};

}  // namespace

extern "C" SNV_API uint32_t SNVCrc16(const void* data, size_t length, uint32_t* running) {
    uint16_t crc = running ? static_cast<uint16_t>(*running) : 0;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; p && i < length; ++i) {
        uint8_t x = static_cast<uint8_t>(crc ^ p[i]);
        crc = static_cast<uint16_t>((crc >> 8) ^ kLowNibble[x & 0x0F] ^ kHighNibble[x >> 4]);
    }
    if (running) *running = crc;
    return crc;
}
