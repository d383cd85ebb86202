// Voices and the lexicons attached to them.
#include <cstring>
#include "api/frame.h"
#include "core/handle/voice_handles.h"
#include "core/record/change_payloads.h"

namespace {

// A coding is a letter or a decoder library's coding name; what the voice
// request cannot carry whole is refused, not cut.
constexpr size_t kMostCodingChars = SNV_CODING_SIZE;

// Logs the message and gives the result in one step, so that each argument check is a single
// return.
SNVResult missing(SNVLogContext* log, const char* message) {
    SNVReport(SNV_LOG_ERROR, log, "%s", message);
    return TTS_E_INVALID_ARGUMENT;
}

}  // namespace

SNVResult TTSAPI ttsNewVoice(ttsHandleType* out, ttsHandleType instance, const char* speaker, uint32_t sampleRate,
                             const char* coding) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsNewVoice", .takes = SNV_TAKES_INSTANCE}, instance, &frame)) return r;
    // Checked after entry because the message needs the frame's log. Once out is known to be valid
    // it is cleared, so each later failure leaves the caller with a null handle.
    if (!out) return missing(frame.log, "Requires a valid pointer to ttsHandleType\n");
    *out = nullptr;
    if (!speaker || !*speaker) return missing(frame.log, "Must specify a speaker name\n");
    if (!coding || !*coding) return missing(frame.log, "Must specify a sample coding\n");
    // A length equal to the limit is refused too, since the terminating zero needs the last place.
    if (std::strlen(coding) >= kMostCodingChars) return missing(frame.log, "The sample coding is too long\n");
    SNVInstanceRecord* engine = frame.instance->engine;
    // Held until the function returns, so it covers both making the voice and filling in its
    // instance.
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    SNVVoiceType* voice = nullptr;
    if (SNVResult r = SNVNewVoice(engine, &voice, speaker, sampleRate, coding)) return r;
    // Marks the voice as one the application opened; voices loaded by a tag keep null here.
    voice->instance = frame.instance;
    *out = SNVToHandle(voice);
    return TTS_OK;
}

SNVResult TTSAPI ttsDeleteVoice(ttsHandleType voice) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsDeleteVoice", .takes = SNV_TAKES_VOICE}, voice, &frame)) return r;
    // The caller passes only the voice; the frame supplies the instance it belongs to.
    return SNVDeleteVoice(frame.instance->engine, frame.voice);
}

SNVResult TTSAPI ttsActivateVoice(ttsHandleType voice) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsActivateVoice", .takes = SNV_TAKES_VOICE}, voice, &frame)) return r;
    return SNVActivateVoiceHandle(frame.voice);
}
