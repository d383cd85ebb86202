// The candidate lists of a unit database: per phoneme code, every occurrence
// of that code that has samples, in unit order.
#pragma once

#include <cstdint>
#include "core/stage/unit_database.h"
#include "snv/log.h"

namespace cat {

// Builds database->candidates for codes phoneme codes (freeing lists built
// before). A phoneme counts when one of its two demiphones is given. A unit
// number that does not fit an entry ends the build with a message and
// SNV_ERR_CAT_FORMAT; memory gives SNV_ERR_CAT_MEMORY.
SNVResult buildCandidateLists(dbunita* database, uint32_t codes, SNVLogContext* log);
// Frees what buildCandidateLists made.
void freeCandidateLists(dbunita* database);

}  // namespace cat
