/*
 * Turns a unit database into lists that answer which units contain a given phoneme code, and
 * where. The build first collects the entries per code in vectors, walking the units in order, and
 * then copies each vector into an array of exact size that the database owns. Freeing relies on
 * the code count stored beside the lists, so the two are set and cleared together.
 */
#include "cat/candidate_lists.h"
#include <algorithm>
#include <new>
#include <vector>

namespace cat {

namespace {

constexpr uint32_t kUnitLimit = 65535;  // unit numbers of an entry are 16 bits

// The two halves of phoneme p lie at 2p and 2p + 1, so phoneme 3 looks at demiphones 6 and 7. One
// nonzero field in either is enough.
bool hasSamples(const dbunita* db, uint32_t phoneme) {
    const CatDemiphone& left = db->demiphones[2 * phoneme];
    const CatDemiphone& right = db->demiphones[2 * phoneme + 1];
    return left.start || left.durationPitch || right.start || right.durationPitch;
}

}  // namespace

SNVResult buildCandidateLists(dbunita* database, uint32_t codes, SNVLogContext* log) {
    freeCandidateLists(database);
    std::vector<std::vector<IndiceUnita>> entries(codes);
    for (uint32_t u = 0; u < database->unitCount; ++u) {
        const CatUnitRecord& unit = database->units[u];
        for (uint16_t k = 0; k < unit.phonemeCount; ++k) {
            const uint32_t phoneme = unit.firstPhoneme + k;
            const uint8_t code = database->phonemes[phoneme].code;
            if (code >= codes || !hasSamples(database, phoneme)) continue;
            // Tested after the skip above, so high-numbered units without a usable phoneme do no
            // harm. The last unit number accepted is 65534.
            if (u >= kUnitLimit) {
                SNVReport(SNV_LOG_ERROR, log, "Too many speech units: IndiceUnita insufficent size\n");
                return SNV_ERR_CAT_FORMAT;
            }
            entries[code].push_back({static_cast<uint16_t>(u), k});
        }
    }
    // The trailing parentheses zero every list, so after an allocation failure further down
    // freeCandidateLists can still walk all codes: deleting a null array does nothing.
    database->candidates = new (std::nothrow) CatCandidateList[codes]();
    if (!database->candidates) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
        return SNV_ERR_CAT_MEMORY;
    }
    database->codeCount = codes;
    for (uint32_t code = 0; code < codes; ++code) {
        if (entries[code].empty()) continue;
        IndiceUnita* list = new (std::nothrow) IndiceUnita[entries[code].size()];
        if (!list) {
            SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
            return SNV_ERR_CAT_MEMORY;
        }
        std::copy(entries[code].begin(), entries[code].end(), list);
        database->candidates[code] = {static_cast<uint32_t>(entries[code].size()), list};
    }
    return SNV_OK;
}

void freeCandidateLists(dbunita* database) {
    if (!database->candidates) return;
    for (uint32_t code = 0; code < database->codeCount; ++code) delete[] database->candidates[code].entries;
    delete[] database->candidates;
    database->candidates = nullptr;
    database->codeCount = 0;
}

}  // namespace cat
