// Silent binding of optional libraries.
#include "core/session/quiet_library.h"

SNVResult SNVLoadLibrarySilently(SNVLibrary* library, const char* name, const char* directory, void* user) {
    // A null log context takes no report, so nothing reaches a target, a
    // last error or a callback, and the caller's own log (often shared with
    // other threads) is never touched.
    return SNVLoadLibrary(library, nullptr, name, directory, name, user);
}
