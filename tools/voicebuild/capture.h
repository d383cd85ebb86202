// What a program takes from a reading through the C interface: the text
// output of a stage, and the samples of the data events.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "stts.h"

namespace voicebuild {

// The text that the stage given to ttsSetOutput with captureStageText wrote
// since it was last cleared. The engine opens the stage's stream once, by
// name, and writes into what the opening returned: this string. One stage of
// one instance at a time, read blocking.
std::string& capturedStageText();
void* captureStageText(const char* text, FILE* stream);

// A ttsRegisterCallback function whose user value is a
// std::vector<int16_t>*: appends the linear samples of each data block.
int32_t TTSAPI appendSamples(uint32_t event, uintptr_t param, intptr_t user);

}  // namespace voicebuild
