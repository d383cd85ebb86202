// The ASF destination's result codes; AudioGetErrorMessage gives their texts,
// and the engine reports them ORed into its own audio error range.
#pragma once
#include <cstdint>

namespace audioasf {

constexpr uint32_t kMemoryError = 1;
constexpr uint32_t kInvalidParameter = 2;
constexpr uint32_t kMissingFileName = 3;
constexpr uint32_t kCannotOpenOutput = 5;
constexpr uint32_t kInvalidCoding = 6;
constexpr uint32_t kWriteError = 7;
constexpr uint32_t kInternalError = 8;
constexpr uint32_t kUnsupportedFormat = 9;
constexpr uint32_t kNetworkError = 10;

}  // namespace audioasf
