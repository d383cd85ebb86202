/* The message log: every component reports errors and traces through
 * SNVReport into a log context its caller owns (a null context silences a
 * report). */
#ifndef SNV_LOG_H
#define SNV_LOG_H

#include "snv/snvdefs.h"
#include "snv/sync.h"

SNV_BEGIN_DECLS

/* Report levels, each a single bit tested against the level mask. */
#define SNV_LOG_ERROR     1u
#define SNV_LOG_TRACE     2u
#define SNV_LOG_EXTERNAL  4u
#define SNV_LOG_RESERVED  8u
/* Mask bit: serialise output through the context's lock. */
#define SNV_LOG_SERIALISE 0x80000000u

/* Event codes the callback receives: the engine's error and trace events. */
#define SNV_LOG_EVENT_ERROR 6u
#define SNV_LOG_EVENT_TRACE 13u

#define SNV_LOG_TARGET_SIZE     256
#define SNV_LOG_LAST_ERROR_SIZE 1024
/* The longest message body; longer messages are cut. */
#define SNV_LOG_BODY_MAX        511

#define SNV_LOG_BOX_CAPTION "SonaviraTTS Multimedia (STTS v.6.5 Build 20050421)"

/* Receives (event code, message body without prefix, user value). */
typedef void (*SNVLogCallback)(uint32_t event, const char* message, void* user);

typedef struct SNVLogContext {
    SNVLogCallback callback;
    void* user;
    /* "stderr", "stdout", "MessageBox", a file name ("nul:" in any case: the
     * null device), or empty for nowhere. Levels 1, 4 and 8 go to target,
     * level 2 to traceTarget. */
    char target[SNV_LOG_TARGET_SIZE];
    char traceTarget[SNV_LOG_TARGET_SIZE];
    uint32_t levelMask;
    int32_t instance;
    uint32_t processId;
    char lastError[SNV_LOG_LAST_ERROR_SIZE]; /* latest level-1 message */
    SNVCriticalSection* lock;                /* the owner's, or NULL */
} SNVLogContext;

/* Mask 0x80000001, target "stderr", instance 0, this process, no callback
 * and no lock; then SNVLogCheckTarget. User value and trace target stay. */
SNV_API void SNVLogInit(SNVLogContext* ctx);
/* Turns a console target ("stderr"/"stdout" in any case; the trace target
 * when the trace bit is set, else the target) into "MessageBox" when the
 * process has no console. */
SNV_API void SNVLogCheckTarget(SNVLogContext* ctx);
/* Formats (printf conversions; floating point is not meant for the log) into
 * a body of at most 511 characters and sends it where ctx and level say.
 * Returns the body length, or 0 when nothing went to a target. */
SNV_API int32_t SNVReport(uint32_t level, SNVLogContext* ctx, const char* format, ...) SNV_PRINTF_FORMAT(3, 4);
/* "dd/mm/yyyy - hh:mm:ss" of the local time into buffer (32 bytes). */
#define SNV_TIME_STAMP_SIZE 32
SNV_API char* SNVTimeStamp(char* buffer);
SNV_API void SNVSleep(uint32_t milliseconds);

SNV_END_DECLS

#endif /* SNV_LOG_H */
