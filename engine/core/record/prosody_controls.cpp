// The prosody controls of an engine record.
#include "core/record/prosody_controls.h"
#include <algorithm>

namespace {

using Quantity = SNVProsodyControl SNVStageProsody::*;

// Fields run low, high, middle, so the nominal value comes last, unlike the minimum, standard,
// maximum order of the scale setters.
constexpr SNVProsodyScale kApiScale = {0, 100, 50};
constexpr SNVProsodyScale kOldApiScale = {0, 10, 5};
// The volume scale that all-zero asks for: 100 nominal, 200 twice as loud.
constexpr SNVProsodyScale kVolumeRangeScale = {0, 200, 100};

constexpr SNVProsodyRange kPitchStart = {50, 500, 100};
constexpr SNVProsodyRange kSpeedStart = {50, 500, 128};
constexpr SNVProsodyRange kVolumeStart = {0, 26214, 13107};

// The value starts in range units, so pitch begins at 100 whichever scale is passed.
SNVProsodyControl startAt(const SNVProsodyRange& range, const SNVProsodyScale& scale) {
    return {range, scale, range.defaultValue};
}

void setValue(SNVProsodyControl& c, int32_t value) {
    // A negative value is raised to 0 before the cast: as unsigned, -1 would become 4294967295 and
    // land at the top of the range instead of the bottom.
    uint32_t v = SNVScaleToRange(&c.range, &c.scale, static_cast<uint32_t>(std::max(value, 0)));
    // std::clamp needs a lower bound no greater than the upper one. The inner max keeps that even
    // for a range with minimum 50 and maximum 0, which then yields 50.
    c.value = std::clamp(v, c.range.minimum, std::max(c.range.minimum, c.range.maximum));
}

// The member pointer picks the same quantity in both records, and each converts the value by
// itself because their ranges and scales may differ.
SNVResult set(SNVInstanceRecord* engine, Quantity q, int32_t value) {
    setValue(engine->params.fonProsody.*q, value);
    setValue(engine->params.catProsody.*q, value);
    return SNV_OK;
}

// The number given to set is not stored, so the range value is converted back. After a change of
// scale the same range value can read as a different number.
SNVResult get(SNVInstanceRecord* engine, Quantity q, int32_t* value) {
    const SNVProsodyControl& cat = engine->params.catProsody.*q;
    if (value) *value = static_cast<int32_t>(SNVRangeToScale(&cat.range, &cat.scale, cat.value));
    return SNV_OK;
}

SNVProsodyScale rangeAsScale(const SNVProsodyRange& r) { return {r.minimum, r.maximum, r.defaultValue}; }

// Only the scales change; the current range values stay as they are until the next set.
SNVResult setScale(SNVInstanceRecord* engine, Quantity q, const char* name, int32_t minimum, int32_t standard,
                   int32_t maximum) {
    SNVProsodyControl& fon = engine->params.fonProsody.*q;
    SNVProsodyControl& cat = engine->params.catProsody.*q;
    // Must come before the order check, which 0, 0, 0 would pass, leaving a scale of no width.
    if (minimum == 0 && standard == 0 && maximum == 0) {
        // Pitch and speed take each record's own range, 50 to 500 around 100 for the starting
        // pitch, so FON and CAT may end up with different scales.
        bool volume = q == &SNVStageProsody::volume;
        fon.scale = volume ? kVolumeRangeScale : rangeAsScale(fon.range);
        cat.scale = volume ? kVolumeRangeScale : rangeAsScale(cat.range);
        return SNV_OK;
    }
    // Standard and maximum need no sign test, as they may not lie below a minimum of 0 or more.
    // Equal values such as 5, 5, 5 pass; 10, 5, 20 is refused.
    if (minimum < 0 || minimum > standard || standard > maximum) {
        SNVReport(SNV_LOG_ERROR, &engine->log,
                  "Invalid %s range %d, %d, %d: it must hold 0 <= minimum <= default <= maximum\n", name, minimum,
                  standard, maximum);
        return SNV_ERR_ARGUMENT;
    }
    // The arguments change order here: 0, 5, 10 is stored as {0, 10, 5}.
    SNVProsodyScale scale = {static_cast<uint32_t>(minimum), static_cast<uint32_t>(maximum),
                             static_cast<uint32_t>(standard)};
    fon.scale = scale;
    cat.scale = scale;
    return SNV_OK;
}

// After an all-zero call this gives the scale chosen then, such as 50, 100, 500 for the starting
// pitch, not three zeros.
void getScale(SNVInstanceRecord* engine, Quantity q, int32_t* minimum, int32_t* standard, int32_t* maximum) {
    const SNVProsodyScale& s = (engine->params.catProsody.*q).scale;
    if (minimum) *minimum = static_cast<int32_t>(s.low);
    if (standard) *standard = static_cast<int32_t>(s.middle);
    if (maximum) *maximum = static_cast<int32_t>(s.high);
}

}  // namespace

SNVStageProsody SNVDefaultStageProsody(bool oldProsodyRange) {
    const SNVProsodyScale& scale = oldProsodyRange ? kOldApiScale : kApiScale;
    return {startAt(kPitchStart, scale), startAt(kSpeedStart, scale), startAt(kVolumeStart, scale)};
}

SNVResult SNVSetPitch(SNVInstanceRecord* engine, int32_t value) { return set(engine, &SNVStageProsody::pitch, value); }
SNVResult SNVSetSpeed(SNVInstanceRecord* engine, int32_t value) { return set(engine, &SNVStageProsody::speed, value); }
SNVResult SNVSetVolume(SNVInstanceRecord* engine, int32_t value) {
    return set(engine, &SNVStageProsody::volume, value);
}

SNVResult SNVGetPitch(SNVInstanceRecord* engine, int32_t* value) { return get(engine, &SNVStageProsody::pitch, value); }
SNVResult SNVGetSpeed(SNVInstanceRecord* engine, int32_t* value) { return get(engine, &SNVStageProsody::speed, value); }
SNVResult SNVGetVolume(SNVInstanceRecord* engine, int32_t* value) {
    return get(engine, &SNVStageProsody::volume, value);
}

SNVResult SNVSetPitchScale(SNVInstanceRecord* engine, int32_t minimum, int32_t standard, int32_t maximum) {
    return setScale(engine, &SNVStageProsody::pitch, "pitch", minimum, standard, maximum);
}
SNVResult SNVSetSpeedScale(SNVInstanceRecord* engine, int32_t minimum, int32_t standard, int32_t maximum) {
    return setScale(engine, &SNVStageProsody::speed, "speed", minimum, standard, maximum);
}
SNVResult SNVSetVolumeScale(SNVInstanceRecord* engine, int32_t minimum, int32_t standard, int32_t maximum) {
    return setScale(engine, &SNVStageProsody::volume, "volume", minimum, standard, maximum);
}

void SNVGetPitchScale(SNVInstanceRecord* engine, int32_t* minimum, int32_t* standard, int32_t* maximum) {
    getScale(engine, &SNVStageProsody::pitch, minimum, standard, maximum);
}
void SNVGetSpeedScale(SNVInstanceRecord* engine, int32_t* minimum, int32_t* standard, int32_t* maximum) {
    getScale(engine, &SNVStageProsody::speed, minimum, standard, maximum);
}
void SNVGetVolumeScale(SNVInstanceRecord* engine, int32_t* minimum, int32_t* standard, int32_t* maximum) {
    getScale(engine, &SNVStageProsody::volume, minimum, standard, maximum);
}
