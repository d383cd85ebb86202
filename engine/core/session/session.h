// The session record: the installation's settings and what all instances of
// a session share.
#pragma once
#include <cstdint>
#include "core/config/settings.h"
#include "core/descriptors/descriptors.h"
#include "core/session/guesser.h"
#include "core/stage/stage.h"
#include "snv/containers.h"
#include "snv/log.h"

struct SNVInstanceRecord;

constexpr int SNV_PRELOADED_VOICES = 100;

// A voice the session's instances share, held open in a quiet engine record.
// The texts are owned by the entry.
struct SNVPreloadedVoice {
    char* identifier;
    char* voice;
    uint16_t sampleRate;
    char* coding;
    SNVInstanceRecord* record;
    char* directory;           // or null
    char* descriptorTemplate;  // or null
};

struct SNVSessionRecord {
    void* moduleData[SNV_MODULE_COUNT];                  // each stage's session-wide data
    const SNVStageOperations* stages[SNV_MODULE_COUNT];  // the stages that made it
    uint8_t stageCount;                                  // module data made, TOP first; closing undoes exactly those
    int32_t preloadedCount;                              // under the session lock
    SNVPreloadedVoice preloaded[SNV_PRELOADED_VOICES];
    SNVLogContext log;  // its lock is the session lock
    SNVSessionSettings settings;
    SNVCache voices;     // SNVVoiceCacheItem by voice key
    SNVList* instances;  // SNVInstanceHandle*, found by address (SNVSameItem)
    SNVSessionCatalogue catalogue;
    SNVLanguageGuesser guesser;
};

struct SNVSessionHandle {
    uint32_t magic;
    SNVSessionRecord* record;
};

// A record with its log context and session lock and nothing else; null
// when out of memory.
SNVSessionRecord* SNVNewSessionRecord();

// The source a session reads: the name given, else the environment variable
// STTS_DEFAULTSESSION, else the registry section "[default.session]".
const char* SNVSessionSource(const char* source);

// Makes a session record from a source: its settings (DataPath required),
// the session-wide data of the six modules TOP to ACU, the voice cache, the
// instance list, the language guesser and the catalogue of DataPath, which
// must hold a voice or language unless both catalogue queries are switched
// off. A failure is reported into log (the caller's: the record's own log
// writes where its settings say, by default nowhere), everything made is
// released again and *record is null.
SNVResult SNVIniGlob(SNVSessionRecord** record, const char* source, SNVLogContext* log);
// Releases what SNVIniGlob made, any part of it, and frees the record: the
// instance list (its instances are deleted before), the guesser, the cached
// and preloaded voices, the catalogue, the module data ACU to TOP and the
// session lock. The first failure of a module's close, else 0. Null: 0.
SNVResult SNVCloseGlob(SNVSessionRecord* record);

// A session handle around a new record (the global session's when global:
// it traces its creation as such). *session is null on failure.
SNVResult SNVNewSession(SNVSessionHandle** session, const char* source, bool global);
// Deletes a valid session: its handle is refused from the start, its
// instances are deleted (a failure does not stop the others), then the
// record and the handle are freed; the first failure is returned. An
// instance that refuses its deletion stays whole (asked from inside its own
// event callback); the session then stays too, valid again, with that
// instance in its list, and *kept is set.
SNVResult SNVDeleteSession(SNVSessionHandle* session, bool global, bool* kept = nullptr);
