// The prosody control tags CAT obeys (speed, pitch, gain and volume, the
// scales the tags speak in, emphasis) and the percentages that carry the
// current speed and baseline to the unit records.
#pragma once

#include <cstdint>
#include "core/config/settings.h"
#include "core/text/control_tags.h"

namespace cat {

// Tag codes CAT reads.
constexpr uint32_t kTagSpeedShort = 2;       // "v"
constexpr uint32_t kTagPitchShort = 3;       // "t"
constexpr uint32_t kTagGain = 4;             // "V"
constexpr uint32_t kTagPitchScale = 5;       // "Rt"
constexpr uint32_t kTagSpeedScale = 6;       // "Rv"
constexpr uint32_t kTagInsertPreloaded = 7;  // "x"
constexpr uint32_t kTagInsertFile = 8;       // "w"
constexpr uint32_t kTagSpeed = 55;
constexpr uint32_t kTagPitch = 56;
constexpr uint32_t kTagVolume = 57;
constexpr uint32_t kTagPitchRange = 58;
constexpr uint32_t kTagSpeedRange = 59;
constexpr uint32_t kTagVolumeRange = 60;
constexpr uint32_t kTagEmphasis = 61;
constexpr uint32_t kTagDuration = 62;     // "dur="
constexpr uint32_t kTagDurationEnd = 63;  // "durEnd"

// Longest tag value read here; an inserted file's name (254 characters)
// with its offset, length and gain fits.
constexpr size_t kTagValueSize = 512;

// Calls visit(code, value) for every tag of text, in the order of the text.
template <typename Visit>
void forEachTag(const char* text, Visit visit) {
    SNVForEachControlTag<kTagValueSize>(text, visit);
}

// One tag's effect on CAT's prosody; tags of other codes and values of no
// known form change nothing.
void applyProsodyTag(SNVStageProsody& prosody, uint32_t code, const char* value);
// Every prosody tag of a phoneme's tag text, in order.
void applyProsodyTags(SNVStageProsody& prosody, const char* tags);

// 100 at the default; else the value, brought within the range, as a
// percentage of the default.
uint32_t percentOfDefault(const SNVProsodyControl& control);

// A duration at speed percent sp: d x (10000 / sp) / 100, the integer steps
// that both the written-back durations and the unit records take.
inline uint32_t durationAtSpeed(uint32_t duration, uint32_t sp) {
    return static_cast<uint32_t>(static_cast<uint64_t>(duration) * (10000 / (sp ? sp : 1)) / 100);
}

}  // namespace cat
