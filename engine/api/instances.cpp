// Instances: creation and deletion, reading, control of the synthesis thread
// and events.
#include "frame.h"

namespace {
constexpr unsigned kInstanceOrVoice = SNV_TAKES_INSTANCE_OR_VOICE;
}

SNVResult TTSAPI ttsNewInstance(ttsHandleType*, ttsHandleType session, const char*) {
    return SNVApiUnavailable({.name = "ttsNewInstance", .takes = SNV_TAKES_SESSION}, session);
}

SNVResult TTSAPI ttsDeleteInstance(ttsHandleType instance) {
    return SNVApiUnavailable({.name = "ttsDeleteInstance", .takes = SNV_TAKES_INSTANCE, .checkThread = true}, instance);
}

SNVResult TTSAPI ttsRead(ttsHandleType handle, const void*, uint32_t, uint32_t, uint32_t, uint32_t) {
    return SNVApiUnavailable({.name = "ttsRead", .takes = kInstanceOrVoice, .checkThread = true,
                              .nullHandle = TTS_E_INVALID_ARGUMENT},
                             handle);
}

SNVResult TTSAPI ttsValidateXML(ttsHandleType instance, const void*, uint32_t, uint32_t) {
    return SNVApiUnavailable({.name = "ttsValidateXML", .takes = SNV_TAKES_INSTANCE, .checkThread = true,
                              .nullHandle = TTS_E_INVALID_ARGUMENT, .badHandle = TTS_E_INVALID_ARGUMENT},
                             instance);
}

SNVResult TTSAPI ttsSSMLConvert(ttsHandleType instance, const void*, char**, uint32_t, uint32_t) {
    return SNVApiUnavailable({.name = "ttsSSMLConvert", .takes = SNV_TAKES_INSTANCE, .checkThread = true,
                              .nullHandle = TTS_E_INVALID_ARGUMENT, .badHandle = TTS_E_INVALID_ARGUMENT},
                             instance);
}

SNVResult TTSAPI ttsStop(ttsHandleType handle) {
    return SNVApiUnavailable({.name = "ttsStop", .takes = kInstanceOrVoice, .checkThread = true}, handle);
}

SNVResult TTSAPI ttsPause(ttsHandleType handle) {
    return SNVApiUnavailable({.name = "ttsPause", .takes = kInstanceOrVoice, .checkThread = true}, handle);
}

SNVResult TTSAPI ttsResume(ttsHandleType handle) {
    return SNVApiUnavailable({.name = "ttsResume", .takes = kInstanceOrVoice, .checkThread = true}, handle);
}

SNVResult TTSAPI ttsSkip(ttsHandleType handle, int32_t, int32_t) {
    return SNVApiUnavailable({.name = "ttsSkip", .takes = kInstanceOrVoice, .checkThread = true}, handle);
}

// Answers "done" whenever it cannot tell, so that a caller waiting for the
// end is never kept waiting.
int32_t TTSAPI ttsDone(ttsHandleType handle) {
    SNVApiUnavailable({.name = "ttsDone", .takes = kInstanceOrVoice, .checkThread = true}, handle);
    return 1;
}

SNVResult TTSAPI ttsGetPromptID(ttsHandleType instance, uint32_t*, int32_t) {
    return SNVApiUnavailable({.name = "ttsGetPromptID", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsRegisterCallback(ttsHandleType instance, void*, intptr_t, int32_t) {
    return SNVApiUnavailable({.name = "ttsRegisterCallback", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsEnableEvent(ttsHandleType instance, int32_t, int32_t) {
    return SNVApiUnavailable({.name = "ttsEnableEvent", .takes = SNV_TAKES_INSTANCE}, instance);
}
