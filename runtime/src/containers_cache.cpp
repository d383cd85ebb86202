// The reference-counted object cache. The lock is held through the create and
// destroy callbacks; it is recursive, so a callback may use the cache again.
#include <cstring>
#include "snv/containers.h"
#include "snv/portable.h"
#include "sync_internal.h"

namespace {

// Shares objects by name through a linked list of entries, each holding a reference count. An
// acquire that finds a match adds a reference; a miss runs the create callback and pushes a new
// entry at the head. A release drops one reference, and the last one unlinks the entry, runs the
// destroy callback and frees the entry. SNVCacheInit has to come first: it sets the magic that
// acquire and release test before they touch the lock.
bool ready(const SNVCache* cache) { return cache && cache->magic == SNV_CACHE_MAGIC; }

char* copyText(const char* text) {
    size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(SNVMalloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// An acquire matches the second key only when both sides have one.
bool acquireMatches(const SNVCacheEntry* e, const char* name, const char* secondKey) {
    if (!same(e->name, name)) return false;
    return !secondKey || !e->secondKey || same(e->secondKey, secondKey);
}

// A release with a second key never matches an entry made without one.
bool releaseMatches(const SNVCacheEntry* e, const char* name, const char* secondKey) {
    if (!same(e->name, name)) return false;
    return !secondKey || (e->secondKey && same(e->secondKey, secondKey));
}

void freeEntry(SNVCacheEntry* e) {
    SNVFree(e->name);
    SNVFree(e->secondKey);
    SNVFree(e);
}

// The keys are copied, so the caller's strings need not outlive the call. The new entry starts
// with one reference, which belongs to the caller whose acquire made it.
SNVCacheEntry* makeEntry(void* object, const char* name, const char* secondKey, SNVCacheDestroyFn destroy) {
    auto* e = static_cast<SNVCacheEntry*>(SNVMalloc(sizeof(SNVCacheEntry)));
    if (!e) return nullptr;
    std::memset(e, 0, sizeof *e);
    e->name = copyText(name);
    e->secondKey = secondKey ? copyText(secondKey) : nullptr;
    if (!e->name || (secondKey && !e->secondKey)) {
        freeEntry(e);
        return nullptr;
    }
    e->object = object;
    e->destroy = destroy;
    e->references = 1;
    return e;
}

}  // namespace

extern "C" {

SNV_API SNVResult SNVCacheInit(SNVCache* cache, SNVCacheCreateFn create, SNVCacheDestroyFn destroy) {
    if (!cache) return SNV_OK;
    cache->create = create;
    cache->destroy = destroy;
    cache->head = nullptr;
    cache->count = 0;
    // The magic stays zero until the lock exists, so a cache whose lock could not be made is
    // refused by later calls.
    cache->magic = 0;
    cache->lock = SNVCreateCriticalSection();
    if (!cache->lock) return SNV_ERR_LOCK;
    cache->magic = SNV_CACHE_MAGIC;
    return SNV_OK;
}

SNV_API SNVResult SNVCacheAcquireEx(SNVCache* cache, void** object, const char* name, const char* secondKey,
                                    SNVCacheCreateFn create, SNVCacheDestroyFn destroy, void* user) {
    if (!ready(cache) || !object || !name) return SNV_ERR_ARGUMENT;
    snv::Hold hold(cache->lock);
    for (SNVCacheEntry* e = cache->head; e; e = e->next) {
        // An entry ("a", "x") answers ("a", null) and ("a", "x"), but ("a", "y") misses and gets
        // an entry of its own under the same name.
        if (acquireMatches(e, name, secondKey)) {
            *object = e->object;
            ++e->references;
            return SNV_OK;
        }
    }
    // The caller's create callback wins over the cache's own. With neither, the pointer already in
    // *object is what gets cached.
    SNVCacheCreateFn make = create ? create : cache->create;
    SNVResult result = make ? make(object, name, user) : SNV_OK;
    ++cache->count;
    if (result != SNV_OK) return result;
    SNVCacheEntry* e = makeEntry(*object, name, secondKey, destroy);
    // The object exists but no entry will ever release it, so it is destroyed here.
    if (!e) {
        SNVCacheDestroyFn undo = destroy ? destroy : cache->destroy;
        if (undo) undo(*object, user);
        return SNV_ERR_NO_MEMORY;
    }
    // The head is read after the create callback has run, so entries pushed by a nested acquire
    // stay linked.
    e->next = cache->head;
    cache->head = e;
    return SNV_OK;
}

SNV_API SNVResult SNVCacheAcquire(SNVCache* cache, void** object, const char* name, void* user) {
    return SNVCacheAcquireEx(cache, object, name, nullptr, nullptr, nullptr, user);
}

SNV_API void SNVCacheReleaseEx(SNVCache* cache, const char* name, const char* secondKey, void* user) {
    if (!ready(cache) || !name) return;
    snv::Hold hold(cache->lock);
    SNVCacheEntry** link = &cache->head;
    while (*link && !releaseMatches(*link, name, secondKey)) link = &(*link)->next;
    SNVCacheEntry* e = *link;
    if (!e || --e->references > 0) return;
    // Unlinked before the destroy callback runs, which may use the cache.
    *link = e->next;
    // A destroy callback given at acquire time stays with its entry and takes precedence over the
    // cache's default.
    SNVCacheDestroyFn destroy = e->destroy ? e->destroy : cache->destroy;
    if (destroy) destroy(e->object, user);
    --cache->count;
    freeEntry(e);
}

SNV_API void SNVCacheRelease(SNVCache* cache, const char* name, void* user) {
    SNVCacheReleaseEx(cache, name, nullptr, user);
}

SNV_API void SNVCacheDestroy(SNVCache* cache) {
    if (!cache) return;
    if (ready(cache)) {
        // Objects still referenced belong to their owners; only the entries
        // themselves are ours to free.
        for (SNVCacheEntry* e = cache->head; e;) {
            SNVCacheEntry* next = e->next;
            freeEntry(e);
            e = next;
        }
        // The lock itself goes away here, so no other thread may still be using the cache.
        cache->lock = SNVDeleteCriticalSection(cache->lock);
        cache->magic = 0;
    }
    cache->head = nullptr;
}

}  // extern "C"
