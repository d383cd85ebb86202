/* The objects through which the engine's threads meet: critical sections,
 * events, FIFOs, requests, the message queue, and a clock value. The library
 * starts no thread of its own. */
#ifndef SNV_SYNC_H
#define SNV_SYNC_H

#include "snv/snvdefs.h"

SNV_BEGIN_DECLS

/* ---- critical sections (recursive; every operation accepts NULL) ---------- */
typedef struct SNVCriticalSection SNVCriticalSection;
SNV_API SNVCriticalSection* SNVCreateCriticalSection(void);                     /* NULL when out of memory */
SNV_API SNVCriticalSection* SNVDeleteCriticalSection(SNVCriticalSection* lock); /* returns NULL */
SNV_API SNVResult SNVEnterCriticalSection(SNVCriticalSection* lock);
SNV_API SNVResult SNVLeaveCriticalSection(SNVCriticalSection* lock);

/* ---- events --------------------------------------------------------------- */
typedef struct SNVEventRec* SNVEvent;

#define SNV_INFINITE       (-1)
#define SNV_WAIT_FAILED    0
#define SNV_WAIT_SIGNALLED 1
#define SNV_WAIT_TIMEOUT   2

SNV_API SNVEvent SNVCreateEvent(int initialState, int manualReset);
SNV_API SNVEvent SNVCreateAutoEvent(int initialState);
SNV_API SNVResult SNVDeleteEvent(SNVEvent event); /* SNV_ERR_REFUSED for NULL */
SNV_API SNVResult SNVSetEvent(SNVEvent event);    /* SNV_ERR_REFUSED for NULL */
SNV_API SNVResult SNVResetEvent(SNVEvent event);  /* SNV_ERR_REFUSED for NULL */
/* SNV_WAIT_SIGNALLED (at once for NULL), SNV_WAIT_TIMEOUT or SNV_WAIT_FAILED;
 * a negative time-out waits without limit. */
SNV_API int SNVWaitEvent(SNVEvent event, int32_t timeoutMs);

/* ---- FIFOs: locked rings of fixed-size elements ------------------------------ */
typedef struct SNVFifo {
    uint8_t* buffer;
    size_t capacity; /* bytes: element count times element size */
    size_t elementSize;
    size_t writeIndex;
    size_t readIndex;
    size_t stored; /* bytes held */
    SNVCriticalSection* lock;
} SNVFifo;

SNV_API SNVFifo* SNVInitFifo(size_t elementCount, size_t elementSize);
SNV_API void SNVFreeFifo(SNVFifo* fifo);
/* Copy min(free bytes, count x element size) bytes in (out), oldest first;
 * return the bytes copied (0 for a null FIFO). */
SNV_API size_t SNVPutFifo(const void* data, SNVFifo* fifo, size_t elementCount);
SNV_API size_t SNVGetFifo(void* buffer, SNVFifo* fifo, size_t elementCount);

/* ---- requests --------------------------------------------------------------- */
/* A queue of codes (FIFO mode) or a word of flag bits (flag mode), tied to an
 * automatic-reset event that wakes the consumer. Several adds before a wait
 * give one wake-up, so the consumer takes every code (or tests every bit) it
 * serves after each wake-up. The engine waits on the event field itself.
 * The flag word is shared between threads: read and change it only through
 * SNVRequestTest, SNVRequestAdd, SNVRequestClear and SNVRequestReset. */
#define SNV_REQUEST_FIFO_CODES 100

typedef struct SNVRequest {
    uint32_t flags;
    SNVEvent event;
    SNVFifo* fifo;    /* SNV_REQUEST_FIFO_CODES codes of 32 bits; NULL in flag mode */
    uint8_t fifoMode; /* 1 FIFO mode, 0 flag mode */
} SNVRequest;

SNV_API SNVRequest* SNVRequestCreate(uint8_t fifoMode);
SNV_API SNVResult SNVRequestDestroy(SNVRequest* request);
/* FIFO mode: queues the code (SNV_ERR_REFUSED without signalling when full);
 * flag mode: ORs it into the flag word. Then sets the event. 0 for NULL. */
SNV_API SNVResult SNVRequestAdd(SNVRequest* request, uint32_t code);
/* FIFO mode: takes the oldest code and returns 1; 0 when none is queued. */
SNV_API uint8_t SNVRequestGet(SNVRequest* request, uint32_t* code);
/* Flag mode: 1 when any of the bits is set. */
SNV_API uint8_t SNVRequestTest(SNVRequest* request, uint32_t bits);
SNV_API void SNVRequestClear(SNVRequest* request, uint32_t bits);
/* Clears the flag word and empties the FIFO. */
SNV_API void SNVRequestReset(SNVRequest* request);

/* ---- message queue ---------------------------------------------------------- */
#define SNV_MESSAGE_PAYLOAD 1024

typedef struct SNVMessage {
    uint32_t type;
    uint32_t value;
    uint32_t value2;
    uint8_t payload[SNV_MESSAGE_PAYLOAD];
} SNVMessage;

/* A ring of N message slots. Every operation takes the queue's own lock, so
 * threads may share a queue; the fields are for reading under that lock. */
typedef struct SNVCodaMessaggi {
    SNVMessage* slots;
    uint32_t slotCount; /* N */
    uint32_t readIndex;
    uint32_t writeIndex;
    uint32_t count; /* messages held */
    SNVCriticalSection* lock;
} SNVCodaMessaggi;

SNV_API SNVCodaMessaggi* SNVInitCodaMessaggi(uint32_t slotCount);
SNV_API void SNVResetCodaMessaggi(SNVCodaMessaggi* queue);
SNV_API void SNVFreeCodaMessaggi(SNVCodaMessaggi* queue);
/* Copies the message into the slot at the write index; 0 (refused) when the
 * queue holds N messages or is NULL, else 1. */
SNV_API uint8_t SNVPutCodaMessaggi(SNVCodaMessaggi* queue, const SNVMessage* message);
/* Copies out the oldest message and returns the caller's message; NULL when
 * the queue is NULL or empty. */
SNV_API SNVMessage* SNVGetCodaMessaggi(SNVCodaMessaggi* queue, SNVMessage* message);

/* ---- time ------------------------------------------------------------------- */
typedef struct SNVTime {
    uint32_t seconds;      /* since 1 January 1970 */
    uint32_t milliseconds; /* 0 to 999 */
} SNVTime;

/* The system clock now; 1, or 0 for NULL. */
SNV_API int SNVTimeNow(SNVTime* now);
/* (a - b) in milliseconds, as an unsigned 32-bit count. */
SNV_API uint32_t SNVTimeDiffMs(SNVTime a, SNVTime b);
SNV_API void SNVTimeAddMs(SNVTime a, uint32_t milliseconds, SNVTime* result);

SNV_END_DECLS

#ifdef __cplusplus
namespace snv {
/* Holds a critical section for a scope: the only way C++ code enters one, so
 * that no path can leave it held. A null section holds nothing. */
class Hold {
public:
    explicit Hold(SNVCriticalSection* lock) : lock_(lock) { SNVEnterCriticalSection(lock_); }
    ~Hold() { SNVLeaveCriticalSection(lock_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    SNVCriticalSection* lock_;
};
}  // namespace snv
#endif

#endif /* SNV_SYNC_H */
