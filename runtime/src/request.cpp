// Requests: codes handed to a consumer thread, queued (FIFO mode) or ORed
// into a flag word (flag mode), each add waking the consumer's event.
#include <atomic>
#include <cstdlib>
#include "sync_internal.h"

namespace {

// Producers set bits while the consumer clears them: every change of the
// flag word is one atomic operation, so no bit is lost.
std::atomic_ref<uint32_t> flagWord(SNVRequest* request) { return std::atomic_ref<uint32_t>(request->flags); }

}  // namespace

extern "C" {

SNV_API SNVRequest* SNVRequestCreate(uint8_t fifoMode) {
    auto* request = static_cast<SNVRequest*>(std::calloc(1, sizeof(SNVRequest)));
    if (!request) return nullptr;
    request->fifoMode = fifoMode ? 1 : 0;
    request->event = SNVCreateAutoEvent(0);
    if (request->fifoMode) request->fifo = SNVInitFifo(SNV_REQUEST_FIFO_CODES, sizeof(uint32_t));
    if (!request->event || (request->fifoMode && !request->fifo)) {
        SNVRequestDestroy(request);
        return nullptr;
    }
    return request;
}

SNV_API SNVResult SNVRequestDestroy(SNVRequest* request) {
    if (!request) return SNV_OK;
    SNVResult result = SNVDeleteEvent(request->event);
    SNVFreeFifo(request->fifo);
    std::free(request);
    return result;
}

SNV_API SNVResult SNVRequestAdd(SNVRequest* request, uint32_t code) {
    if (!request) return SNV_OK;
    if (request->fifoMode) {
        if (SNVPutFifo(&code, request->fifo, 1) != sizeof code) return SNV_ERR_REFUSED;
    } else {
        flagWord(request).fetch_or(code);
    }
    return SNVSetEvent(request->event);
}

SNV_API uint8_t SNVRequestGet(SNVRequest* request, uint32_t* code) {
    if (!request || !request->fifoMode || !code) return 0;
    return SNVGetFifo(code, request->fifo, 1) == sizeof *code;
}

SNV_API uint8_t SNVRequestTest(SNVRequest* request, uint32_t bits) {
    if (!request || request->fifoMode) return 0;
    return (flagWord(request).load() & bits) != 0;
}

SNV_API void SNVRequestClear(SNVRequest* request, uint32_t bits) {
    if (!request || request->fifoMode) return;
    flagWord(request).fetch_and(~bits);
}

SNV_API void SNVRequestReset(SNVRequest* request) {
    if (!request) return;
    flagWord(request).store(0);
    if (request->fifoMode) snv::fifoEmpty(request->fifo);
}

}  // extern "C"
