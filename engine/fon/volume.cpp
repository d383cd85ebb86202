/*
 * Walks the phonemes of the current sentence in order, feeding each one's tags through two
 * tag-specific helpers that change the volume held in the channel. That volume carries over from
 * phoneme to phoneme, so order matters, until a phoneme with zero volume or the end of the
 * sentence resets it.
 */
#include "fon/volume.h"
#include <algorithm>
#include <cstdlib>
#include "fon/phrase_view.h"
#include "fon/tag_walk.h"

namespace {

constexpr uint32_t kVolumeStep = 1310;
constexpr uint32_t kLoudest = 26214;

bool is(const char* value, char sign) { return value[0] == sign && value[1] == '\0'; }

void applyShortVolume(fon::ProsodyChannel& ch, const char* value) {
    if (*value == '\0') {
        ch.volume = fon::kNominalVolume;
    } else if (is(value, '+')) {
        if (ch.volume < kLoudest) ch.volume += kVolumeStep;
    } else if (is(value, '-')) {
        // The strict test keeps the unsigned volume from wrapping: 1311 drops to 1, while 1310
        // stays put.
        if (ch.volume > kVolumeStep) ch.volume -= kVolumeStep;
    } else if (auto n = fon::parseDecimal(value)) {
        // The value is a percentage of nominal, so 50 gives half; multiplying in 64 bits and
        // capping before the cast prevents overflow.
        ch.volume = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{*n} * fon::kNominalVolume / 100, UINT32_MAX));
    }
}

void applyVolume(fon::ProsodyChannel& ch, const char* value) {
    if (*value == '\0') {
        ch.volume = ch.volumeRange.defaultValue;
    } else if (is(value, '+')) {
        if (ch.volume < ch.volumeRange.maximum) ch.volume += kVolumeStep;
    } else if (is(value, '-')) {
        if (ch.volume > ch.volumeRange.minimum) ch.volume -= kVolumeStep;
    } else if (value[1] >= '0' && value[1] <= '9') {
        // Digits are read from the second character on, whatever the first one is.
        uint32_t n = static_cast<uint32_t>(std::strtoul(value + 1, nullptr, 10));
        ch.volume = SNVScaleToRange(&ch.volumeRange, &ch.volumeScale, n);
    }
}

}  // namespace

void fon::applyVolumeTags(ProsodyChannel& ch, const char* tags) {
    forEachTag(tags, [&](uint32_t code, const char* value) {
        if (code == SNV_TAG_VOLUME_SHORT) applyShortVolume(ch, value);
        if (code == SNV_TAG_VOLUME) applyVolume(ch, value);
    });
}

void FonApplyVolume(fon::ProsodyChannel& ch) {
    if (ch.sentence == nullptr || ch.sentence->phonemes == nullptr) return;
    FonSentenceType& s = *ch.sentence;
    const uint32_t count = fon::phonemeCount(s);
    for (uint32_t j = 0; j < count; ++j) {
        FonPhonemeType& p = s.phonemes[j];
        fon::applyVolumeTags(ch, p.tags);
        if (p.volume == 0) {
            p.volume = fon::kNominalVolume;
            ch.volume = fon::kNominalVolume;
        }
    }
    ch.volume = fon::kNominalVolume;
    // The array must hold count + 1 records, as this writes the one after the last phoneme.
    s.phonemes[count].volume = fon::kNominalVolume;
}
