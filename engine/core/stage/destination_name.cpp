/*
 * Judges a destination's name by its characters alone, without looking for the library.
 */
#include "core/stage/destination_name.h"
#include <cstring>

SNVResult SNVCheckDestinationName(SNVLogContext* log, const char* name) {
    // Null must be tested first, since strpbrk would read through it; "a.b" passes, "a..b" does
    // not.
    if (!name || (std::strpbrk(name, "/\\:%") == nullptr && std::strstr(name, "..") == nullptr)) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, log,
              "Invalid audio destination \"%s\": a destination is a plug-in name, without a path, \"..\" or URL\n",
              name);
    return SNV_ERR_ARGUMENT;
}
