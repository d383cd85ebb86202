// A unit database handed out whole by an sde library, after the library has
// shown that it was built for this engine and for the voice's language.
#include <cstring>
#include "cat/channel.h"

namespace {

// The text of a version procedure; false when the procedure is missing or
// fails.
bool versionText(const SNVLibrary* library, uint32_t number, char (&text)[SNV_VERSION_SIZE]) {
    SNVProcedure procedure = nullptr;
    if (!library || SNVGetProcedure(library, number, &procedure) != SNV_OK) return false;
    // Emptied first, so that a procedure that succeeds without writing still leaves a terminated
    // string for strcmp.
    text[0] = 0;
    return reinterpret_cast<SNVVersionProcedure>(procedure)(text) == SNV_OK;
}

// Unloads before handing the code back, so a failing path can end in one return; the library must
// not be used afterwards.
SNVResult refuse(SNVLibrary* library, SNVResult result) {
    SNVUnloadLibrary(library);
    return result;
}

SNVResult checkVersions(CatChannelType& ch, SNVLibrary* library) {
    if (SNVResult r = SNVCheckLibraryVersion(library, ch.log)) return refuse(library, r);
    char own[SNV_VERSION_SIZE], builtFor[SNV_VERSION_SIZE], language[SNV_VERSION_SIZE];
    if (!versionText(library, CAT_SDE_LIBRARY_VERSION, own) ||
        !versionText(library, CAT_SDE_LANGUAGE_VERSION, builtFor)) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Missing version information in sde dynamic library\n");
        return refuse(library, SNV_ERR_VERSION);
    }
    // Versions must agree character for character; there is no ordering, so a newer library is
    // refused just like an older one.
    if (std::strcmp(own, CAT_SDE_VERSION_TEXT) != 0) {
        SNVReport(SNV_LOG_ERROR, ch.log,
                  "sde dynamic library version (%s) is not compatible with engine version (%s)\n", own,
                  CAT_SDE_VERSION_TEXT);
        return refuse(library, SNV_ERR_VERSION);
    }
    if (!versionText(ch.language, SNV_VERSION_PROCEDURE, language)) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Missing version information in language dynamic library\n");
        return refuse(library, SNV_ERR_VERSION);
    }
    if (std::strcmp(builtFor, language) != 0) {
        SNVReport(SNV_LOG_ERROR, ch.log,
                  "sde dynamic library version (%s) is not compatible with language version (%s)\n", builtFor,
                  language);
        return refuse(library, SNV_ERR_VERSION);
    }
    return SNV_OK;
}

}  // namespace

// Loads, checks, then asks for the data. slot.database and slot.fromCache are written only after
// every step has succeeded, so a failure leaves both as they were. n must be a valid index into
// ch.slots.
SNVResult CatBindSdeLibrary(CatChannelType& ch, uint32_t n, const char* name) {
    CatDatabaseSlot& slot = ch.slots[n];
    if (SNVResult r = SNVLoadLibrary(&slot.library, ch.log, name, ch.libraryDirectory, name, nullptr)) return r;
    // A light channel skips all of checkVersions, so it needs no version text from ch.language.
    if (!ch.light) {
        if (SNVResult r = checkVersions(ch, &slot.library)) return r;
    }
    SNVProcedure procedure = nullptr;
    if (SNVResult r = SNVGetProcedure(&slot.library, CAT_SDE_GET_DATA, &procedure)) {
        // Reported before refuse, as the message reads the file name from the library about to be
        // unloaded.
        SNVReport(SNV_LOG_ERROR, ch.log, "Error loading GetSdeData procedure from %s\n", slot.library.file);
        return refuse(&slot.library, r);
    }
    dbunita* database = nullptr;
    // Success with a null database is a failure too. r is then 0, which callers would take for
    // success, so a format error is returned in its place.
    if (SNVResult r = reinterpret_cast<CatGetSdeDataProcedure>(procedure)(&database); r || !database) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Error loading dbunita from %s\n", slot.library.file);
        return refuse(&slot.library, r ? r : SNV_ERR_CAT_FORMAT);
    }
    slot.database = database;
    slot.fromCache = 0;
    return SNV_OK;
}
