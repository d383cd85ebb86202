// The last error text of a handle.
#include <cstring>
#include "api/frame.h"

// A lexicon answers with its voice's instance, a voice with its instance. The
// answer is copied, cut to 511 characters, into a buffer of the calling
// thread, so that the synthesis thread writing a new error cannot change a
// text the caller is reading.
const char* TTSAPI ttsGetError(ttsHandleType handle) {
    thread_local char text[TTS_TEXT_SIZE];
    SNVApiFrame frame;
    constexpr unsigned kAnyHandle = SNV_TAKES_SESSION | SNV_TAKES_INSTANCE | SNV_TAKES_VOICE | SNV_TAKES_LEXICON;
    if (!SNVResolveHandle(handle, kAnyHandle, &frame)) {
        return handle ? "Invalid handle as ttsGetError argument\n"
                      : "Fatal error: unable to initialize global session\n";
    }
    snv::Hold hold(frame.log->lock);  // the log writes the text under it
    std::strncpy(text, frame.log->lastError, sizeof text - 1);
    text[sizeof text - 1] = 0;
    return text;
}
