// Sessions: creation and deletion.
#include "core/engine_library.h"
#include "frame.h"

SNVResult TTSAPI ttsNewSession(ttsHandleType*, const char*) {
    return SNVApiNotImplemented("ttsNewSession", nullptr);
}

SNVResult TTSAPI ttsDeleteSession(ttsHandleType session) {
    if (!session) return SNVDeleteGlobalSession();
    return SNVApiUnavailable({.name = "ttsDeleteSession", .takes = SNV_TAKES_SESSION}, session);
}
