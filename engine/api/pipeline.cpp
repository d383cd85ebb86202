// The pipeline of an instance: injected text, output taps, modular
// structure, foreign language and the active voice.
#include "frame.h"

SNVResult TTSAPI ttsInject(ttsHandleType handle, const char*) {
    return SNVApiUnavailable({.name = "ttsInject", .takes = SNV_TAKES_INSTANCE_OR_VOICE, .checkThread = true}, handle);
}

SNVResult TTSAPI ttsSetOutput(ttsHandleType instance, const char*, void* (*)(const char*, FILE*), const char*) {
    return SNVApiUnavailable({.name = "ttsSetOutput", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsSetModularStructure(ttsHandleType instance, const char*, const char*, const char*) {
    return SNVApiUnavailable({.name = "ttsSetModularStructure", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsSetForeignLanguage(ttsHandleType handle, const char*) {
    return SNVApiUnavailable({.name = "ttsSetForeignLanguage", .takes = SNV_TAKES_INSTANCE_OR_VOICE}, handle);
}

SNVResult TTSAPI ttsGetActiveVoice(ttsHandleType instance, char*, uint32_t*, char*) {
    return SNVApiUnavailable({.name = "ttsGetActiveVoice", .takes = SNV_TAKES_INSTANCE}, instance);
}
