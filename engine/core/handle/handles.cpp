// Bare session handles: a record with its log and lock, nothing read.
#include "core/handle/handles.h"
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

struct LiveHandles {
    std::mutex lock;
    std::unordered_set<const void*> handles;
};

LiveHandles& liveHandles() {
    static LiveHandles* live = new LiveHandles;  // never freed: handles may die after static destruction
    return *live;
}

}  // namespace

void SNVHandleBorn(const void* handle) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    live.handles.insert(handle);
}

void SNVHandleGone(const void* handle) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    live.handles.erase(handle);
}

bool SNVHandleLive(const void* handle) {
    LiveHandles& live = liveHandles();
    std::lock_guard hold(live.lock);
    return live.handles.count(handle) != 0;
}

SNVSessionHandle* SNVCreateSessionHandle() {
    SNVSessionRecord* record = SNVNewSessionRecord();
    auto* session = record ? new (std::nothrow) SNVSessionHandle{} : nullptr;
    if (!session) {
        SNVCloseGlob(record);
        return nullptr;
    }
    session->record = record;
    session->magic = SNV_SESSION_MAGIC;
    SNVHandleBorn(session);
    return session;
}

void SNVDestroySessionHandle(SNVSessionHandle* session) {
    if (!session) return;
    session->magic = 0;
    SNVHandleGone(session);
    SNVCloseGlob(session->record);
    delete session;
}
