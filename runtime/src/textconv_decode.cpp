// UTF-8 and UTF-16 into the engine's 8-bit text.
#include "snv/engine_text.h"
#include "snv/portable.h"
#include "snv/textconv.h"

namespace {

// Where converted characters go: stops taking them once capacity is reached.
struct ByteSink {
    char* out;
    uint32_t capacity;
    uint32_t length = 0;

    bool full() const { return length >= capacity; }
    void put(uint8_t byte) { out[length++] = static_cast<char>(byte); }
};

// The byte of engine text that stands for a unit, or 0 when the unit has
// none. A unit whose low byte is 0 would end the text early, and a surrogate
// is half of a character the engine text cannot hold (as four-byte UTF-8), so
// both give nothing; any other unit without a byte of its own gives its low
// byte.
uint8_t unitToByte(uint16_t unit) {
    if (const int byte = snv::engineTextByte(unit); byte >= 0) return static_cast<uint8_t>(byte);
    if (unit >= 0xD800 && unit <= 0xDFFF) return 0;
    return static_cast<uint8_t>(unit & 0xFF);
}

bool isContinuation(uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

// Reads the sequence at p (not at its terminator) and answers how many bytes
// it takes, with its unit, or 0 when it gives nothing. A broken sequence takes
// only the bytes that belong to it, and no byte is read after one that cannot
// continue the sequence, so the terminator is never passed.
size_t nextUtf8(const uint8_t* p, uint16_t* unit) {
    const uint8_t lead = p[0];
    *unit = 0;
    if (lead < 0x80) {
        *unit = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (!isContinuation(p[1])) return 1;
        *unit = static_cast<uint16_t>(((lead & 0x1F) << 6) | (p[1] & 0x3F));
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const uint8_t lowest = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        if (p[1] < lowest || p[1] > 0xBF) return 1;
        if (!isContinuation(p[2])) return 2;
        *unit = static_cast<uint16_t>(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        size_t n = 1;
        while (n < 4 && isContinuation(p[n])) ++n;
        return n;
    }
    return 1;
}

void decodeUtf8(const uint8_t* in, ByteSink& sink) {
    while (*in && !sink.full()) {
        uint16_t unit;
        in += nextUtf8(in, &unit);
        if (const uint8_t byte = unitToByte(unit)) sink.put(byte);
    }
}

void decodeUtf16(const SNVWChar* in, ByteSink& sink) {
    for (; *in && !sink.full(); ++in) {
        if (const uint8_t byte = unitToByte(*in)) sink.put(byte);
    }
}

}  // namespace

extern "C" SNV_API SNVResult SNVDecodeText(const void* input, char** output, uint32_t capacity, const char* encoding) {
    if (!output || !*output) return SNV_ERR_ARGUMENT;
    ByteSink sink{*output, capacity};
    SNVResult result = SNV_OK;
    if (!input || !encoding) {
        result = SNV_ERR_ARGUMENT;
    } else if (SNVStrCmpNoCase(encoding, "UTF-16") == 0) {
        decodeUtf16(static_cast<const SNVWChar*>(input), sink);
    } else if (SNVStrCmpNoCase(encoding, "UTF-8") == 0) {
        decodeUtf8(static_cast<const uint8_t*>(input), sink);
    } else {
        result = SNV_ERR_ARGUMENT;
    }
    sink.out[sink.length] = '\0';
    return result;
}
