// Bare session handles: a record with its log and lock, nothing read.
#include "core/handle/handles.h"
#include <new>

SNVSessionHandle* SNVCreateSessionHandle() {
    SNVSessionRecord* record = SNVNewSessionRecord();
    auto* session = record ? new (std::nothrow) SNVSessionHandle{} : nullptr;
    if (!session) {
        SNVCloseGlob(record);
        return nullptr;
    }
    session->record = record;
    session->magic = SNV_SESSION_MAGIC;
    return session;
}

void SNVDestroySessionHandle(SNVSessionHandle* session) {
    if (!session) return;
    session->magic = 0;
    SNVCloseGlob(session->record);
    delete session;
}
