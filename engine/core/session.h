// The session record: the installation's settings and what all instances of
// a session share.
#pragma once
#include <cstdint>
#include "core/descriptors.h"
#include "core/guesser.h"
#include "core/settings.h"
#include "core/stage.h"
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
    char* directory;              // or null
    char* descriptorTemplate;     // or null
};

struct SNVSessionRecord {
    void* moduleData[SNV_MODULE_COUNT];  // each stage's session-wide data
    int32_t preloadedCount;              // under the session lock
    SNVPreloadedVoice preloaded[SNV_PRELOADED_VOICES];
    SNVLogContext log;  // its lock is the session lock
    SNVSessionSettings settings;
    SNVSessionCatalogue catalogue;
    SNVLanguageGuesser guesser;
};

struct SNVSessionHandle {
    uint32_t magic;
    SNVSessionRecord* record;
};
