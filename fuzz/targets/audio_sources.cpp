// Audio sources of the mixer: the input is a WAVE file, opened in each read
// mode, played through once with a repeat and converted to another rate as
// the mixer would.
#include <vector>
#include "fuzz_support.h"
#include "fuzz_target.h"
#include "snv/mixer_source.h"

namespace fuzz {

namespace {

// Reads the source to its end in pieces and converts its first channel's
// 16-bit samples to 22050 Hz.
void playThrough(MixAudioSource* source) {
    std::vector<uint8_t> piece(4001);
    MixResampler* resampler = nullptr;
    if (source->bytesPerSample == 2 && source->rate >= 22050 / 64 && source->rate <= 22050 * 64)
        resampler = MixResamplerInit(22050.0 / source->rate, 1, quietLog());
    std::vector<int16_t> out(64 * piece.size());
    for (int reads = 0; source->remaining > 0 && reads < 64; ++reads) {
        if (MixReadData(source, piece.data(), static_cast<uint32_t>(piece.size())) != SNV_OK) break;
        if (!resampler) continue;
        int32_t count = static_cast<int32_t>(piece.size() / 2);
        MixResample(resampler, &count, static_cast<int32_t>(out.size()), reinterpret_cast<int16_t*>(piece.data()),
                    out.data());
    }
    MixResamplerFree(resampler);
}

}  // namespace

int audioSource(const uint8_t* data, size_t size) {
    const std::string path = writeInput(data, size, ".wav");
    for (char mode : {'d', 'm', 'r'}) {
        MixAudioSource* source = nullptr;
        if (MixOpenData(&source, mode, 1, 1, quietLog(), path.c_str(), 0, 0, 0, 0, 0, nullptr) != SNV_OK) continue;
        playThrough(source);
        MixCloseData(source);
    }
    return 0;
}

}  // namespace fuzz
