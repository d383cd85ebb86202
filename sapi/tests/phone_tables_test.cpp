// Which phone table a voice's language selects, and which ids are marks.
#include "phone_tables.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sapi {
namespace {

// Identifies a table by the address of its first row, not by its contents, so each of the four
// tables is recognised only when the view starts at its beginning. An empty view is tested first
// and reads as "none"; a non-empty view starting elsewhere reads as "unknown".
std::string tableName(SapiPhoneTable table) {
    if (table.empty()) return "none";
    if (table.data() == kFrenchPhoneTable.data()) return "French";
    if (table.data() == kGermanPhoneTable.data()) return "German";
    if (table.data() == kSpanishPhoneTable.data()) return "Spanish";
    if (table.data() == kEnglishPhoneTable.data()) return "English";
    return "unknown";
}

TEST(PhoneTableChoiceTest, EachLanguageIdSelectsItsTableOrKeepsThePreviousOne) {
    struct Case {
        LanguageId previousLanguage;  // the voice loaded before, 0 for none
        LanguageId language;
        const char* table;
    } cases[] = {
        {0, 1034, "Spanish"},      // Spain, traditional sort
        {0, 3082, "Spanish"},      // Spain, modern sort: the test voices' id
        {1031, 2058, "none"},      // Mexico
        {1031, 11274, "none"},     // Argentina
        {1031, 13322, "none"},     // Chile
        {1031, 0x100A, "German"},  // Guatemala keeps the table it had
        {0, 0x100A, "none"},      {1034, 0x100A, "Spanish"},
        {0, 1033, "English"},     {1036, 2057, "none"},   // British English
        {1036, 0x0C09, "French"},                         // Australian English keeps the table it had
        {0, 1031, "German"},      {0, 0x0807, "German"},  // Swiss German
        {0, 1036, "French"},      {0, 0x0C0C, "French"},  // Canadian French
        {1034, 1046, "none"},                             // Portuguese
        {1034, 1040, "none"},                             // Italian
        {1034, 1028, "none"},                             // Chinese (Taiwan)
    };
    for (const Case& c : cases) {
        // The first choice starts from no table, and its result is what the second choice may
        // keep. With {1031, 0x100A} the first call gives German and the second hands it back; with
        // {1031, 2058} the second drops it for an empty table. A previous language of 0 leaves the
        // empty table in place.
        const SapiPhoneTable previous = choosePhoneTable({}, c.previousLanguage);
        EXPECT_EQ(tableName(choosePhoneTable(previous, c.language)), c.table)
            << c.language << " after " << c.previousLanguage;
    }
}

// The two groups never overlap. 1028 counts as a table language although the choice above gives it
// no table, so membership does not promise a non-empty one.
TEST(PhoneTableChoiceTest, LanguagesFallIntoTheirGroups) {
    for (LanguageId id : {1034, 3082, 1033, 1036, 1031, 1028}) {
        EXPECT_TRUE(isTableLanguage(id)) << id;
        EXPECT_FALSE(isIpaLanguage(id)) << id;
    }
    for (LanguageId id : {1027, 1032, 1040, 1046, 1053, 2057, 2058, 11274, 13322}) {
        EXPECT_TRUE(isIpaLanguage(id)) << id;
        EXPECT_FALSE(isTableLanguage(id)) << id;
    }
    // Ids in neither group; 0x100A and 0x0C09 are the ones that keep the previous table above.
    for (LanguageId id : {0, 1041, 0x100A, 0x0C09}) EXPECT_FALSE(isTableLanguage(id) || isIpaLanguage(id)) << id;
}

// In the other table languages tested, 9 is a mark and 10 a phone. German marks reach 12, with 8
// excepted as a phone.
TEST(PhoneTableChoiceTest, MarksAreTheLowIdsOfTableLanguagesAndGermanKeepsItsGlottalStop) {
    struct Case {
        LanguageId language;
        std::vector<uint16_t> marks, phones;
    } cases[] = {
        {1034, {0, 1, 7, 8, 9}, {10, 22, 35}},
        {3082, {0, 9}, {10}},
        {1033, {0, 9}, {10, 23}},
        {1036, {0, 9}, {10}},
        {1028, {0, 9}, {10}},
        {1031, {0, 7, 9, 10, 11, 12}, {8, 13, 53}},
        {1040, {}, {0, 1, 9}},  // an IPA language has no marks
    };
    for (const Case& c : cases) {
        for (uint16_t id : c.marks) EXPECT_TRUE(IsNonPhoneId(c.language, id)) << c.language << " id " << id;
        for (uint16_t id : c.phones) EXPECT_FALSE(IsNonPhoneId(c.language, id)) << c.language << " id " << id;
    }
}

TEST(PhoneTableChoiceTest, RowsAreNumberedFromOneAndTheVisemeTableStartsWithSilence) {
    for (SapiPhoneTable table : {kFrenchPhoneTable, kGermanPhoneTable, kSpanishPhoneTable, kEnglishPhoneTable}) {
        // A phone id is its row's index plus one, so id 23 is row 22, and inserting a row
        // renumbers those after it.
        for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].phoneId, i + 1) << tableName(table);
    }
    EXPECT_EQ(IpaVisemeTable[0].text(), u"\u0004");
    EXPECT_EQ(IpaVisemeTable[0].viseme, 0);
    // These two rows pin the tie bar spelling at ids 23 and 28.
    EXPECT_EQ(kEnglishPhoneTable[22].text(), u"e\u0361\u026A");
    EXPECT_EQ(kGermanPhoneTable[27].text(), u"d\u0361\u0283");
}

}  // namespace
}  // namespace sapi
