// The engine record's way to the configuration.
#include "core/record/instance_settings.h"
#include "core/record/instance.h"
#include "core/record/instance_keywords.h"
#include "core/session/session.h"

// Gives the runtime single values out of the session's settings and passes keyword text on to the
// instance keyword code, so that callers need neither the settings structure nor the keyword
// tables. The session getters dereference their argument directly and therefore need a session
// that is not null.
const char* SNVSessionDataPath(const SNVSessionRecord* session) { return session->settings.dataPath; }

const char* SNVSessionLibraryPath(const SNVSessionRecord* session) { return session->settings.libraryPath; }

char SNVChannelLoadingMode(const SNVSessionRecord* session, uint32_t module) {
    const char mode = session->settings.loadingMode;
    // Only TOP combined with SNV_LOADING_DISK is changed; LES in that mode keeps it.
    return module == SNV_TOP && mode == SNV_LOADING_DISK ? char{SNV_LOADING_MAPPED} : mode;
}

bool SNVConfigurationTagsDisabled(const SNVSessionRecord* session) {
    return session->settings.disableConfigurationTags;
}

bool SNVImplicitVoiceLoadingDisabled(const SNVSessionRecord* session) {
    return session->settings.disableVoiceImplicitLoading;
}

bool SNVTagScopeIsMultiPrompt(const SNVSessionRecord* session) { return session->settings.multiPromptTags; }

bool SNVCallbackOnAsynchronousErrorsOnly(const SNVSessionRecord* session) {
    return session->settings.callbackOnAsynchronousErrorsOnly;
}

SNVResult SNVApplyInstanceSource(SNVInstanceRecord* record, const char* source) {
    return SNVInstanceDefaults(record, source);
}

SNVResult SNVApplyInstanceKeywords(SNVInstanceRecord* record, const char* text) {
    // A text that names no known keyword and one whose value is refused both end as
    // SNV_ERR_REFUSED.
    return SNVInstanceKeywordParser(record, text) ? SNV_OK : SNV_ERR_REFUSED;
}
