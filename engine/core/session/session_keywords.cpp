// The session keywords: read once when a session is made.
#include "core/session/session_keywords.h"
#include <string>
#include "core/config/keyword_source.h"
#include "core/config/keyword_table.h"
#include "core/session/engine_library.h"
#include "snv/log_mask.h"
#include "snv/portable.h"

using namespace snv::keywords;

namespace {

using S = SNVSessionSettings;
using K = KeywordOf<S>;

// Carries the lines of a session's source into the session record and gives the same values back
// as text. SNVSessionDefaults sets the starting values, has each line tried by
// SNVSessionKeywordParser and then derives two folders that may still be empty. SNVGetParameter
// walks the same tables in the other direction. The session, log and URL tables write to separate
// parts of the one record, and a further table only answers.
constexpr Letter kLoadingModes[] = {
    {SNV_LOADING_DISK, "disk"},
    {SNV_LOADING_RAM, "ram"},
    {SNV_LOADING_MAPPED, "mapped"},
};

// Other words leave the scope as it is.
bool setTagScope(S& s, const char* v) {
    if (SNVStrCmpNoCase(v, "MultiPrompt") == 0) s.multiPromptTags = 1;
    else if (SNVStrCmpNoCase(v, "SinglePrompt") == 0) s.multiPromptTags = 0;
    else return false;
    return true;
}

// An entry written out by hand gives its name, setter and getter in that order. TagScope has no
// getter. IgnoreThreadBoundaryCrossing has no setter and its getter answers no whatever the
// settings hold.
constexpr Keyword<S> kSessionKeywords[] = {
    K::text<&S::dataPath>("DataPath"),
    K::text<&S::prerecordedPath>("PrerecordedPath"),
    K::text<&S::libraryPath>("LibraryPath"),
    K::text<&S::localHost>("LocalHost"),
    K::letters<&S::loadingMode, kLoadingModes, SNV_LOADING_MAPPED>("LoadingMode"),
    {"TagScope", setTagScope, nullptr},
    K::yes<&S::callbackOnAsynchronousErrorsOnly>("CallbackOnAsynchronousErrorsOnly"),
    K::yes<&S::disableGlobalQuery>("DisableGlobalQuery"),
    K::yes<&S::disableConfigurationTags>("DisableConfigurationTags"),
    K::yes<&S::disableVoiceImplicitLoading>("DisableVoiceImplicitLoading"),
    K::yes<&S::disableTextUrls>("DisableTextUrls"),
    K::yes<&S::loadLdeFirst>("LoadLdeFirst"),
    K::number<&S::acuQueueSize>("AcuQueueSize"),
    K::number<&S::delayTolerance>("DelayTolerance"),
    K::text<&S::batchMode>("BatchMode"),
    K::text<&S::realTimeMode>("RealTimeMode"),
    K::yes<&S::oldProsodyRange>("OldProsodyRange"),
    // Only instances may be driven from other threads.
    {"IgnoreThreadBoundaryCrossing", nullptr, [](const S&) { return yesNo(false); }},
};

// Set by no keyword: answered from the session record.
constexpr Keyword<SNVSessionRecord> kRecordKeywords[] = {
    {"LoadLanguageGuesser", nullptr, [](const SNVSessionRecord& s) { return yesNo(s.guesser.load); }},
};

// The settings are reset as a whole first, so the loading mode has to be set after that. The
// guesser switch and the log lie outside the settings and are set one by one.
void applyDefaults(SNVSessionRecord* session) {
    session->settings = SNVSessionSettings{};
    session->settings.loadingMode = SNV_LOADING_MAPPED;
    session->guesser.load = 1;
    text(session->log.target, sizeof session->log.target, "nul:");
    text(session->log.traceTarget, sizeof session->log.traceTarget, "nul:");
    snv::setLogMask(session->log, SNV_LOG_SERIALISE | SNV_LOG_ERROR);
}

}  // namespace

bool SNVSessionKeywordParser(SNVSessionRecord* session, const char* line) {
    bool set = parseLine<S>(kSessionKeywords, session->settings, line);
    // The call stands to the left of the || so that it runs even when an earlier table took the
    // line; the other way round the log and URL tables would miss it.
    set = parseLine<SNVLogContext>(logKeywords(), session->log, line) || set;
    return parseLine<SNVUrlSettings>(urlKeywords(), session->settings.url, line) || set;
}

SNVResult SNVSessionDefaults(SNVSessionRecord* session, const char* source) {
    applyDefaults(session);
    SNVResult r = SNVReadSource([session](const char* line) { return SNVSessionKeywordParser(session, line); }, source,
                                &session->log);
    SNVSessionSettings& s = session->settings;
    // Both fallbacks must wait until the source is read, because only a path still empty then is
    // filled. With DataPath = /v and no PrerecordedPath, prerecorded files are looked for in /v.
    // They are applied after a failed read too.
    if (!s.prerecordedPath[0]) text(s.prerecordedPath, sizeof s.prerecordedPath, s.dataPath);
    if (!s.libraryPath[0]) text(s.libraryPath, sizeof s.libraryPath, SNVEngineDirectory());
    return r;
}

bool SNVGetParameter(SNVSessionRecord* session, const char* keyword, char* out, size_t size) {
    std::string a;
    if (keyword && *keyword) {
        a = answer<S>(kSessionKeywords, session->settings, keyword);
        // The first table with a non-empty answer wins. An empty value therefore falls through to
        // the later tables and ends like an unknown keyword.
        if (a.empty()) a = answer<SNVLogContext>(logKeywords(), session->log, keyword);
        if (a.empty()) a = answer<SNVUrlSettings>(urlKeywords(), session->settings.url, keyword);
        if (a.empty()) a = answer<SNVSessionRecord>(kRecordKeywords, *session, keyword);
    }
    return deliver(a, keyword, "a session", &session->log, out, size);
}
