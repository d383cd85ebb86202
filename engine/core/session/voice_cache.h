// The session's voice cache: one shared preloaded voice per voice key, kept
// while any voice handle of the session uses the key. A voice key is
// "<speaker>\033<rate in kHz as two digits><coding>", optionally preceded by
// the directory of the voice's descriptor.
#pragma once
#include <cstdint>
#include <string>
#include "snv/containers.h"

struct SNVSessionRecord;

// What the cache keeps for a key: the preloaded voice's identifier (the key
// without its directory) and the session whose table holds it.
struct SNVVoiceCacheItem {
    char* identifier;
    SNVSessionRecord* session;
    uint8_t loaded;  // the preloaded voice exists and is the item's to remove
};

// The voice name, rate and coding of an identifier, cut at ESC: when the two
// characters after it are digits they are the rate in kHz (times 1000) and
// the coding follows them, otherwise the rate is 0 and the coding follows
// ESC at once. Without ESC the whole identifier is the voice name.
void SNVSplitVoiceKey(const char* identifier, std::string* voice, uint32_t* rate, std::string* coding);

// The cache's create callback (user: the engine record that asks). A key of
// 3 characters or fewer makes no item (null, 0). Otherwise the voice is
// preloaded into the engine record's session under its identifier, with the
// record's instance callback, so that the voice reports its errors to that
// instance; the preloading's failure is returned.
SNVResult SNVCreateCachedVoice(void** item, const char* key, void* engine);
// The cache's destroy callback: removes the preloaded voice of a loaded item,
// then frees the item. Null does nothing.
void SNVFreeCachedVoice(void* item, void* engine);

// Sets the cache up with the two callbacks; false when it cannot be.
bool SNVVoiceCacheInit(SNVCache* cache);
// Frees every voice the cache still holds, however many users it had, then
// the cache. Accepts a cache never set up.
void SNVVoiceCacheDestroy(SNVCache* cache);
