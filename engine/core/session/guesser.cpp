// Binding of the language guesser and the handles engine records open in it.
#include "core/session/guesser.h"

namespace {

// True only when the session asked for the guesser and its library is bound. Otherwise open and
// close answer SNV_OK before looking up a procedure, so a missing guesser makes neither of them
// fail.
bool usable(const SNVLanguageGuesser* guesser) {
    return guesser && guesser->load && guesser->library.tag == SNV_LIBRARY_BOUND;
}

// The procedure of that number, or the binder's result after the message.
template <class Procedure>
SNVResult procedure(const SNVLanguageGuesser* guesser, uint32_t number, const char* missing, SNVLogContext* log,
                    Procedure* out) {
    SNVProcedure p;
    SNVResult r = SNVGetProcedure(&guesser->library, number, &p);
    if (r != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, log, "%s", missing);
        return r;
    }
    *out = reinterpret_cast<Procedure>(p);
    return SNV_OK;
}

}  // namespace

void SNVBindLanguageGuesser(SNVLanguageGuesser* guesser, const char* libraryPath) {
    guesser->enabled = 0;
    if (!guesser->load) return;
    // No log: a guesser that is not installed is no error.
    SNVResult r =
        SNVLoadLibrary(&guesser->library, nullptr, SNV_GUESSER_LIBRARY, libraryPath, SNV_GUESSER_LIBRARY, nullptr);
    // The binding result goes no further than this flag, so enabled is where a failed binding
    // shows.
    guesser->enabled = r == SNV_OK;
}

void SNVUnbindLanguageGuesser(SNVLanguageGuesser* guesser) {
    SNVUnloadLibrary(&guesser->library);
    guesser->enabled = 0;
}

SNVResult SNVOpenLanguageGuesser(const SNVLanguageGuesser* guesser, void** handle, SNVLogContext* log) {
    if (!usable(guesser)) return SNV_OK;
    SNVGuesserOpen open;
    SNVResult r = procedure(guesser, SNV_GUESSER_OPEN, "Missing open function in Language Guesser\n", log, &open);
    // The open call is made only when the lookup succeeded, so r holds the first failure of the
    // two steps and each failure has had its own message.
    if (r == SNV_OK && (r = open(handle)) != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory opening Language Guesser\n");
    }
    if (r != SNV_OK) return r;
    SNVGuesserVersion version;
    r = procedure(guesser, SNV_GUESSER_VERSION, "Missing GetVersion function in Language Guesser\n", log, &version);
    if (r != SNV_OK) return r;
    char text[SNV_VERSION_SIZE] = {};
    if ((r = version(text)) != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory opening Language Guesser\n");
        return r;
    }
    text[SNV_VERSION_SIZE - 1] = 0;  // a guesser that fills the whole buffer
    SNVReport(SNV_LOG_TRACE, log, "* SYSTEM: Sonavira Language Guesser version: %s\n", text);
    return SNV_OK;
}

SNVResult SNVCloseLanguageGuesser(const SNVLanguageGuesser* guesser, void** handle, SNVLogContext* log) {
    // With an unusable guesser the handle keeps its value; it is cleared only on the path that
    // looks up the close procedure.
    if (!*handle || !usable(guesser)) return SNV_OK;
    SNVGuesserClose close;
    SNVResult r = procedure(guesser, SNV_GUESSER_CLOSE, "Missing close function in Language Guesser\n", log, &close);
    // Whatever r becomes here, the handle is cleared below, so a second close stops at the null
    // test instead of passing the library the same handle again.
    if (r == SNV_OK && (r = close(*handle)) != SNV_OK) {
        SNVReport(SNV_LOG_ERROR, log, "Internal error in closing Language Guesser\n");
    }
    *handle = nullptr;
    return r;
}
