// Queries of the voice and language catalogue. Functions that answer a number
// answer 0 when they cannot answer.
#include "frame.h"

int32_t TTSAPI ttsGetLanguage(ttsHandleType instance, char*, char*) {
    SNVApiUnavailable({.name = "ttsGetLanguage", .takes = SNV_TAKES_INSTANCE}, instance);
    return 0;
}

int32_t TTSAPI ttsQuery(ttsHandleType handle, const char*, const char*, char*, uint32_t, int32_t) {
    SNVApiUnavailable({.name = "ttsQuery", .takes = SNV_TAKES_SESSION | SNV_TAKES_INSTANCE}, handle);
    return 0;
}

SNVResult TTSAPI ttsGetDescription(ttsHandleType session, const char*, char*) {
    return SNVApiUnavailable({.name = "ttsGetDescription", .takes = SNV_TAKES_SESSION}, session);
}

int32_t TTSAPI ttsSpeakerLanguage(ttsHandleType session, const char*, char*, char*) {
    SNVApiUnavailable({.name = "ttsSpeakerLanguage", .takes = SNV_TAKES_SESSION}, session);
    return 0;
}

int32_t TTSAPI ttsTestVoice(ttsHandleType session, const char*, uint32_t, const char*) {
    SNVApiUnavailable({.name = "ttsTestVoice", .takes = SNV_TAKES_SESSION}, session);
    return 0;
}
