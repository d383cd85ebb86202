/*
 * Collects a stage's text in one string shared by the whole process, and audio samples in the
 * caller's vector.
 */
#include "capture.h"

namespace voicebuild {

std::string& capturedStageText() {
    static std::string text;
    return text;
}

void* captureStageText(const char* text, FILE* stream) {
    if (!stream) return text ? &capturedStageText() : nullptr;
    // The stream is the string's address from the opening call, never a real FILE.
    if (text) reinterpret_cast<std::string*>(stream)->append(text);
    return nullptr;
}

int32_t TTSAPI appendSamples(uint32_t event, uintptr_t param, intptr_t user) {
    if (event != TTSEVT_DATA || !param) return 0;
    const auto* block = reinterpret_cast<const ttsAudioBlock*>(param);
    const auto* first = reinterpret_cast<const int16_t*>(block->samples);
    auto* samples = reinterpret_cast<std::vector<int16_t>*>(user);
    // The block's size is in bytes: 640 bytes append 320 samples.
    samples->insert(samples->end(), first, first + block->bytes / sizeof(int16_t));
    return 0;
}

}  // namespace voicebuild
