// Queries of the voice and language catalogue. Functions that answer a number
// answer 0 when they cannot answer.
#include "api/frame.h"
#include "core/descriptors/descriptor_query.h"
#include "core/session/speaker_lookups.h"

namespace {

// The speaker's language and sub-language into the caller's buffers (its own
// when the caller gives none), and its Windows language identifier.
int32_t speakerLanguage(SNVSessionRecord* session, const char* speaker, char* language, char* subLanguage) {
    char ownLanguage[TTS_TEXT_SIZE];
    char ownSubLanguage[TTS_TEXT_SIZE];
    SNVSpeakerLanguage(session, speaker, language ? language : ownLanguage, subLanguage ? subLanguage : ownSubLanguage);
    // The identifier comes from a lookup of its own, not from the names just written.
    return SNVSpeakerWinLangid(session, speaker);
}

}  // namespace

int32_t TTSAPI ttsGetLanguage(ttsHandleType instance, char* language, char* subLanguage) {
    SNVApiFrame frame;
    // The result is a number, so an entry error code must not be returned as it is: it would read
    // as a language identifier. The buffers are still untouched at this point.
    if (SNVApiEnter({.name = "ttsGetLanguage", .takes = SNV_TAKES_INSTANCE}, instance, &frame)) return 0;
    SNVInstanceRecord* engine = frame.instance->engine;
    const char* speaker = engine->shared.sig.voice;
    // Cleared before the voice is checked, so a caller answered 0 for want of a voice finds empty
    // strings rather than old contents.
    if (language) language[0] = 0;
    if (subLanguage) subLanguage[0] = 0;
    // "*" (or nothing) is no voice, and without a voice there is no language.
    if (!engine->session || !speaker[0] || speaker[0] == '*') return 0;
    return speakerLanguage(engine->session, speaker, language, subLanguage);
}

// The kind of handle chooses what is searched: a session handle its catalogue under the data path,
// an instance handle only that instance's voice descriptors, where rescan has no effect.
int32_t TTSAPI ttsQuery(ttsHandleType handle, const char* key, const char* condition, char* out, uint32_t outSize,
                        int32_t rescan) {
    SNVApiFrame frame;
    if (SNVApiEnter({.name = "ttsQuery", .takes = SNV_TAKES_SESSION | SNV_TAKES_INSTANCE}, handle, &frame)) return 0;
    if (frame.session) {
        SNVSessionRecord* session = frame.session->record;
        // Only the value 1 forgets the earlier scan. Another nonzero value, such as 2, keeps it
        // but still passes true for the rescan argument below.
        if (rescan == 1) SNVCatalogueForgetScan(&session->catalogue);
        return SNVGlobalQuery(&session->catalogue, &session->log, session->settings.dataPath, key, condition, out,
                              outSize, rescan != 0, false, nullptr);
    }
    SNVInstanceRecord* engine = frame.instance->engine;
    return SNVInstanceQuery(engine->voiceDescriptors, &engine->log, key, condition, out, outSize, false);
}

SNVResult TTSAPI ttsGetDescription(ttsHandleType session, const char* name, char* description) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsGetDescription", .takes = SNV_TAKES_SESSION}, session, &frame)) return r;
    if (!name || !description) {
        SNVReport(SNV_LOG_ERROR, frame.log, "Syntax error in ttsGetDescription\n");
        return TTS_E_INVALID_ARGUMENT;
    }
    // Success is told by pointer identity: the lookup returns the caller's own buffer when it
    // found the name, and any other result counts as not found.
    if (SNVGetDescription(frame.session->record, description, name) != description) {
        SNVReport(SNV_LOG_ERROR, frame.log, "Unable to find %s's description\n", name);
        return TTS_E_INVALID_ARGUMENT;
    }
    return TTS_OK;
}

int32_t TTSAPI ttsSpeakerLanguage(ttsHandleType session, const char* speaker, char* language, char* subLanguage) {
    SNVApiFrame frame;
    if (SNVApiEnter({.name = "ttsSpeakerLanguage", .takes = SNV_TAKES_SESSION}, session, &frame)) return 0;
    // Refused before the lookup, which leaves both of the caller's buffers as they were.
    if (!speaker) {
        SNVReport(SNV_LOG_ERROR, frame.log, "Syntax error in ttsSpeakerLanguage\n");
        return 0;
    }
    return speakerLanguage(frame.session->record, speaker, language, subLanguage);
}

int32_t TTSAPI ttsTestVoice(ttsHandleType session, const char* speaker, uint32_t sampleRate, const char* coding) {
    SNVApiFrame frame;
    if (SNVApiEnter({.name = "ttsTestVoice", .takes = SNV_TAKES_SESSION}, session, &frame)) return 0;
    // A 0 can mean a refused handle as well as a voice that failed the test.
    return SNVTestVoice(frame.session->record->settings.dataPath, speaker, sampleRate, coding) ? 1 : 0;
}
