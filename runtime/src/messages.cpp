// The message queue: a ring of fixed-size message slots. Every operation
// takes the queue's lock, so the API threads that put change messages and
// the thread that takes them need no lock of their own.
#include <cstdlib>
#include <cstring>
#include "sync_internal.h"

static_assert(sizeof(SNVMessage) == 1036, "a message slot is 1036 bytes");

extern "C" {

SNV_API SNVCodaMessaggi* SNVInitCodaMessaggi(uint32_t slotCount) {
    if (slotCount == 0) return nullptr;
    auto* queue = static_cast<SNVCodaMessaggi*>(std::calloc(1, sizeof(SNVCodaMessaggi)));
    if (!queue) return nullptr;
    queue->slots = static_cast<SNVMessage*>(std::calloc(slotCount, sizeof(SNVMessage)));
    queue->lock = SNVCreateCriticalSection();
    if (!queue->slots || !queue->lock) {
        SNVFreeCodaMessaggi(queue);
        return nullptr;
    }
    queue->slotCount = slotCount;
    return queue;
}

SNV_API void SNVResetCodaMessaggi(SNVCodaMessaggi* queue) {
    if (!queue) return;
    snv::Hold hold(queue->lock);
    queue->readIndex = queue->writeIndex = queue->count = 0;
}

SNV_API void SNVFreeCodaMessaggi(SNVCodaMessaggi* queue) {
    if (!queue) return;
    SNVDeleteCriticalSection(queue->lock);
    std::free(queue->slots);
    std::free(queue);
}

SNV_API uint8_t SNVPutCodaMessaggi(SNVCodaMessaggi* queue, const SNVMessage* message) {
    if (!queue || !message) return 0;
    snv::Hold hold(queue->lock);
    if (queue->count == queue->slotCount) return 0;
    std::memcpy(&queue->slots[queue->writeIndex], message, sizeof(SNVMessage));
    queue->writeIndex = (queue->writeIndex + 1) % queue->slotCount;
    ++queue->count;
    return 1;
}

SNV_API SNVMessage* SNVGetCodaMessaggi(SNVCodaMessaggi* queue, SNVMessage* message) {
    if (!queue || !message) return nullptr;
    snv::Hold hold(queue->lock);
    if (queue->count == 0) return nullptr;
    std::memcpy(message, &queue->slots[queue->readIndex], sizeof(SNVMessage));
    queue->readIndex = (queue->readIndex + 1) % queue->slotCount;
    --queue->count;
    return message;
}

}  // extern "C"
