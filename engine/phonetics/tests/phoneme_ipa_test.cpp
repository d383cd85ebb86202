/*
 * Checks the links between phoneme rows and IPA codes: from a phoneme code to its IPA code and
 * text, from an IPA code to the name of the exact row, and from an IPA code to the nearest row.
 * The fixture table supplies the awkward rows, such as shared IPA codes and a phoneme not in use.
 * A failed name lookup must give an empty string, not null, since the results are compared as C
 * strings.
 */
#include "phonetics/phoneme_ipa.h"
#include <gtest/gtest.h>
#include <string>
#include "phoneme_fixture.h"
#include "phonetics/ipa.h"

namespace phoneme_ipa_test {
namespace {

using fixture::kTable;

IpaCode Pack(std::u16string units) {
    units.resize(IPA_INPUT_UNITS, 0);
    return IpaTextToCode(units.data());
}

TEST(PhonemeIpa, ByCode) {
    EXPECT_EQ(FonPhonemeIpaCode(&kTable, fixture::CodeOf("`a")), 0x00A00000u);
    // The fixture has 19 rows, codes 0 to 18, so 19 is the first code past the end.
    EXPECT_EQ(FonPhonemeIpaCode(&kTable, 19), IPA_CODE_NONE);
    EXPECT_EQ(FonPhonemeIpaCode(nullptr, 0), IPA_CODE_NONE);

    char16_t text[IPA_TEXT_UNITS];
    FonPhonemeIpaText(&kTable, fixture::CodeOf("`a"), text);
    EXPECT_EQ(std::u16string(text), u"\u02C8a");
    // text still holds the stressed a from the call before, so an empty result shows that a bad
    // code clears the buffer.
    FonPhonemeIpaText(&kTable, 200, text);
    EXPECT_EQ(std::u16string(text), u"");
}

// The pause row has feature word 0 like Th, yet it is found: a zero feature word hides an ordinary
// phoneme but not a reserved row.
TEST(PhonemeIpa, NameByIpaCode) {
    struct {
        const char* what;
        IpaCode code;
        const char* name;
    } cases[] = {
        {"plain row", 0x1EC00000, "p"},
        {"the ordinary row before a special one", 0x24C00000, "s"},
        {"only special rows: the last of them", 0x2EC00000, "x2"},
        {"a row not in use is absent", 0xEAC00000, ""},
        {"no row", 0x04C00000, ""},
        {"pause row", 0x34C00000, "#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(FonIpaPhonemeName(&kTable, c.code), c.name);
    }
}

// Both a rows share the base of the second case, but only `a also shares its stress. Without a row
// of the same base there is no nearest phoneme, however many diacritics agree.
TEST(PhonemeIpa, NearestPhoneme) {
    struct {
        const char* what;
        std::u16string ipa;
        const char* name;
    } cases[] = {
        {"exact row", u"p", "p"},
        {"a shared stress outweighs the rest", u"\u02C8a\u02D0", "`a"},
        {"same base, different diacritic", u"p\u02B0", "p"},
        {"diacritics beyond the row's", u"\u03B2\u031E\u02D0", "BH"},
        {"no row with that base", u"\u0278", ""},
        {"only a row not in use has that base", u"\u03B8\u02D0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(FonIpaNearestPhonemeName(&kTable, Pack(c.ipa)), c.name);
    }
    // Some fixture rows carry IPA_CODE_NONE themselves, and they must not count as a match for it.
    EXPECT_STREQ(FonIpaNearestPhonemeName(&kTable, IPA_CODE_NONE), "");
}

// p3 shares only the length mark with the first query and nothing but the base with the second.
TEST(PhonemeIpa, NearestPrefersMoreAgreeingPlaces) {
    const FonPhonemeInfoType rows[] = {
        {"", 0, 0, {}, 0, IPA_CODE_NONE, {}},
        {"p1", 1, 0, {}, 0x02002014, Pack(u"p\u02B0"), {}},
        {"p2", 2, 0, {}, 0x02002014, Pack(u"p\u02B0\u02D0"), {}},
        {"p3", 3, 0, {}, 0x02002014, Pack(u"p\u02B7\u02D0"), {}},
    };
    TabellaFonemi table = {rows, 4};
    // p + aspiration + length + tilde: p2 agrees in two places, p1 in one.
    EXPECT_STREQ(FonIpaNearestPhonemeName(&table, Pack(u"p\u02B0\u02D0\u0303")), "p2");
    // Ties go to the first row: p1 and p2 both agree only on the aspiration.
    EXPECT_STREQ(FonIpaNearestPhonemeName(&table, Pack(u"p\u02B0\u02D1")), "p1");
}

}  // namespace
}  // namespace phoneme_ipa_test
