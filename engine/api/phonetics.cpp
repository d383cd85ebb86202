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

// The sub-functions that name a phoneme, list IPA texts or count phonemes take
// an instance handle first. Only the list and the count answer result codes;
// the others answer names, buffers or phoneme codes, so when they cannot
// answer they give 0 (-1, no code, for an IPA code) rather than a code a
// caller would take for a pointer.
intptr_t ttsPhoneticUtils(int32_t function, ...) {
    const bool answersResult = function == TTS_PHONETIC_IPA_TEXT || function == TTS_PHONETIC_PHONEME_COUNT;
    const bool takesHandle =
        answersResult || function == TTS_PHONETIC_PHONEME_NAME || function == TTS_PHONETIC_NEAREST_PHONEME;
    ttsHandleType handle = nullptr;
    if (takesHandle) {
        va_list args;
        va_start(args, function);
        handle = va_arg(args, ttsHandleType);
        va_end(args);
    }
    SNVResult r = takesHandle ? SNVApiUnavailable({.name = "ttsPhoneticUtils", .takes = SNV_TAKES_INSTANCE}, handle)
                              : SNVApiNotImplemented("ttsPhoneticUtils", nullptr);
    if (answersResult) return r;
    return function == TTS_PHONETIC_IPA_CODE ? -1 : 0;
}

SNVResult TTSAPI ttsLanguageGuess(ttsHandleType instance, const void*, uint32_t, uint32_t, uint32_t, char*) {
    return SNVApiUnavailable({.name = "ttsLanguageGuess", .takes = SNV_TAKES_INSTANCE}, instance);
}
