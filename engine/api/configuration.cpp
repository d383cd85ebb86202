// Keys of session sources, read and written without a session. The store
// itself reports nothing, so the failures are reported here.
#include <cstring>
#include "api/frame.h"
#include "snv/config.h"

namespace {

// Each call hands its source, keyword and value to the session store and turns the answer into an
// interface code. No handle is involved, so a failure is reported through a log made for that
// call, with null names replaced by readable text.
const char* shown(const char* text) { return text ? text : "(null)"; }

// The registry section a null or empty source stands for.
const char* shownSource(const char* source) { return source && *source ? source : "[default.session]"; }

}  // namespace

// The log is made only after a failure. The store's own code appears just in the message; the
// caller gets TTS_E_INVALID_HANDLE for any failure.
SNVResult TTSAPI ttsSaveConfigurationParam(const char* source, const char* keyword, const char* value) {
    SNVResult r = SNVSessionSet(value, keyword, source);
    if (r == SNV_OK) return TTS_OK;
    SNVLocalLog log;
    SNVReport(SNV_LOG_ERROR, &log.context, "ttsSaveConfigurationParam: unable to write %s to %s (0x%08X)\n",
              shown(keyword), shownSource(source), r);
    return TTS_E_INVALID_HANDLE;
}

SNVResult TTSAPI ttsLoadConfigurationParam(const char* source, const char* keyword, char* value) {
    SNVLocalLog log;
    if (!value) {
        SNVReport(SNV_LOG_ERROR, &log.context, "ttsLoadConfigurationParam: no buffer for %s\n", shown(keyword));
        return TTS_E_INVALID_ARGUMENT;
    }
    // Emptied first, so a failed read or a value that is too long leaves the caller an empty text.
    value[0] = 0;
    char read[SNV_CONFIG_VALUE_SIZE] = {};
    SNVResult r = SNVSessionGet(read, keyword, source);
    if (r != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, &log.context, "ttsLoadConfigurationParam: unable to read %s from %s (0x%08X)\n",
                  shown(keyword), shownSource(source), r);
        // Unlike saving, loading passes the store's own code on.
        return r;
    }
    // The caller's buffer must hold TTS_TEXT_SIZE bytes. A value of exactly that length is
    // refused, as its closing zero would not fit.
    if (strnlen(read, sizeof read) >= TTS_TEXT_SIZE) return SNV_ERR_NO_MEMORY;
    std::strcpy(value, read);
    return TTS_OK;
}

// SNVSessionDelete answers true for success, the reverse of the result codes used above.
SNVResult TTSAPI ttsDeleteConfiguration(const char* source) {
    if (SNVSessionDelete(source)) return TTS_OK;
    SNVLocalLog log;
    SNVReport(SNV_LOG_ERROR, &log.context, "ttsDeleteConfiguration: unable to delete %s\n", shownSource(source));
    return TTS_E_INVALID_HANDLE;
}
