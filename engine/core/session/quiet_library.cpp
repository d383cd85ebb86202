// Silent binding of optional libraries.
#include "core/session/quiet_library.h"
#include "snv/sync.h"

SNVResult SNVLoadLibrarySilently(SNVLibrary* library, SNVLogContext* log, const char* name, const char* directory,
                                 void* user) {
    if (!log) return SNVLoadLibrary(library, nullptr, name, directory, name, user);
    // Only the serialising bit stays: no level reaches a target, the last
    // error or the callback. The log may be shared with other threads, which
    // read the mask under its lock; the lock is recursive, so the load's own
    // reports pass.
    snv::Hold hold(log->lock);
    const uint32_t mask = log->levelMask;
    log->levelMask = mask & SNV_LOG_SERIALISE;
    SNVResult r = SNVLoadLibrary(library, log, name, directory, name, user);
    log->levelMask = mask;
    return r;
}
