// Critical sections and events over the platform layer. Nothing here lets an
// exception out: a failed allocation is a null result.
#include <new>
#include "plat/thread.h"
#include "snv/sync.h"

// Wraps a platform recursive lock and a platform event in heap objects that callers hold by
// pointer, from a create call to the matching delete. Null handles are tolerated throughout:
// entering or leaving a null lock succeeds without locking, while the event calls other than the
// wait refuse null.
struct SNVCriticalSection {
    plat::RecursiveLock lock;
};

struct SNVEventRec {
    SNVEventRec(bool manualReset, bool initialState) : event(manualReset, initialState) {}
    plat::Event event;
};

extern "C" {

SNV_API SNVCriticalSection* SNVCreateCriticalSection(void) {
    try {
        return new SNVCriticalSection;
    } catch (...) {
        return nullptr;
    }
}

// The null result lets a caller delete the lock and clear its pointer in one assignment.
SNV_API SNVCriticalSection* SNVDeleteCriticalSection(SNVCriticalSection* lock) {
    delete lock;
    return nullptr;
}

SNV_API SNVResult SNVEnterCriticalSection(SNVCriticalSection* lock) {
    if (lock) lock->lock.enter();
    return SNV_OK;
}

SNV_API SNVResult SNVLeaveCriticalSection(SNVCriticalSection* lock) {
    if (lock) lock->lock.leave();
    return SNV_OK;
}

SNV_API SNVEvent SNVCreateEvent(int initialState, int manualReset) {
    try {
        // The constructor takes its two flags in the opposite order to this function.
        return new SNVEventRec(manualReset != 0, initialState != 0);
    } catch (...) {
        return nullptr;
    }
}

SNV_API SNVEvent SNVCreateAutoEvent(int initialState) { return SNVCreateEvent(initialState, 0); }

SNV_API SNVResult SNVDeleteEvent(SNVEvent event) {
    if (!event) return SNV_ERR_REFUSED;
    delete event;
    return SNV_OK;
}

SNV_API SNVResult SNVSetEvent(SNVEvent event) {
    if (!event) return SNV_ERR_REFUSED;
    event->event.set();
    return SNV_OK;
}

SNV_API SNVResult SNVResetEvent(SNVEvent event) {
    if (!event) return SNV_ERR_REFUSED;
    event->event.reset();
    return SNV_OK;
}

SNV_API int SNVWaitEvent(SNVEvent event, int32_t timeoutMs) {
    // A null event counts as signalled, so the caller goes on instead of blocking.
    if (!event) return SNV_WAIT_SIGNALLED;
    // Any negative timeout means waiting without limit.
    switch (event->event.wait(timeoutMs < 0 ? plat::kInfinite : timeoutMs)) {
        case plat::WaitResult::Signalled: return SNV_WAIT_SIGNALLED;
        case plat::WaitResult::TimedOut: return SNV_WAIT_TIMEOUT;
        default: return SNV_WAIT_FAILED;
    }
}

}  // extern "C"
