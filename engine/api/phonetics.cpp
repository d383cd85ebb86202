// Phonetic services: transcription without audio, the IPA utilities and the
// language guess.
#include <cstdarg>
#include "api/frame.h"

SNVResult TTSAPI ttsPhoneticTranscription(ttsHandleType handle, const void*, char*, uint32_t*, uint32_t, uint32_t) {
    return SNVApiUnavailable(
        {.name = "ttsPhoneticTranscription", .takes = SNV_TAKES_INSTANCE_OR_VOICE, .checkThread = true}, handle);
}

SNVResult TTSAPI ttsCheckPhoneticTranscription(ttsHandleType handle, const char*) {
    return SNVApiUnavailable({.name = "ttsCheckPhoneticTranscription", .takes = SNV_TAKES_INSTANCE_OR_VOICE},
                             handle);
}

// Sub-functions 0, 2, 4 and 6 take an instance handle first. Only 2 and 4
// answer result codes; the others answer names, buffers or phoneme codes, so
// when they cannot answer they give 0 (-1, no code, for 3) rather than a code
// a caller would take for a pointer.
intptr_t ttsPhoneticUtils(int32_t function, ...) {
    const bool takesHandle = function == 0 || function == 2 || function == 4 || function == 6;
    ttsHandleType handle = nullptr;
    if (takesHandle) {
        va_list args;
        va_start(args, function);
        handle = va_arg(args, ttsHandleType);
        va_end(args);
    }
    SNVResult r = takesHandle ? SNVApiUnavailable({.name = "ttsPhoneticUtils", .takes = SNV_TAKES_INSTANCE}, handle)
                              : SNVApiNotImplemented("ttsPhoneticUtils", nullptr);
    if (function == 2 || function == 4) return r;
    return function == 3 ? -1 : 0;
}

SNVResult TTSAPI ttsLanguageGuess(ttsHandleType instance, const void*, uint32_t, uint32_t, uint32_t, char*) {
    return SNVApiUnavailable({.name = "ttsLanguageGuess", .takes = SNV_TAKES_INSTANCE}, instance);
}
