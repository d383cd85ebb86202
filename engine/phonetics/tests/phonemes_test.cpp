/*
 * Checks the phoneme table as a whole and the text made from it or read with it: the table check,
 * the parsing of phonetic strings into codes, the printed phoneme set and the list of feature
 * names. Tests that need a damaged table change a copy of the fixture's rows. Error cases compare
 * the exact message kept in a QuietLog, so both the result code and the wording are fixed here.
 */
#include "phonetics/phonemes.h"
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include "phoneme_fixture.h"

namespace {

// A log context that keeps the last error and writes nowhere.
struct QuietLog {
    SNVLogContext ctx;
    QuietLog() {
        std::memset(&ctx, 0, sizeof ctx);
        SNVLogInit(&ctx);
        // Set after SNVLogInit, so that the target is empty whatever the initialisation put there.
        ctx.target[0] = 0;
    }
    std::string lastError() const { return ctx.lastError; }
};

// A copy that a test can damage, since the fixture's own rows are constant.
std::vector<FonPhonemeInfoType> FixtureRows() { return {std::begin(fixture::kRows), std::end(fixture::kRows)}; }

TEST(TabellaFonemiCheck, AcceptsAWellFormedTable) {
    QuietLog log;
    EXPECT_EQ(FonCheckTabellaFonemi(&log.ctx, &fixture::kTable), SNV_OK);
    // Null rows are accepted with a count of 0; the same pointer with a count of 4 is refused
    // further down.
    TabellaFonemi empty = {nullptr, 0};
    EXPECT_EQ(FonCheckTabellaFonemi(&log.ctx, &empty), SNV_OK);
    EXPECT_EQ(log.lastError(), "");
}

TEST(TabellaFonemiCheck, RefusesARowWithAnotherCode) {
    QuietLog log;
    std::vector<FonPhonemeInfoType> rows = FixtureRows();
    // A row's code must equal its index, because codes are used to index the rows. Row 5 now
    // claims code 6, which the message reports as i=5 cod=6.
    rows[5].code = 6;
    TabellaFonemi table = {rows.data(), uint32_t(rows.size())};
    EXPECT_EQ(FonCheckTabellaFonemi(&log.ctx, &table), FON_ERR_CORRUPTED_TABLE);
    EXPECT_EQ(log.lastError(), "Corrupted index in TabellaFonemi: i=5 cod=6 len=19\n");
}

// Names may have up to five characters, as "stres" has. The parser cuts a name after the fifth, so
// a row with a longer name could not be found.
TEST(TabellaFonemiCheck, RefusesRowsThatLookupsCannotRead) {
    struct {
        const char* what;
        const char* name;
    } cases[] = {
        {"six characters", "abcdef"},
        {"no name", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for each case, so that an earlier message cannot satisfy the comparison.
        QuietLog log;
        std::vector<FonPhonemeInfoType> rows = FixtureRows();
        rows[7].name = c.name;
        TabellaFonemi table = {rows.data(), uint32_t(rows.size())};
        EXPECT_EQ(FonCheckTabellaFonemi(&log.ctx, &table), FON_ERR_CORRUPTED_TABLE);
        EXPECT_EQ(log.lastError(), "Corrupted name in TabellaFonemi: i=7 len=19\n");
    }
    QuietLog log;
    TabellaFonemi noRows = {nullptr, 4};
    EXPECT_EQ(FonCheckTabellaFonemi(&log.ctx, &noRows), FON_ERR_CORRUPTED_TABLE);
    EXPECT_EQ(log.lastError(), "Missing rows in TabellaFonemi: len=4\n");
}

// Hyphens and blanks both separate names, and a run of them makes no empty name. An unknown name
// puts FON_CODE_UNKNOWN in its place and turns the result to 0, but parsing goes on to the end of
// the text.
TEST(PhoneticString, ParsesNamesIntoCodes) {
    using fixture::CodeOf;
    struct {
        const char* text;
        int result;
        std::vector<uint8_t> codes;
    } cases[] = {
        {"a-p s", 1, {CodeOf("a"), CodeOf("p"), CodeOf("s"), 0}},
        {"  `a--p ", 1, {CodeOf("`a"), CodeOf("p"), 0}},
        {"", 1, {0}},
        // A sixth character is dropped; what follows it is the next name.
        {"stress", 1, {CodeOf("stres"), 0}},
        {"stressa", 1, {CodeOf("stres"), CodeOf("a"), 0}},
        {"a q p", 0, {CodeOf("a"), FON_CODE_UNKNOWN, CodeOf("p"), 0}},
        {"A", 0, {FON_CODE_UNKNOWN, 0}},
        // A phoneme the dialect does not use is unknown; a reserved one is not.
        {"Th", 0, {FON_CODE_UNKNOWN, 0}},
        {"#", 1, {FON_CODE_PAUSE, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The 99 must be gone afterwards: the codes replace what the vector held and are not
        // appended to it.
        std::vector<uint8_t> codes{99};
        EXPECT_EQ(FonParsePhoneticString(&fixture::kTable, c.text, &codes), c.result);
        EXPECT_EQ(codes, c.codes);
        // The code list is optional; without it the text is only checked.
        EXPECT_EQ(FonParsePhoneticString(&fixture::kTable, c.text, nullptr), c.result);
    }
}

// In "a qq-zz" both later names are unknown and only qq is reported. The message quotes the name
// as cut to five characters, so "abcdefg" gives "abcde", followed by the whole string.
TEST(PhoneticString, CheckReportsTheFirstUnknownName) {
    struct {
        const char* text;
        SNVResult result;
        const char* message;
    } cases[] = {
        {"a-p s", SNV_OK, ""},
        {"a qq-zz", FON_ERR_UNKNOWN_PHONEME, "Not a valid phoneme \"qq\" in \"a qq-zz\"\n"},
        {"abcdefg", FON_ERR_UNKNOWN_PHONEME, "Not a valid phoneme \"abcde\" in \"abcdefg\"\n"},
        {nullptr, SNV_ERR_ARGUMENT, "Not a valid phonetic string\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        QuietLog log;
        EXPECT_EQ(FonCheckPhoneticString(&log.ctx, &fixture::kTable, c.text), c.result);
        EXPECT_EQ(log.lastError(), c.message);
    }
}

TEST(PhonemeSetText, NamesInCodeOrder) {
    const FonPhonemeInfoType rows[] = {
        {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},
        {"^", 1, 0, {}, 0, IPA_CODE_NONE, {}},
        {"a", 2, 0, {}, 0x00080811, 0x00C00000, {}},
    };
    TabellaFonemi table = {rows, 3};
    // The text is appended to, so the x stays. Row 0 has an empty name and adds only its blank,
    // which gives "x ^ a ".
    std::string out = "x";
    FonPrintPhonemeNames(&table, out);
    EXPECT_EQ(out, "x ^ a ");
}

// Each row gives its name, feature word, feature names, IPA code and the decimal units of its IPA
// text. Both words print as signed 32-bit numbers: 0x81102404 becomes -2129648636 and
// IPA_CODE_NONE becomes -1.
TEST(PhonemeSetText, FeaturesAndIpaPerRow) {
    const FonPhonemeInfoType rows[] = {
        {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},
        {"`a", 1, 8, {}, 0x00080821, 0x00A00000, {}},
        {"w", 2, 9, {}, 0x81102404, 0x2CC00000, {}},
        {"tS", 3, 2, {}, 0x02021004, 0x27D40000, {}},
    };
    TabellaFonemi table = {rows, 4};
    std::string out;
    FonPrintPhonemeSet(&table, out);
    EXPECT_EQ(out,
              ",0,,-1,;"
              "`a,526369,vocale tonica<BR>vocale centrale<BR>vocale bassa,10485760,712-97;"
              "w,-2129648636,consonante approssimante<BR>consonante bilabiale<BR>consonante velare"
              "<BR>consonante voiced<BR>semi-consonante,750780416,119;"
              "tS,33689604,consonante affricata<BR>consonante post-alveolare<BR>consonante bassa energia "
              "iniziale,668205056,116-643;");
}

// Vowels and consonants use the same 28 bits, 4 to 31, for different features, so a mask needs its
// class bit. Bit 31 is the last vowel feature at index 27 and "semi-consonante" at index 55.
TEST(FeatureNames, VowelsThenConsonantsWithTheirClassBit) {
    EXPECT_EQ(FonFeatureNames[0].mask, 0x11u);
    EXPECT_STREQ(FonFeatureNames[27].name, "vocale 2_arrotondata");
    EXPECT_EQ(FonFeatureNames[28].mask, 0x14u);
    EXPECT_STREQ(FonFeatureNames[55].name, "semi-consonante");
    for (int i = 0; i < FON_FEATURE_NAME_COUNT; ++i) {
        uint32_t classBit = i < 28 ? FON_FEAT_VOWEL : FON_FEAT_CONSONANT;
        EXPECT_EQ(FonFeatureNames[i].mask, classBit | (0x10u << (i % 28))) << FonFeatureNames[i].name;
    }
}

}  // namespace
