// The switches that control tags ask for inside the text. TOP notes them as
// it meets the tags; they are applied when the pipeline takes new input.
#include "core/record/switches.h"
#include "core/record/change_messages.h"
#include "core/record/instance_settings.h"
#include "core/record/scheduler.h"
#include "core/session/preloaded_voices.h"
#include "core/session/session.h"
#include "snv/config.h"

namespace {

// What a text may not set through a configuration tag: where the logs go (it
// would choose a file to write into) and how addresses are fetched (a proxy
// of its choice would receive the credentials, a time-out of its choice
// would lift the bound on the fetches it names).
constexpr const char* kKeywordsNotFromText[] = {"LogFile",     "TraceFile",   "UrlProxy",  "UrlPort",
                                                "UrlUsername", "UrlPassword", "UrlTimeOut"};

const char* keywordNotFromText(const char* text) {
    char value[SNV_CONFIG_VALUE_SIZE];
    for (const char* keyword : kKeywordsNotFromText)
        if (SNVSessionParseLine(text, keyword, value)) return keyword;
    return nullptr;
}

void applyConfiguration(SNVInstanceRecord* record, char* text) {
    if (SNVConfigurationTagsDisabled(record->session)) return;
    if (const char* keyword = keywordNotFromText(text)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Configuration tag refused: a text cannot set %s\n", keyword);
        return;
    }
    SNVApplyInstanceKeywords(record, text);
    SNVReport(SNV_LOG_TRACE, &record->log, "* SYSTEM: Configuration change: %s\n", text);
}

// A voice that is not preloaded is loaded through a voice handle of its
// own, at the rate and coding SIG speaks; a voice that cannot be loaded ends
// the switch without a word.
void applyVoice(SNVInstanceRecord* record, const char* voice) {
    const bool implicitLoading = !SNVImplicitVoiceLoadingDisabled(record->session) && record->loadVoice;
    const SNVResult r = SNVActivateVoice(record, voice, implicitLoading);
    if (r == SNV_ERR_UNKNOWN_VOICE && implicitLoading) {
        SNVReport(SNV_LOG_TRACE, &record->log, "* SYSTEM: Loading voice %s\n", voice);
        const char coding[2] = {record->shared.sig.coding ? record->shared.sig.coding : 'l', 0};
        record->loadVoice(record, voice, record->shared.sig.sampleRate, coding);
        return;
    }
    SNVReport(SNV_LOG_TRACE, &record->log, "* SYSTEM: Switching voice to %s\n", voice);
}

void applyLanguage(SNVInstanceRecord* record, const char* language) {
    if (SNVStrCmpNoCase(language, "RESTORE") == 0) {
        SNVRestoreLanguage(record);
        return;
    }
    SNVReport(SNV_LOG_TRACE, &record->log, "* SYSTEM: Switching language to %s\n", language);
    if (SNVLanguageRequest(record, language)) SNVRestoreLanguage(record);
}

// Lexicons are attached to and detached from the active voice's handle; a
// record without voice handles has none to change.
void applyLexicon(SNVInstanceRecord* record, const char* lexicon) {
    if (record->switchLexicon) record->switchLexicon(record, lexicon);
}

template <typename Apply>
void applyPending(SNVInstanceRecord* record, char* pending, Apply apply) {
    if (!pending[0]) return;
    apply(record, pending);
    pending[0] = 0;
}

}  // namespace

void SNVApplyPendingSwitches(SNVInstanceRecord* record) {
    TopChannelShared& top = record->shared.top;
    applyPending(record, top.pendingConfiguration, applyConfiguration);
    applyPending(record, top.pendingVoice, applyVoice);
    applyPending(record, top.pendingLanguage, applyLanguage);
    applyPending(record, top.pendingLexicon, applyLexicon);
}
