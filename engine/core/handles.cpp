// Making and freeing session records.
#include "core/handles.h"
#include <new>

// Pairs a session record with the handle that wraps it. Creation hands out a complete pair, log
// lock included, or frees what it made and returns null; destruction takes the pair apart again.
SNVSessionHandle* SNVCreateSessionHandle() {
    auto* record = new (std::nothrow) SNVSessionRecord{};
    auto* session = new (std::nothrow) SNVSessionHandle{};
    if (record) {
        SNVLogInit(&record->log);
        record->log.lock = SNVCreateCriticalSection();
    }
    if (!record || !session || !record->log.lock) {
        if (record) SNVDeleteCriticalSection(record->log.lock);
        delete record;
        delete session;
        return nullptr;
    }
    session->record = record;
    session->magic = SNV_SESSION_MAGIC;
    return session;
}

void SNVDestroySessionHandle(SNVSessionHandle* session) {
    if (!session) return;
    // Cleared before anything is freed, so the magic stops vouching for the handle first.
    session->magic = 0;
    if (session->record) SNVDeleteCriticalSection(session->record->log.lock);
    delete session->record;
    delete session;
}
