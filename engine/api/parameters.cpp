// Prosody controls, instance and session parameters, saved status.
#include "frame.h"

namespace {

// The prosody setters and getters of an instance or voice; all but the range
// getters must come from the instance's creator thread.
SNVResult prosody_call(const char* name, ttsHandleType handle, bool checkThread = true) {
    return SNVApiUnavailable({.name = name, .takes = SNV_TAKES_INSTANCE_OR_VOICE, .checkThread = checkThread}, handle);
}

}  // namespace

SNVResult TTSAPI ttsSetDefaultAttributes(ttsHandleType handle) {
    return prosody_call("ttsSetDefaultAttributes", handle);
}
SNVResult TTSAPI ttsSetSpeed(ttsHandleType handle, int32_t) { return prosody_call("ttsSetSpeed", handle); }
SNVResult TTSAPI ttsSetPitch(ttsHandleType handle, int32_t) { return prosody_call("ttsSetPitch", handle); }
SNVResult TTSAPI ttsSetVolume(ttsHandleType handle, int32_t) { return prosody_call("ttsSetVolume", handle); }
SNVResult TTSAPI ttsGetSpeed(ttsHandleType handle, int32_t*) { return prosody_call("ttsGetSpeed", handle); }
SNVResult TTSAPI ttsGetPitch(ttsHandleType handle, int32_t*) { return prosody_call("ttsGetPitch", handle); }
SNVResult TTSAPI ttsGetVolume(ttsHandleType handle, int32_t*) { return prosody_call("ttsGetVolume", handle); }

SNVResult TTSAPI ttsSetSpeedRange(ttsHandleType handle, int32_t, int32_t, int32_t) {
    return prosody_call("ttsSetSpeedRange", handle);
}
SNVResult TTSAPI ttsSetPitchRange(ttsHandleType handle, int32_t, int32_t, int32_t) {
    return prosody_call("ttsSetPitchRange", handle);
}
SNVResult TTSAPI ttsSetVolumeRange(ttsHandleType handle, int32_t, int32_t, int32_t) {
    return prosody_call("ttsSetVolumeRange", handle);
}
SNVResult TTSAPI ttsGetSpeedRange(ttsHandleType handle, int32_t*, int32_t*, int32_t*) {
    return prosody_call("ttsGetSpeedRange", handle, false);
}
SNVResult TTSAPI ttsGetPitchRange(ttsHandleType handle, int32_t*, int32_t*, int32_t*) {
    return prosody_call("ttsGetPitchRange", handle, false);
}
SNVResult TTSAPI ttsGetVolumeRange(ttsHandleType handle, int32_t*, int32_t*, int32_t*) {
    return prosody_call("ttsGetVolumeRange", handle, false);
}

SNVResult TTSAPI ttsSetInstanceParam(ttsHandleType instance, const char*, const char*) {
    return SNVApiUnavailable({.name = "ttsSetInstanceParam", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsGetInstanceParam(ttsHandleType instance, const char*, char*) {
    return SNVApiUnavailable({.name = "ttsGetInstanceParam", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsGetSessionParam(ttsHandleType session, const char*, char*) {
    return SNVApiUnavailable({.name = "ttsGetSessionParam", .takes = SNV_TAKES_SESSION}, session);
}

SNVResult TTSAPI ttsSaveStatus(ttsHandleType instance) {
    return SNVApiUnavailable({.name = "ttsSaveStatus", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsRecallStatus(ttsHandleType instance) {
    return SNVApiUnavailable({.name = "ttsRecallStatus", .takes = SNV_TAKES_INSTANCE}, instance);
}
