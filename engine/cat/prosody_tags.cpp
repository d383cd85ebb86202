// What the prosody tags do to CAT's current speed, baseline and gain. A tag
// value is a sign (+, - or =, or none), a number, and a unit (%, Hz, or
// none); each tag knows only some of these forms and ignores the rest.
#include "cat/prosody_tags.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include "core/config/prosody.h"
#include "snv/textconv.h"

namespace {

constexpr int32_t kSemitone = 10;  // tenths
constexpr int64_t kSpeedStep = 10;
constexpr int64_t kEmphasisSpeed = 20;
constexpr int32_t kEmphasisSemitones = 20;  // tenths: two semitones
constexpr int64_t kEmphasisGain = 3930;
// A tenth of kUnitGain, rounded down; kEmphasisGain is three of these steps.
constexpr int64_t kGainStep = 1310;
constexpr int64_t kUnitGain = 13107;

enum class Unit { None, Percent, Hertz };

// Tags written by markup end in a blank before the next word.
std::string trimmed(const char* value) {
    // A null value counts as empty, which for most of these tags means a return to the default.
    std::string text(value ? value : "");
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

struct ValueForm {
    bool empty = false;
    char sign = 0;  // '+', '-', '=' or 0
    bool hasNumber = false;
    int64_t number = 0;
    Unit unit = Unit::None;
};

// The form of a value, or false when it has none of the forms above.
bool formOf(const char* value, ValueForm* form) {
    const std::string text = trimmed(value);
    form->empty = text.empty();
    size_t at = 0;
    if (at < text.size() && std::strchr("+-=", text[at])) form->sign = text[at++];
    size_t digits = at;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        // Capping at every digit keeps a long run of digits from overflowing, and lets the number
        // fit the 32-bit cast in fromScale.
        form->number = std::min<int64_t>(form->number * 10 + (text[digits] - '0'), UINT32_MAX);
        ++digits;
    }
    form->hasNumber = digits > at;
    const std::string unit = text.substr(digits);
    if (unit == "%") form->unit = Unit::Percent;
    else if (unit == "Hz") form->unit = Unit::Hertz;
    else if (!unit.empty()) return false;
    // A unit needs a number, so "+%" is refused, while a lone sign, a bare number or an empty
    // value passes. "1.5" is refused earlier, because ".5" is no known unit.
    return form->unit == Unit::None || form->hasNumber;
}

uint32_t clampTo(int64_t v, const SNVProsodyRange& r) {
    // std::clamp requires its lower bound not to exceed the upper one; a range whose maximum lies
    // below its minimum collapses to the minimum.
    return static_cast<uint32_t>(std::clamp<int64_t>(v, r.minimum, std::max(r.minimum, r.maximum)));
}

uint32_t fromScale(const SNVProsodyControl& c, int64_t n) {
    return SNVScaleToRange(&c.range, &c.scale, static_cast<uint32_t>(n));
}

void applySpeed(SNVProsodyControl& c, const ValueForm& f) {
    const int64_t v = c.value;
    const SNVProsodyRange& r = c.range;
    // Percentages work on the current value, not the default: 200 with "+50%" becomes 300. A lone
    // sign moves one step of 10. A signed number without a unit, such as "+5", matches no branch
    // and leaves the speed alone, as does anything in Hz.
    if (f.empty) c.value = r.defaultValue;
    else if (f.sign == '+' && f.unit == Unit::Percent) c.value = clampTo(v + v * f.number / 100, r);
    else if (f.sign == '+' && !f.hasNumber && v < r.maximum) c.value = clampTo(v + kSpeedStep, r);
    else if (f.sign == '-' && f.unit == Unit::Percent) c.value = clampTo(v - v * f.number / 100, r);
    else if (f.sign == '-' && !f.hasNumber && v > r.minimum) c.value = clampTo(v - kSpeedStep, r);
    else if (f.sign == '=' && f.unit == Unit::Percent) c.value = static_cast<uint32_t>(v * f.number / 100);
    else if ((f.sign == 0 || f.sign == '=') && f.hasNumber && f.unit == Unit::None) c.value = fromScale(c, f.number);
}

uint32_t bySemitones(int64_t v, int64_t tenths) {
    // The limit keeps the narrowing to 32 bits exact for any number a tag can carry.
    return SNVScaleBySemitones(static_cast<uint32_t>(v),
                               static_cast<int32_t>(std::clamp<int64_t>(tenths, -100000, 100000)));
}

// Here, unlike for speed, a signed number without a unit has a meaning, tenths of a semitone:
// "+15" raises the baseline by one and a half semitones, "+15%" takes 200 to 230, and "+15Hz"
// takes it to 215, each within the range.
void applyPitch(SNVProsodyControl& c, const ValueForm& f) {
    const int64_t v = c.value;
    const SNVProsodyRange& r = c.range;
    if (f.empty) {
        c.value = r.defaultValue;
    } else if (f.sign == '+') {
        // At or above the maximum the tag does nothing, so a value already beyond the range is not
        // pulled back.
        if (v >= r.maximum) return;
        if (!f.hasNumber) c.value = clampTo(bySemitones(v, kSemitone), r);
        else if (f.unit == Unit::None) c.value = clampTo(bySemitones(v, f.number), r);
        else if (f.unit == Unit::Percent) c.value = clampTo(v * (100 + f.number) / 100, r);
        else c.value = clampTo(v + f.number, r);
    } else if (f.sign == '-') {
        if (v <= r.minimum) return;
        // The percentage is capped at 100 so that the factor cannot turn negative, and a step in
        // Hz as large as the value itself gives the minimum.
        if (!f.hasNumber) c.value = clampTo(bySemitones(v, -kSemitone), r);
        else if (f.unit == Unit::None) c.value = clampTo(bySemitones(v, -f.number), r);
        else if (f.unit == Unit::Percent) c.value = clampTo(v * (100 - std::min<int64_t>(f.number, 100)) / 100, r);
        else c.value = f.number < v ? clampTo(v - f.number, r) : r.minimum;
    } else if (f.hasNumber) {
        // A bare number, with or without "=", is read on the scale in force, while "=120Hz" sets
        // 120 directly. A percentage or Hz figure without any sign is ignored.
        if (f.unit == Unit::None) c.value = fromScale(c, f.number);
        else if (f.sign == '=' && f.unit == Unit::Percent) c.value = static_cast<uint32_t>(v * f.number / 100);
        else if (f.sign == '=') c.value = static_cast<uint32_t>(f.number);
    }
}

// The short gain tag: steps of a tenth of unity, or a percentage of unity.
void applyGain(SNVProsodyControl& c, const ValueForm& f) {
    const int64_t v = c.value;
    // Empty means unity here, not the range's default as in applyVolume. A bare number is a
    // percentage of unity: 50 gives 50 * 13107 / 100 = 6553. The minus step needs more than one
    // step of gain left, so the result stays above zero, and signed numbers are ignored.
    if (f.empty) c.value = kUnitGain;
    else if (f.sign == '+' && !f.hasNumber && v <= 2 * kUnitGain - 1) c.value = clampTo(v + kGainStep, c.range);
    else if (f.sign == '-' && !f.hasNumber && v > kGainStep) c.value = static_cast<uint32_t>(v - kGainStep);
    else if (f.sign == 0 && f.hasNumber && f.unit == Unit::None)
        c.value = static_cast<uint32_t>(f.number * kUnitGain / 100);
}

void applyVolume(SNVProsodyControl& c, const ValueForm& f) {
    const int64_t v = c.value;
    const SNVProsodyRange& r = c.range;
    // A number without a unit counts in fiftieths of unity: "+5" adds 5 * 13107 / 50 = 1310. A
    // percentage is of the current gain.
    const int64_t step = !f.hasNumber              ? kGainStep
                         : f.unit == Unit::Percent ? v * f.number / 100
                                                   : f.number * kUnitGain / 50;
    if (f.empty) c.value = r.defaultValue;
    else if (f.sign == '+' && f.unit != Unit::Hertz && (f.hasNumber || v < r.maximum)) c.value = clampTo(v + step, r);
    else if (f.sign == '-' && f.unit != Unit::Hertz && (f.hasNumber || v > r.minimum)) c.value = clampTo(v - step, r);
    else if (f.sign == '=' && f.unit == Unit::Percent) c.value = static_cast<uint32_t>(v * f.number / 100);
    else if (f.sign == '=' && f.hasNumber && f.unit == Unit::None) c.value = fromScale(c, f.number);
}

// "low, middle, high" (separated by ',', ':' or ';'); empty: the range itself.
void applyScale(SNVProsodyScale& scale, const char* value) {
    const std::string text = trimmed(value);
    if (text.empty()) {
        scale = {0, 0, 0};
        return;
    }
    // The three numbers are collected first and stored only once the whole text has passed, so a
    // malformed value leaves the old scale in place.
    uint32_t n[3];
    const char* at = text.c_str();
    for (int k = 0; k < 3; ++k) {
        char* end = nullptr;
        const long v = std::strtol(at, &end, 10);
        if (end == at || v < 0) return;
        n[k] = static_cast<uint32_t>(v);
        at = end;
        while (*at == ' ' || *at == '\t') ++at;
        if (k < 2) {
            // The test for the end must come first: strchr also finds the terminating zero, and
            // the step below would then run past the text.
            if (!*at || !std::strchr(",:;", *at)) return;
            ++at;
        }
    }
    if (*at || n[1] < n[0] || n[1] > n[2]) return;
    // The scale's fields are ordered low, high, middle: "50,100,200" is stored as 50, 200, 100.
    scale = {n[0], n[2], n[1]};
}

void applyEmphasis(SNVStageProsody& p, const char* value) {
    const std::string v = trimmed(value);
    SNVProsodyControl& gain = p.volume;
    SNVProsodyControl& pitch = p.pitch;
    SNVProsodyControl& speed = p.speed;
    // Plus makes speech louder, higher and slower, and minus does the reverse. The two do not
    // always cancel: a gain 1000 below its maximum rises by 1000, then falls by the full 3930.
    if (v == "+") {
        if (gain.value < gain.range.maximum) gain.value = clampTo(int64_t{gain.value} + kEmphasisGain, gain.range);
        if (pitch.value < pitch.range.maximum)
            pitch.value = clampTo(bySemitones(pitch.value, kEmphasisSemitones), pitch.range);
        if (speed.value > speed.range.minimum)
            speed.value = clampTo(int64_t{speed.value} - kEmphasisSpeed, speed.range);
    } else if (v == "-") {
        if (gain.value > gain.range.minimum) gain.value = clampTo(int64_t{gain.value} - kEmphasisGain, gain.range);
        if (pitch.value > pitch.range.minimum)
            pitch.value = clampTo(bySemitones(pitch.value, -kEmphasisSemitones), pitch.range);
        if (speed.value < speed.range.maximum)
            speed.value = clampTo(int64_t{speed.value} + kEmphasisSpeed, speed.range);
    } else {
        // Any other text, empty included, returns to the defaults and not to the values before the
        // emphasis.
        gain.value = gain.range.defaultValue;
        speed.value = speed.range.defaultValue;
        pitch.value = pitch.range.defaultValue;
    }
}

}  // namespace

void cat::applyProsodyTag(SNVStageProsody& prosody, uint32_t code, const char* value) {
    // Ranges and emphasis are handled before formOf, which would refuse a list such as
    // "50,100,200". A new range changes only how later bare numbers are read; the current value
    // stays.
    switch (code) {
        case SNV_TAG_PITCH_RANGE_SHORT:
        case SNV_TAG_PITCH_RANGE: applyScale(prosody.pitch.scale, value); return;
        case SNV_TAG_SPEED_RANGE_SHORT:
        case SNV_TAG_SPEED_RANGE: applyScale(prosody.speed.scale, value); return;
        case SNV_TAG_VOLUME_RANGE: applyScale(prosody.volume.scale, value); return;
        case SNV_TAG_EMPHASIS: applyEmphasis(prosody, value); return;
        default: break;
    }
    ValueForm form;
    if (!formOf(value, &form)) return;
    switch (code) {
        case SNV_TAG_SPEED_SHORT:
        case SNV_TAG_SPEED: applySpeed(prosody.speed, form); break;
        case SNV_TAG_PITCH_SHORT:
        case SNV_TAG_PITCH: applyPitch(prosody.pitch, form); break;
        case SNV_TAG_VOLUME_SHORT: applyGain(prosody.volume, form); break;
        case SNV_TAG_VOLUME: applyVolume(prosody.volume, form); break;
        default: break;
    }
}

void cat::applyProsodyTags(SNVStageProsody& prosody, const char* tags) {
    forEachTag(tags, [&](uint32_t code, const char* value) { applyProsodyTag(prosody, code, value); });
}

uint32_t cat::percentOfDefault(const SNVProsodyControl& c) {
    // A default of 0 also gives 100, which avoids a division by zero.
    if (c.value == c.range.defaultValue || c.range.defaultValue == 0) return 100;
    // The value is clamped first because the "=" forms can store one outside the range. The result
    // is rounded down: 150 against a default of 120 gives 125.
    return static_cast<uint32_t>(uint64_t{clampTo(c.value, c.range)} * 100 / c.range.defaultValue);
}
