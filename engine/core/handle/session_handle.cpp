// Making and deleting session handles, the deletion of a session's
// instances with it.
#include <atomic>
#include <new>
#include <vector>
#include "core/handle/handles.h"
#include "core/handle/instance_handle.h"

namespace {

// A copy of the instance list, taken at once: every deletion takes its
// instance out of the list. False when out of memory.
bool instancesOf(SNVList* list, std::vector<SNVInstanceHandle*>* instances) {
    if (!list) return true;
    snv::Hold hold(list->lock);
    bool copied = true;
    try {
        void* item = nullptr;
        for (uint8_t more = SNVListFirst(list, &item, nullptr); more; more = SNVListNext(list, &item)) {
            instances->push_back(static_cast<SNVInstanceHandle*>(item));
        }
    } catch (const std::bad_alloc&) {
        copied = false;
    }
    return copied;
}

// Waits for another thread's deletion of an instance to end, unless that
// deletion waits for this very thread: an event callback of the instance
// (on its synthesis thread or its Notifier), or a window procedure that the
// deleting thread serves itself. The session is kept then.
SNVResult awaitDeletion(SNVSessionRecord* record, SNVInstanceHandle* instance, ttsHandleType handle) {
    if (!SNVDispatchingEvents(instance) && SNVAwaitHandleGone(handle)) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &record->log,
              "ttsDeleteSession: an instance of the session is being deleted, and its deletion waits for this "
              "thread: the session is kept\n");
    return TTS_E_WRONG_THREAD;
}

// Deletes one instance of the session from any thread. The instance is
// held (by its handle, never by reading it) before it is touched: another
// thread may be deleting it, and is then waited for.
SNVResult deleteInstance(SNVSessionRecord* record, SNVInstanceHandle* instance) {
    const ttsHandleType handle = SNVToHandle(instance);
    if (!handle) return SNV_OK;
    if (SNVHoldHandle(handle) != instance) return awaitDeletion(record, instance, handle);
    // Another thread may be reading it in a call (SNVCheckThread).
    std::atomic_ref<uint8_t>(instance->engine->params.ignoreThreadBoundaryCrossing).store(1);
    const SNVResult r = SNVDeleteInstanceHandle(instance);
    if (!SNVHandleRecord(handle)) {
        SNVListRemove(record->instances, instance);
        return r;
    }
    // Refused, and whole; or another thread's deletion of it began first.
    SNVReleaseRecord(instance);
    if (r != TTS_E_INVALID_HANDLE) return r;
    return awaitDeletion(record, instance, handle);
}

// Deletes every instance of the session; one that fails does not keep the
// others. Calls that other threads make on an instance end first, a text
// being read is stopped. Only a refused deletion leaves its instance whole,
// and in the list.
SNVResult deleteInstances(SNVSessionRecord* record) {
    std::vector<SNVInstanceHandle*> instances;
    if (!instancesOf(record->instances, &instances)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory in ttsDeleteSession\n");
        return SNV_ERR_NO_MEMORY;
    }
    SNVResult first = SNV_OK;
    for (SNVInstanceHandle* instance : instances) {
        const SNVResult r = deleteInstance(record, instance);
        if (!first) first = r;
    }
    return first;
}

}  // namespace

SNVResult SNVNewSession(SNVSessionHandle** out, const char* source, bool global) {
    *out = nullptr;
    SNVLogContext local{};
    SNVLogInit(&local);
    auto* session = new (std::nothrow) SNVSessionHandle{};
    if (!session) {
        SNVReport(SNV_LOG_ERROR, &local, "Out of memory in ttsNewSession\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (SNVResult r = SNVIniGlob(&session->record, source, &local)) {
        delete session;
        return r;
    }
    session->magic = SNV_SESSION_MAGIC;
    SNVHandleBorn(session);
    SNVReport(SNV_LOG_TRACE, &session->record->log,
              global ? "* SYSTEM: Creating Global Session\n" : "* API CALL: ttsNewSession\n");
    *out = session;
    return SNV_OK;
}

SNVResult SNVDeleteSession(SNVSessionHandle* session, bool global, bool* kept) {
    SNVSessionRecord* record = session->record;
    if (global) SNVReport(SNV_LOG_TRACE, &record->log, "* SYSTEM: Destroying global session\n");
    if (!SNVRetireRecord(session)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "ttsDeleteSession: the session is being deleted by another thread\n");
        return TTS_E_INVALID_HANDLE;
    }
    session->magic = 0;
    const SNVResult deleted = deleteInstances(record);
    const bool stays = !SNVListIsEmpty(record->instances);
    if (kept) *kept = stays;
    if (stays) {
        session->magic = SNV_SESSION_MAGIC;
        SNVReviveRecord(session);
        return deleted;
    }
    const SNVResult closed = SNVCloseGlob(record);
    SNVHandleGone(session);
    delete session;
    return deleted ? deleted : closed;
}
