// The audio-file destination's result codes; AudioGetErrorMessage gives their
// texts, and the engine reports them ORed into its own audio error range.
#pragma once
#include <cstdint>

namespace audiofile {

constexpr uint32_t kMemoryError = 1;
constexpr uint32_t kInvalidParameter = 2;
constexpr uint32_t kMissingFileName = 3;
constexpr uint32_t kUnknownFileFormat = 4;
constexpr uint32_t kCannotOpenFile = 5;
constexpr uint32_t kUnknownCoding = 6;
constexpr uint32_t kCannotWrite = 7;
// A WAV file cannot say the size of more than 4 GiB of samples.
constexpr uint32_t kFileTooLarge = 8;

}  // namespace audiofile
