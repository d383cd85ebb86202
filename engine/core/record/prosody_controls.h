// Pitch, speed and volume as the API and the tags set them: FON and CAT each
// keep the voice's range, an API scale and a current value of each; the API
// speaks in scale values, the stages work in range values.
#pragma once
#include <cstdint>
#include "core/record/instance.h"

// Before a voice is set: pitch 50 to 500 Hz around 100, speed 50 to 500
// around 128, volume 0 to 26214 around 13107, each at its default, on the
// scale 0 to 100 around 50 (0 to 10 around 5 with OldProsodyRange).
SNVStageProsody SNVDefaultStageProsody(bool oldProsodyRange);

// Maps the API value onto the range of FON and of CAT through each one's
// scale; a value beyond the scale gives the end of the range, a negative one
// the minimum. Always 0.
SNVResult SNVSetPitch(SNVInstanceRecord* engine, int32_t value);
SNVResult SNVSetSpeed(SNVInstanceRecord* engine, int32_t value);
SNVResult SNVSetVolume(SNVInstanceRecord* engine, int32_t value);

// CAT's current value on CAT's scale.
SNVResult SNVGetPitch(SNVInstanceRecord* engine, int32_t* value);
SNVResult SNVGetSpeed(SNVInstanceRecord* engine, int32_t* value);
SNVResult SNVGetVolume(SNVInstanceRecord* engine, int32_t* value);

// Sets the API scale of FON and CAT. All three 0: the voice's own range is
// the scale (volume: 0, 100, 200). Otherwise the values must be 0 or more
// with minimum <= default <= maximum, or SNV_ERR_ARGUMENT is reported and the
// scales stay as they were.
SNVResult SNVSetPitchScale(SNVInstanceRecord* engine, int32_t minimum, int32_t standard, int32_t maximum);
SNVResult SNVSetSpeedScale(SNVInstanceRecord* engine, int32_t minimum, int32_t standard, int32_t maximum);
SNVResult SNVSetVolumeScale(SNVInstanceRecord* engine, int32_t minimum, int32_t standard, int32_t maximum);

// CAT's scale; each output may be null.
void SNVGetPitchScale(SNVInstanceRecord* engine, int32_t* minimum, int32_t* standard, int32_t* maximum);
void SNVGetSpeedScale(SNVInstanceRecord* engine, int32_t* minimum, int32_t* standard, int32_t* maximum);
void SNVGetVolumeScale(SNVInstanceRecord* engine, int32_t* minimum, int32_t* standard, int32_t* maximum);
