// The path join of the interface.
#include "api/frame.h"
#include "snv/portable.h"

// SNVMakePath answers null for a null name and for a path that does not fit
// the buffer; both are refused rather than handed on as an empty path.
SNVResult TTSAPI ttsFullName(char* path, const char* directory, const char* name) {
    if (path && SNVMakePath(path, directory, name)) return TTS_OK;
    SNVLocalLog log;
    SNVReport(SNV_LOG_ERROR, &log.context, "ttsFullName: %s\n",
              !path || !name ? "missing argument" : "the path does not fit in 511 characters");
    return TTS_E_INVALID_ARGUMENT;
}
