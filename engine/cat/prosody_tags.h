// The prosody control tags CAT obeys (speed, pitch, gain and volume, the
// scales the tags speak in, emphasis) and the percentages that carry the
// current speed and baseline to the unit records.
#pragma once

#include <cstdint>
#include "core/config/settings.h"
#include "core/text/control_tags.h"

namespace cat {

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
