// The session's voice cache and its callbacks.
#include "core/session/voice_cache.h"
#include <cstring>
#include <new>
#include "core/descriptors/voice_file_name.h"
#include "core/record/instance.h"
#include "core/session/preloaded_voices.h"
#include "core/session/session.h"
#include "snv/portable.h"

namespace {

// A key needs a name, ESC and at least a coding to name a voice.
constexpr size_t kShortestKey = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the identifier begins: after the last backslash, else the last slash.
size_t identifierStart(const char* key) {
    const char* cut = std::strrchr(key, '\\');
    if (!cut) cut = std::strrchr(key, '/');
    return cut ? static_cast<size_t>(cut - key) + 1 : 0;
}

void freeItem(SNVVoiceCacheItem* item) {
    if (!item) return;
    SNVFree(item->identifier);
    SNVFree(item);
}

// An item for the identifier, not loaded yet; null when out of memory.
SNVVoiceCacheItem* newItem(const char* identifier, SNVSessionRecord* session) {
    auto* item = static_cast<SNVVoiceCacheItem*>(SNVMalloc(sizeof(SNVVoiceCacheItem)));
    const size_t size = std::strlen(identifier) + 1;
    auto* copy = static_cast<char*>(SNVMalloc(size));
    if (!item || !copy) {
        SNVFree(item);
        SNVFree(copy);
        return nullptr;
    }
    std::memcpy(copy, identifier, size);
    *item = SNVVoiceCacheItem{copy, session, 0};
    return item;
}

SNVResult preload(SNVInstanceRecord* record, const char* key, SNVVoiceCacheItem** out) {
    const size_t start = identifierStart(key);
    const std::string directory(key, start);
    const char* identifier = key + start;
    std::string voice, coding;
    uint32_t rate = 0;
    SNVSplitVoiceKey(identifier, &voice, &rate, &coding);
    SNVVoiceCacheItem* item = newItem(identifier, record->session);
    if (!item) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory\n");
        return SNV_ERR_NO_MEMORY;
    }
    const SNVResult r =
        SNVPreloadVoices(identifier, record->session, voice.c_str(), rate, coding.c_str(),
                         start ? directory.c_str() : nullptr, nullptr, record->callback, record->callbackUser);
    if (r) {
        freeItem(item);
        return r;
    }
    item->loaded = 1;
    *out = item;
    return SNV_OK;
}

}  // namespace

void SNVSplitVoiceKey(const char* identifier, std::string* voice, uint32_t* rate, std::string* coding) {
    const std::string text = identifier ? identifier : "";
    const size_t escape = text.find('\033');
    *voice = text.substr(0, escape);
    *rate = 0;
    coding->clear();
    if (escape == std::string::npos) return;
    std::string rest = text.substr(escape + 1);
    // The digits are those of the file-name templates, so an 11025 Hz voice
    // is keyed "11" and must be opened at 11025 Hz again, not at 11000.
    if (rest.size() >= 2 && isDigit(rest[0]) && isDigit(rest[1])) {
        *rate = SNVKilohertzRate(rest.substr(0, 2));
        rest.erase(0, 2);
    }
    *coding = rest;
}

SNVResult SNVCreateCachedVoice(void** item, const char* key, void* engine) {
    *item = nullptr;
    auto* record = static_cast<SNVInstanceRecord*>(engine);
    if (!key || std::strlen(key) < kShortestKey) return SNV_OK;
    if (!record) return SNV_ERR_ARGUMENT;
    try {
        return preload(record, key, reinterpret_cast<SNVVoiceCacheItem**>(item));
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory\n");
        return SNV_ERR_NO_MEMORY;
    }
}

void SNVFreeCachedVoice(void* object, void*) {
    auto* item = static_cast<SNVVoiceCacheItem*>(object);
    if (!item) return;
    if (item->loaded) SNVRemovePreloadedVoice(item->identifier, item->session);
    freeItem(item);
}

bool SNVVoiceCacheInit(SNVCache* cache) {
    return SNVCacheInit(cache, SNVCreateCachedVoice, SNVFreeCachedVoice) == SNV_OK;
}

void SNVVoiceCacheDestroy(SNVCache* cache) {
    // Every release of the head's last user frees its voice and unlinks it.
    if (cache->magic == SNV_CACHE_MAGIC) {
        while (cache->head) SNVCacheReleaseEx(cache, cache->head->name, cache->head->secondKey, nullptr);
    }
    SNVCacheDestroy(cache);
}
