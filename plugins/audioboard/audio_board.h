// The sound-board destination's result codes; AudioGetErrorMessage gives their
// texts, and the engine reports them ORed into its own audio error range.
#pragma once
#include <cstdint>

namespace audioboard {

constexpr uint32_t kMallocError = 101;
constexpr uint32_t kStopFailed = 102;
constexpr uint32_t kUnknownCoding = 103;
constexpr uint32_t kDeviceBusy = 104;
constexpr uint32_t kPrepareFailed = 105;
constexpr uint32_t kWriteFailed = 106;
constexpr uint32_t kPauseFailed = 107;
constexpr uint32_t kResumeFailed = 108;
// A null or unknown handle, or a parameter that is not a device number.
constexpr uint32_t kInvalidParameter = 109;
// No such device: no sound card, or a name the sound library does not know.
// Its text ends with what the sound library said at the last failed open.
constexpr uint32_t kNoDevice = 110;

// The playing queue: what AudioPutData can take while nothing plays.
constexpr int kBufferCount = 16;
constexpr uint32_t kBufferBytes = 2048;

}  // namespace audioboard
