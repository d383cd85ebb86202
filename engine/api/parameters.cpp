// Prosody controls, instance and session parameters, saved status.
#include <cstring>
#include <string>
#include "api/frame.h"
#include "core/handle/voice_handles.h"
#include "core/record/instance_keywords.h"
#include "core/record/prosody_controls.h"
#include "core/record/scheduler.h"
#include "core/record/status.h"
#include "core/session/session_keywords.h"

namespace {

// A parameter line must fit the configuration store's 512 bytes: the pair
// and the seven characters of "\"%s\" = \"%s\"".
constexpr size_t kLongestPair = 505;

// The instance's parameters are read and written under the drive lock, under
// which the synthesis thread reads them in its passes: each call below holds
// it (SNVDriveHold), and is refused when it cannot have it in time.

// The frame of a function on an instance or voice; *engine is the instance's
// record once it succeeds, and *voice the voice (null for an instance). All
// but the range getters must come from the instance's creator thread.
SNVResult enter(const char* name, ttsHandleType handle, SNVInstanceRecord** engine, bool checkThread = true,
                SNVVoiceType** voice = nullptr) {
    SNVApiFrame frame;
    SNVResult r =
        SNVApiEnter({.name = name, .takes = SNV_TAKES_INSTANCE_OR_VOICE, .checkThread = checkThread}, handle, &frame);
    // Written on success only. Callers leave their engine pointer uninitialised, so they must test
    // the result before using it.
    if (r == SNV_OK) *engine = frame.instance->engine;
    if (voice) *voice = frame.voice;
    return r;
}

// A change made through a voice handle is kept in the voice too.
SNVResult keepInVoice(SNVResult r, SNVVoiceType* voice, uint32_t controls) {
    // A value the engine refused never reaches the voice. The controls argument tells which
    // prosody settings are to be stored.
    if (r == SNV_OK && voice) SNVStoreVoiceProsody(voice, controls);
    return r;
}

// An instance handle only, no thread check.
SNVResult enterInstance(const char* name, ttsHandleType handle, SNVInstanceRecord** engine) {
    SNVApiFrame frame;
    SNVResult r = SNVApiEnter({.name = name, .takes = SNV_TAKES_INSTANCE}, handle, &frame);
    if (r == SNV_OK) *engine = frame.instance->engine;
    return r;
}

// Puts the name of the interface function in the message, so that one helper serves instance and
// session calls alike.
SNVResult nullArgument(const char* name, SNVLogContext* log) {
    SNVReport(SNV_LOG_ERROR, log, "%s: null argument\n", name);
    return TTS_E_INVALID_ARGUMENT;
}

using Setter = SNVResult (*)(SNVInstanceRecord*, int32_t);
using Getter = SNVResult (*)(SNVInstanceRecord*, int32_t*);
using ScaleSetter = SNVResult (*)(SNVInstanceRecord*, int32_t, int32_t, int32_t);
using ScaleGetter = void (*)(SNVInstanceRecord*, int32_t*, int32_t*, int32_t*);

// The shared body of the speed, pitch and volume setters. The drive lock lasts until the return
// expression has been evaluated, so the engine's change and the copy kept in the voice are made
// under one hold.
SNVResult setValue(const char* name, ttsHandleType handle, Setter set, uint32_t control, int32_t value) {
    SNVInstanceRecord* engine;
    SNVVoiceType* voice;
    if (SNVResult r = enter(name, handle, &engine, true, &voice)) return r;
    const SNVDriveHold hold(engine);
    // Refused before anything is changed, so neither the engine nor the voice has the new value
    // after a failure here.
    if (SNVResult r = hold.refusal()) return r;
    return keepInVoice(set(engine, value), voice, control);
}

SNVResult getValue(const char* name, ttsHandleType handle, Getter get, int32_t* value) {
    SNVInstanceRecord* engine;
    if (SNVResult r = enter(name, handle, &engine)) return r;
    // Tested before the lock is asked for, so a mistaken call does not wait for the synthesis
    // thread.
    if (!value) return nullArgument(name, &engine->log);
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    return get(engine, value);
}

// Works as setValue does, with the three values of a range handed over together. It stores under
// the same control as the plain setter: ttsSetSpeedRange and ttsSetSpeed both use SNV_VOICE_SPEED.
SNVResult setScale(const char* name, ttsHandleType handle, ScaleSetter set, uint32_t control, int32_t minimum,
                   int32_t standard, int32_t maximum) {
    SNVInstanceRecord* engine;
    SNVVoiceType* voice;
    if (SNVResult r = enter(name, handle, &engine, true, &voice)) return r;
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    return keepInVoice(set(engine, minimum, standard, maximum), voice, control);
}

SNVResult getScale(const char* name, ttsHandleType handle, ScaleGetter get, int32_t* minimum, int32_t* standard,
                   int32_t* maximum) {
    SNVInstanceRecord* engine;
    // The false turns the creator-thread check off, so any thread may ask for a range. The drive
    // lock below is then what keeps the three values from being read in the middle of a change.
    if (SNVResult r = enter(name, handle, &engine, false)) return r;
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    get(engine, minimum, standard, maximum);
    // The range getters return nothing, so once the lock is held the answer is always TTS_OK.
    return TTS_OK;
}

}  // namespace

SNVResult TTSAPI ttsSetDefaultAttributes(ttsHandleType handle) {
    SNVInstanceRecord* engine;
    SNVVoiceType* voice;
    if (SNVResult r = enter("ttsSetDefaultAttributes", handle, &engine, true, &voice)) return r;
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    // The defaults touch more than one control, so the whole SNV_VOICE_PROSODY group is stored in
    // the voice and not a single one.
    return keepInVoice(SNVSetDefaultAttributes(engine), voice, SNV_VOICE_PROSODY);
}

SNVResult TTSAPI ttsSetSpeed(ttsHandleType handle, int32_t value) {
    // The setter and the control must name the same setting: the setter changes the engine, while
    // the control picks what is kept in the voice. A mismatched pair would change one and store
    // another.
    return setValue("ttsSetSpeed", handle, SNVSetSpeed, SNV_VOICE_SPEED, value);
}
SNVResult TTSAPI ttsSetPitch(ttsHandleType handle, int32_t value) {
    return setValue("ttsSetPitch", handle, SNVSetPitch, SNV_VOICE_PITCH, value);
}
SNVResult TTSAPI ttsSetVolume(ttsHandleType handle, int32_t value) {
    return setValue("ttsSetVolume", handle, SNVSetVolume, SNV_VOICE_VOLUME, value);
}

SNVResult TTSAPI ttsGetSpeed(ttsHandleType handle, int32_t* value) {
    // Unlike ttsGetSpeedRange, the plain getters go through getValue, which leaves the
    // creator-thread check on; a call from another thread is answered SNV_ERR_WRONG_THREAD.
    return getValue("ttsGetSpeed", handle, SNVGetSpeed, value);
}
SNVResult TTSAPI ttsGetPitch(ttsHandleType handle, int32_t* value) {
    return getValue("ttsGetPitch", handle, SNVGetPitch, value);
}
SNVResult TTSAPI ttsGetVolume(ttsHandleType handle, int32_t* value) {
    return getValue("ttsGetVolume", handle, SNVGetVolume, value);
}

SNVResult TTSAPI ttsSetSpeedRange(ttsHandleType handle, int32_t minimum, int32_t standard, int32_t maximum) {
    return setScale("ttsSetSpeedRange", handle, SNVSetSpeedScale, SNV_VOICE_SPEED, minimum, standard, maximum);
}
SNVResult TTSAPI ttsSetPitchRange(ttsHandleType handle, int32_t minimum, int32_t standard, int32_t maximum) {
    return setScale("ttsSetPitchRange", handle, SNVSetPitchScale, SNV_VOICE_PITCH, minimum, standard, maximum);
}
SNVResult TTSAPI ttsSetVolumeRange(ttsHandleType handle, int32_t minimum, int32_t standard, int32_t maximum) {
    return setScale("ttsSetVolumeRange", handle, SNVSetVolumeScale, SNV_VOICE_VOLUME, minimum, standard, maximum);
}

SNVResult TTSAPI ttsGetSpeedRange(ttsHandleType handle, int32_t* minimum, int32_t* standard, int32_t* maximum) {
    return getScale("ttsGetSpeedRange", handle, SNVGetSpeedScale, minimum, standard, maximum);
}
SNVResult TTSAPI ttsGetPitchRange(ttsHandleType handle, int32_t* minimum, int32_t* standard, int32_t* maximum) {
    return getScale("ttsGetPitchRange", handle, SNVGetPitchScale, minimum, standard, maximum);
}
SNVResult TTSAPI ttsGetVolumeRange(ttsHandleType handle, int32_t* minimum, int32_t* standard, int32_t* maximum) {
    return getScale("ttsGetVolumeRange", handle, SNVGetVolumeScale, minimum, standard, maximum);
}

SNVResult TTSAPI ttsSetInstanceParam(ttsHandleType instance, const char* keyword, const char* value) {
    SNVInstanceRecord* engine;
    if (SNVResult r = enterInstance("ttsSetInstanceParam", instance, &engine)) return r;
    if (!keyword || !value) return nullArgument("ttsSetInstanceParam", &engine->log);
    // Measured before the line is built, so a pair that is too long is refused whole and never
    // cut. A keyword of 10 characters may have a value of 495, which makes 505; with 496 the call
    // fails.
    if (std::strlen(keyword) + std::strlen(value) > kLongestPair) {
        SNVReport(SNV_LOG_ERROR, &engine->log,
                  "ttsSetInstanceParam: keyword and value are longer than %d characters together\n",
                  static_cast<int>(kLongestPair));
        return TTS_E_INVALID_ARGUMENT;
    }
    // The pair is put in the form of a configuration line, so that the keyword parser can take it:
    // volume and 80 become "volume" = "80".
    std::string line = std::string("\"") + keyword + "\" = \"" + value + "\"";
    // Taken after the line is built, so the lock is held only while the parser runs.
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    if (!SNVInstanceKeywordParser(engine, line.c_str())) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "ttsSetInstanceParam: unknown keyword or invalid value: %s\n",
                  line.c_str());
        // A code of its own for what the parser turns down; a null argument or a pair that is too
        // long gives TTS_E_INVALID_ARGUMENT instead.
        return SNV_ERR_REFUSED;
    }
    return TTS_OK;
}

SNVResult TTSAPI ttsGetInstanceParam(ttsHandleType instance, const char* keyword, char* value) {
    SNVInstanceRecord* engine;
    if (SNVResult r = enterInstance("ttsGetInstanceParam", instance, &engine)) return r;
    if (!value) return nullArgument("ttsGetInstanceParam", &engine->log);
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    // The caller's buffer must have room for TTS_TEXT_SIZE bytes, as its real size is not passed
    // in. The lookup answers true or false, which is turned into a result code here.
    return SNVGetParameter(engine, keyword, value, TTS_TEXT_SIZE) ? TTS_OK : TTS_E_INVALID_ARGUMENT;
}

SNVResult TTSAPI ttsGetSessionParam(ttsHandleType session, const char* keyword, char* value) {
    SNVApiFrame frame;
    // A null handle stands for the global session, which is made if it does not exist yet.
    if (SNVResult r = SNVApiEnter({.name = "ttsGetSessionParam", .takes = SNV_TAKES_SESSION}, session, &frame)) {
        return r;
    }
    if (!value) return nullArgument("ttsGetSessionParam", frame.log);
    // Reads the session's record and not an instance's, so no drive hold is taken here, unlike in
    // ttsGetInstanceParam.
    return SNVGetParameter(frame.session->record, keyword, value, TTS_TEXT_SIZE) ? TTS_OK : TTS_E_INVALID_ARGUMENT;
}

SNVResult TTSAPI ttsSaveStatus(ttsHandleType instance) {
    SNVInstanceRecord* engine;
    if (SNVResult r = enterInstance("ttsSaveStatus", instance, &engine)) return r;
    // The lock keeps a pass of the synthesis thread from running while the status is saved, so the
    // saved values belong together.
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    SNVSaveStatus(engine);
    // Saving gives no result of its own, so only the handle or the lock can make this call fail.
    return TTS_OK;
}

SNVResult TTSAPI ttsRecallStatus(ttsHandleType instance) {
    SNVInstanceRecord* engine;
    if (SNVResult r = enterInstance("ttsRecallStatus", instance, &engine)) return r;
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    // Unlike saving, recalling can fail by itself, and its result is handed to the caller
    // unchanged. It runs under the lock because it changes what the synthesis thread reads.
    return SNVRecallStatus(engine);
}
