// A test sample decoder: samples stored as 16-bit big-endian words, decoded
// to 16-bit linear. Built twice from this source: as "be16", with every
// operation, and as "be16noopen", without OpenDecoder, which tells the
// engine to use no decoder at all. The table function is named like the
// library (DECODER_TABLE).
#include <cstring>
#include "core/stage/sample_decoder.h"
#include "snv/library.h"

namespace {

// What OpenDecoder hands out: the rate, so that a handle can be told apart.
struct Decoder {
    uint32_t rate;
};

SNVResult version(char* text) {
    if (!text) return SNV_ERR_ARGUMENT;
    std::strcpy(text, "6.5");
    return SNV_OK;
}

SNVResult openDecoder(void** handle, uint32_t rate, SNVLogContext*) {
    if (!handle) return SNV_ERR_ARGUMENT;
    *handle = new Decoder{rate};
    return SNV_OK;
}

SNVResult closeDecoder(void* handle) {
    delete static_cast<Decoder*>(handle);
    return SNV_OK;
}

SNVResult decode(void*, uint32_t offset, uint32_t count, int16_t* samples, SNVBin* file) {
    if (!samples || !file) return SNV_ERR_ARGUMENT;
    const auto* bytes = static_cast<const uint8_t*>(SNVBinGetBuffer(file, offset, count, 2));
    if (!bytes && count) return SNV_ERR_DATA_FILE;
    for (uint32_t n = 0; n < count; ++n)
        samples[n] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * n] << 8 | bytes[2 * n + 1]));
    return SNV_OK;
}

SNVResult decodedSize(uint32_t storedBytes, uint32_t* samples) {
    if (!samples) return SNV_ERR_ARGUMENT;
    *samples = storedBytes / 2;
    return SNV_OK;
}

template <typename Type>
SNVProcedure asProcedure(Type procedure) {
    return reinterpret_cast<SNVProcedure>(procedure);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) SNVProcedure DECODER_TABLE(uint32_t number, void*) {
    switch (number) {
        case SNV_VERSION_PROCEDURE: return asProcedure<SNVVersionProcedure>(version);
        case SIG_DECODER_OPEN: return DECODER_HAS_OPEN ? asProcedure<SigOpenDecoderProcedure>(openDecoder) : nullptr;
        case SIG_DECODER_CLOSE: return asProcedure<SigCloseDecoderProcedure>(closeDecoder);
        case SIG_DECODER_DECODE: return asProcedure<SigDecodeProcedure>(decode);
        case SIG_DECODER_DECODED_SIZE: return asProcedure<SigDecodedSizeProcedure>(decodedSize);
        default: return nullptr;
    }
}
