/*
 * Looks up one fixed level of a rate row; short phrases read column 11, others column 10.
 */
#include "fon/rate_table.h"
#include <algorithm>

namespace {

constexpr int kLevel = 5;
constexpr uint16_t kLeast = 5;

}  // namespace

uint16_t FonRateScale(int row, uint32_t, bool shortPhrase, const SNVProsodyRange&) {
    if (row < 0 || row >= FON_RATE_ROWS) return kLeast;
    return std::max(FonRateTable[row][2 * kLevel + (shortPhrase ? 1 : 0)], kLeast);
}
