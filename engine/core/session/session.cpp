// Making and releasing session records: the settings of a source, the
// session-wide data of the six modules, the shared voices, the language
// guesser and the catalogue of DataPath.
#include "core/session/session.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_query.h"
#include "core/session/preloaded_voices.h"
#include "core/session/session_keywords.h"
#include "core/session/voice_cache.h"
#include "snv/config.h"
#include "snv/url.h"

namespace {

constexpr const char* kDefaultSource = "[default.session]";

// The modules as the messages about their session data spell them.
constexpr const char* kIniGlobNames[SNV_MODULE_COUNT] = {"Top", "Les", "Fon", "Cat", "Sig", "Acu"};

void reportSource(SNVLogContext* log, const char* source) {
    if (source[0] != '[') snv::reportRefusedFile(log, source, errno);
    if (source[0] == '[') SNVReport(SNV_LOG_ERROR, log, "Error opening registry section: %s\n", source);
    else SNVReport(SNV_LOG_ERROR, log, "Error opening initialization file: %s\n", source);
}

// A source that the caller or the environment named is reported by its own
// name when it does not exist; the installation's default section by the
// words that tell the user to install again.
SNVResult checkDataPath(const char* source, SNVLogContext* log) {
    if (std::strcmp(source, kDefaultSource) != 0 && !SNVSessionExists(source)) {
        reportSource(log, source);
        return SNV_ERR_SOURCE;
    }
    char dataPath[SNV_CONFIG_VALUE_SIZE];
    if (SNVResult r = SNVSessionGet(dataPath, "DataPath", source)) {
        SNVReport(SNV_LOG_ERROR, log, "Error opening STTS registry section. Please reinstall Sonavira TTS\n");
        return r;
    }
    if (!dataPath[0]) {
        SNVReport(SNV_LOG_ERROR, log, "Missing DataPath keyword in registry. Please reinstall Sonavira TTS\n");
        return SNV_ERR_NO_DATAPATH;
    }
    return SNV_OK;
}

SNVResult readSettings(SNVSessionRecord* record, const char* source, SNVLogContext* log) {
    if (SNVResult r = SNVSessionDefaults(record, source)) {
        reportSource(log, source);
        return r;
    }
    SNVLogCheckTarget(&record->log);
    return SNV_OK;
}

// The counter only counts module data that were made: a module whose open
// fails has cleaned up after itself and is not closed.
SNVResult openModules(SNVSessionRecord* record, SNVLogContext* log) {
    for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) {
        const SNVStageOperations* stage = SNVStageOf(m);
        record->stages[m] = stage;
        const SNVResult r = stage->openSession ? stage->openSession(&record->moduleData[m]) : SNV_OK;
        if (SNV_IS_ERROR(r)) {
            SNVReport(SNV_LOG_ERROR, log, "Out of memory for %sIniGlob. Fatal error\n", kIniGlobNames[m]);
            return r;
        }
        record->stageCount = static_cast<uint8_t>(m + 1);
    }
    return SNV_OK;
}

// ACU first; every module made is closed, whatever the others answer.
SNVResult closeModules(SNVSessionRecord* record) {
    SNVResult first = SNV_OK;
    while (record->stageCount > 0) {
        const uint32_t m = --record->stageCount;
        const auto close = record->stages[m]->closeSession;
        const SNVResult r = close ? close(&record->moduleData[m]) : SNV_OK;
        if (!first) first = r;
    }
    return first;
}

SNVResult makeShared(SNVSessionRecord* record, SNVLogContext* log) {
    if (!SNVVoiceCacheInit(&record->voices)) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in Global resource allocation. Fatal error\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (!SNVListCreateList(&record->instances, nullptr, nullptr, nullptr, SNVSameItem)) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SNVListCreateList. Fatal error\n");
        return SNV_ERR_NO_MEMORY;
    }
    SNVBindLanguageGuesser(&record->guesser, record->settings.libraryPath);
    return SNV_OK;
}

// The catalogue query every session starts with; the answers are counted,
// not kept.
int32_t catalogueQuery(SNVSessionRecord* record, bool languages) {
    return SNVGlobalQuery(&record->catalogue, &record->log, record->settings.dataPath, "speaker", "*", nullptr, 0,
                          false, languages, nullptr);
}

// The module data that keep the guesser and the catalogue get them before
// the catalogue is filled.
void attachModules(SNVSessionRecord* record) {
    const SNVSessionParts parts{&record->guesser, &record->catalogue, record->settings.disableVoiceImplicitLoading != 0,
                                record->settings.prerecordedPath};
    for (uint32_t m = 0; m < record->stageCount; ++m) {
        if (record->stages[m]->attachSession) record->stages[m]->attachSession(record->moduleData[m], &parts);
    }
}

SNVResult fillCatalogue(SNVSessionRecord* record, SNVLogContext* log) {
    if (!SNVCatalogueCreate(&record->catalogue)) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SNVListCreateList. Fatal error\n");
        return SNV_ERR_NO_MEMORY;
    }
    attachModules(record);
    const bool languagesFirst = record->settings.loadLdeFirst;
    const bool voices = !record->settings.disableGlobalQuery;
    int32_t found = 0;
    if (languagesFirst) found += catalogueQuery(record, true);
    if (voices) found += catalogueQuery(record, false);
    if (found == 0 && (languagesFirst || voices)) {
        SNVReport(SNV_LOG_ERROR, log, "Unable to find voices in this session\n");
        return SNV_ERR_NO_VOICES;
    }
    return SNV_OK;
}

SNVResult build(SNVSessionRecord* record, const char* source, SNVLogContext* log) {
    if (SNVResult r = readSettings(record, source, log)) return r;
    if (SNVResult r = openModules(record, log)) return r;
    if (SNVResult r = makeShared(record, log)) return r;
    return fillCatalogue(record, log);
}

// Voices preloaded past the cache hold engine records too.
void removePreloadedVoices(SNVSessionRecord* record) {
    while (record->preloadedCount > 0) {
        SNVRemovePreloadedVoice(record->preloaded[record->preloadedCount - 1].identifier, record);
    }
}

}  // namespace

SNVSessionRecord* SNVNewSessionRecord() {
    auto* record = new (std::nothrow) SNVSessionRecord{};
    if (!record) return nullptr;
    SNVLogInit(&record->log);
    record->log.lock = SNVCreateCriticalSection();
    if (!record->log.lock) {
        delete record;
        return nullptr;
    }
    return record;
}

const char* SNVSessionSource(const char* source) {
    if (source && source[0]) return source;
    const char* named = std::getenv("STTS_DEFAULTSESSION");
    return named && named[0] ? named : kDefaultSource;
}

SNVResult SNVIniGlob(SNVSessionRecord** out, const char* given, SNVLogContext* log) {
    *out = nullptr;
    const char* source = SNVSessionSource(given);
    if (SNVResult r = checkDataPath(source, log)) return r;
    SNVSessionRecord* record = SNVNewSessionRecord();
    if (!record) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory in SNVIniGlob\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (SNVResult r = build(record, source, log)) {
        SNVCloseGlob(record);
        return r;
    }
    *out = record;
    return SNV_OK;
}

SNVResult SNVCloseGlob(SNVSessionRecord* record) {
    if (!record) return SNV_OK;
    SNVListDestroyList(record->instances);
    record->instances = nullptr;
    SNVUnbindLanguageGuesser(&record->guesser);
    // The voices' engine records borrow descriptors of the catalogue and
    // use the module data: they go first.
    SNVVoiceCacheDestroy(&record->voices);
    removePreloadedVoices(record);
    SNVCatalogueDestroy(&record->catalogue);
    const SNVResult result = closeModules(record);
    SNVDeleteCriticalSection(record->log.lock);
    delete record;
    return result;
}
