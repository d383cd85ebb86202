// Sessions: creation and deletion.
#include "api/frame.h"
#include "core/session/engine_library.h"

SNVResult TTSAPI ttsNewSession(ttsHandleType* session, const char* source) {
    if (!session) {
        SNVLocalLog local;
        SNVReport(SNV_LOG_ERROR, &local.context, "Syntax error in ttsNewSession\n");
        return TTS_E_INVALID_ARGUMENT;
    }
    SNVSessionHandle* made = nullptr;
    // The caller's handle is overwritten whatever the result, so its old value is lost even when
    // creation fails.
    const SNVResult r = SNVNewSession(&made, source, false);
    *session = SNVToHandle(made);
    return r;
}

SNVResult TTSAPI ttsDeleteSession(ttsHandleType session) {
    // Null is no error here: it selects the global session, deleted without entering a call frame.
    if (!session) return SNVDeleteGlobalSession();
    SNVApiFrame frame;
    // A nonzero result returns before the deletion, which needs the session from the entered
    // frame.
    if (SNVResult r = SNVApiEnter({.name = "ttsDeleteSession", .takes = SNV_TAKES_SESSION}, session, &frame)) return r;
    return SNVDeleteSession(frame.session, false);
}
