// The tags that override the templates: a Monotonic pitch ("m") and the
// phrase's pitch range ("PitchDelta").
#include <algorithm>
#include <optional>
#include <string_view>
#include "fon/phrase_view.h"
#include "fon/pitch.h"
#include "fon/tag_walk.h"
#include "snv/textconv.h"

namespace {

constexpr int32_t kSemitone = 10;   // tenths
constexpr int32_t kRangeSpan = 40;  // tenths: the span that 100 percent stands for

// An empty value switches the monotonic pitch off. "+" and "-" move it by one semitone, but only
// while it is on; a number sets it in Hz. A value that does not parse leaves it as it was.
void applyMonotonic(fon::ProsodyChannel& ch, const char* value) {
    const bool up = std::string_view(value) == "+", down = std::string_view(value) == "-";
    if (*value == '\0') {
        ch.monotonic = 0;
    } else if (up || down) {
        if (ch.monotonic != 0) ch.monotonic = SNVScaleBySemitones(ch.monotonic, up ? kSemitone : -kSemitone);
    } else if (auto hz = fon::parseDecimal(value)) {
        ch.monotonic = *hz;
    }
}

// The new pitch-range percent for a "PitchDelta" value; none when the
// value has no form it knows.
std::optional<int64_t> pitchDelta(const fon::ProsodyChannel& ch, int64_t p, const char* value) {
    const int64_t b = ch.baselineRange.defaultValue;
    // What four semitones add to the baseline, in Hz: about 26 for a baseline of 100. The Hz and
    // semitone forms below are turned into percent of it.
    const int64_t a = SNVScaleBySemitones(static_cast<uint32_t>(b), kRangeSpan) - b;
    if (*value == '\0') return 100;
    // The forms below divide by a, so none is tried unless it is positive.
    if (a <= 0) return std::nullopt;
    auto number = [&](const char* prefix) -> std::optional<int64_t> {
        const char* rest = fon::afterPrefix(value, prefix);
        if (rest == nullptr) return std::nullopt;
        auto n = fon::parseDecimal(rest);
        return n ? std::optional<int64_t>(*n) : std::nullopt;
    };
    // b raised by x tenths of a semitone.
    auto raised = [&](int64_t x) {
        return static_cast<int64_t>(
            SNVScaleBySemitones(static_cast<uint32_t>(b), static_cast<int32_t>(std::min<int64_t>(x, INT32_MAX))));
    };
    if (auto n = number("+%")) return p + *n;
    if (auto n = number("-%")) return std::max<int64_t>(p - *n, 0);
    if (auto n = number("=%")) return p * *n / 100;
    // From here on the forms do not build on p, and they count half of the number: with a = 26,
    // "+Hz26" gives (26 + 13) * 100 / 26 = 150.
    if (auto n = number("+Hz")) return (a + *n / 2) * 100 / a;
    // Taking off more than twice a would push the percent below zero.
    if (auto n = number("-Hz")) return *n > 2 * a ? 0 : (a - *n / 2) * 100 / a;
    if (auto n = number("=Hz")) return (*n / 2) * 100 / a;
    if (auto n = number("+")) return (a + raised(*n / 2) - b) * 100 / a;
    if (auto n = number("-")) return raised(*n / 2) - b > a ? 0 : (a + b - raised(*n / 2)) * 100 / a;
    if (auto n = number("=")) {
        uint32_t half = static_cast<uint32_t>(*n / 2);
        return static_cast<int64_t>(SNVScaleToRange(&ch.baselineRange, &ch.pitchScale, half)) * 100 / a;
    }
    return std::nullopt;
}

}  // namespace

// A monotonic pitch is kept in the channel and so lasts beyond this phoneme, while the range
// percent belongs to the current phrase. A PitchDelta in percent works on what the last one left:
// two of "+%10" take 100 to 120.
void FonPitchTags(fon::ProsodyChannel& ch, uint32_t phoneme) {
    FonSentenceType& s = *ch.sentence;
    FonPhraseType* phrase = fon::currentPhrase(s);
    fon::forEachTag(s.phonemes[phoneme].tags, [&](uint32_t code, const char* value) {
        if (code == SNV_TAG_MONOTONIC) {
            applyMonotonic(ch, value);
        } else if (code == SNV_TAG_PITCH_DELTA && phrase != nullptr) {
            if (auto p = pitchDelta(ch, phrase->pitchPercent, value)) {
                phrase->pitchPercent = static_cast<uint16_t>(std::clamp<int64_t>(*p, 0, UINT16_MAX));
            }
        }
    });
}
