// The module's own look-ups into its tables: codes and dialect numbers that
// index them are checked against the tables' bounds.
#include "tables.h"
#include <gtest/gtest.h>
#include "dialects.h"

namespace {

TEST(SpanishTables, PhonemeRowsExistOnlyForTheTablesCodes) {
    for (int32_t dialect = 0; dialect < SPANISH_DIALECTS; ++dialect) {
        SCOPED_TRACE(dialect);
        const TabellaFonemi* table = SpanishDialectPhonemes(dialect);
        // Fatal, because the loop below relies on the table having a row for each of these codes.
        ASSERT_EQ(table->count, SPANISH_PHONEME_CODES);
        for (uint32_t code = 0; code < SPANISH_PHONEME_CODES; ++code) {
            const FonPhonemeInfoType* row = SpanishPhonemeRow(table, code);
            ASSERT_NE(row, nullptr) << code;
            // The row must carry the code it was asked for, which catches a table whose rows are
            // out of order.
            EXPECT_EQ(row->code, code);
        }
        // 0xFFFFFFFF is what -1 becomes when unsigned; a signed comparison in the look-up would
        // let it through.
        for (uint32_t code : {76u, 255u, 0xFFFFFFFFu}) EXPECT_EQ(SpanishPhonemeRow(table, code), nullptr) << code;
    }
    const FonPhonemeInfoType rows[] = {{"", 0, 0, {}, 0, IPA_CODE_NONE, {}}};
    // With a single row, code 1 must be refused: the bound comes from the table's own count, not
    // from SPANISH_PHONEME_CODES.
    const TabellaFonemi shorter = {rows, 1};
    EXPECT_NE(SpanishPhonemeRow(&shorter, 0), nullptr);
    EXPECT_EQ(SpanishPhonemeRow(&shorter, 1), nullptr);
    EXPECT_EQ(SpanishPhonemeRow(nullptr, 0), nullptr);
}

TEST(SpanishTables, DialectNumbersOutsideTheDialectsGiveCastilian) {
    // One below the first dialect, one past the last, and one far outside.
    for (int32_t dialect : {-1, SPANISH_DIALECTS, 1000}) {
        SCOPED_TRACE(dialect);
        EXPECT_EQ(SpanishDialectPhonemes(dialect), SpanishDialectPhonemes(SPANISH_CASTILIAN));
        EXPECT_EQ(SpanishDialectSamples(dialect), SpanishDialectSamples(SPANISH_CASTILIAN));
    }
    // Two dialect numbers share one phoneme table, so a change to it affects both.
    EXPECT_EQ(SpanishDialectPhonemes(SPANISH_AMERICAN), SpanishDialectPhonemes(SPANISH_SPANISH));
}

}  // namespace
