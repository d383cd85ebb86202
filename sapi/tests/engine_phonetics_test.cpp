// SAPI phone ids to engine phonemes and back, for languages the engine has
// no module for: the phoneme names come from a fake that knows one phoneme
// per IPA segment; the packing of IPA into codes is the engine's own.
#include "engine_phonetics.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "ipa_rewriting.h"

namespace sapi {
namespace engine_phonetics_test {
namespace {

// Answers the name look-ups from two inventories: the nearest phoneme is
// asked for table languages, the exact one for IPA languages.
struct FakeUtils : PhoneticUtils {
    std::map<IpaCode, std::string> nearest, exact;

    std::string nearestPhonemeName(IpaCode code) const override { return find(nearest, code); }
    std::string phonemeName(IpaCode code) const override { return find(exact, code); }
    static std::string find(const std::map<IpaCode, std::string>& names, IpaCode code) {
        const auto found = names.find(code);
        return found == names.end() ? "" : found->second;
    }
    IpaCode codeOf(std::u16string_view sapiIpa) const { return ipaCode(engineIpaFromSapi(sapiIpa)); }
};

std::string phoneName(uint16_t id) { return "p" + std::to_string(id); }

struct EnginePhoneticsTest : ::testing::Test {
    FakeUtils utils;
    EnginePhonetics phonetics{utils};

    // A phoneme named after the first row of each IPA text of the table.
    void knowEveryPhoneOf(LanguageId language) {
        for (const SapiPhoneRow& row : phonetics.phoneTable()) {
            if (IsNonPhoneId(language, row.phoneId)) continue;
            utils.nearest.emplace(utils.codeOf(row.text()), phoneName(row.phoneId));
        }
    }
    const SapiPhoneRow& firstRowLike(const SapiPhoneRow& row) {
        for (const SapiPhoneRow& r : phonetics.phoneTable())
            if (r.text() == row.text()) return r;
        return row;
    }
};

TEST_F(EnginePhoneticsTest, EveryPhoneOfATableRoundTripsThroughTheEngine) {
    for (LanguageId language : {1036, 1031, 1033}) {
        SCOPED_TRACE(language);
        utils.nearest.clear();
        phonetics.setLanguage(language);
        knowEveryPhoneOf(language);
        for (const SapiPhoneRow& row : phonetics.phoneTable()) {
            if (IsNonPhoneId(language, row.phoneId)) continue;
            // German d͡ʃ is no rewriting's ligature: read back it stays two phones.
            if (language == 1031 && row.phoneId == 28) continue;
            const IpaCode code = utils.codeOf(row.text());
            ASSERT_NE(code, kIpaCodeNone) << "phone " << row.phoneId;
            const SapiPhoneRow& first = firstRowLike(row);  // French y is phone 21 and 40
            const std::u16string_view id(reinterpret_cast<const char16_t*>(&row.phoneId), 1);
            EXPECT_EQ(phonetics.PhoneGroupToPhonetic(id), phoneName(first.phoneId)) << "phone " << row.phoneId;
            EXPECT_EQ(phonetics.PhonemeToPhoneViseme(language, code), (PhoneViseme{first.phoneId, first.viseme}))
                << "phone " << row.phoneId;
        }
    }
}

TEST_F(EnginePhoneticsTest, EnglishEiIsReportedAsItsOwnPhone) {
    phonetics.setLanguage(1033);
    const IpaCode ei = utils.ipaCode(u"e\u026A");
    EXPECT_EQ(EnginePhonemeToIpa(utils, ei), u"e\u0361\u026A");
    EXPECT_EQ(phonetics.PhonemeToPhoneViseme(1033, ei), (PhoneViseme{23, 4}));
}

TEST_F(EnginePhoneticsTest, APhonemeOutsideTheTableIsSilenceAndOtherLanguagesAreLeftAlone) {
    phonetics.setLanguage(1034);
    const IpaCode schwa = utils.ipaCode(u"\u0259");
    EXPECT_EQ(phonetics.PhonemeToPhoneViseme(1034, schwa), (PhoneViseme{7, 0}));
    EXPECT_EQ(phonetics.PhonemeToPhoneViseme(1034, kIpaCodeNone), (PhoneViseme{7, 0}));
    phonetics.setLanguage(1028);  // a table language without a table
    EXPECT_EQ(phonetics.PhonemeToPhoneViseme(1028, utils.ipaCode(u"a")), (PhoneViseme{7, 0}));
    EXPECT_EQ(phonetics.PhonemeToPhoneViseme(1041, utils.ipaCode(u"a")), std::nullopt);
    EXPECT_EQ(phonetics.PhoneIdsToPhonetic(u"\x0A\x0B"), "\\f");
}

TEST_F(EnginePhoneticsTest, AnIpaLanguageReportsTheFirstUnitOfAPhoneme) {
    phonetics.setLanguage(1040);
    struct Case {
        std::u16string_view engineIpa;
        PhoneViseme expected;
    } cases[] = {
        {u"a", {u'a', 10}},
        {u"\u02A7", {u't', 19}},        // t͡ʃ: its first unit
        {u"\u0251\u028A", {u'a', 10}},  // a͡ʊ
        {u"e\u0303", {u'e', 4}},        // the diacritic is not looked at
        {u"\u0298", {4, 0}},            // a click: in no row
        {u"|", {4, 0}},                 // no IPA
    };
    for (const Case& c : cases) {
        const IpaCode code = utils.ipaCode(c.engineIpa);
        ASSERT_NE(code, kIpaCodeNone);
        EXPECT_EQ(phonetics.PhonemeToPhoneViseme(1040, code), c.expected) << code;
    }
}

TEST_F(EnginePhoneticsTest, MarksGroupWithTheirPhone) {
    phonetics.setLanguage(1031);
    knowEveryPhoneOf(1031);
    const IpaCode stressedA = utils.codeOf(u"\u02C8a");
    utils.nearest[stressedA] = "'a";
    EXPECT_EQ(phonetics.PhoneGroupToPhonetic(u"\x09\x0D"), "'a");
    const IpaCode longA = utils.codeOf(u"a\u02D0");
    utils.nearest[longA] = "a:";
    const IpaCode stressedLongA = utils.codeOf(u"\u02C8a\u02D0");
    utils.nearest[stressedLongA] = "'a:";
    utils.nearest[utils.codeOf(u"b\u02C8")] = "'b";
    struct Case {
        std::u16string_view ids;
        const char* phonetic;
    } cases[] = {
        {u"\x09\x0D", "\\f'a-"},          // stress, a
        {u"\x09\x0D\x11", "\\f'a-p17-"},  // stress, a, b
        {u"\x0D\x0C\x11", "\\fa:-p17-"},  // the length mark joins the phone before it
        {u"\x09\x0D\x0C", "\\f'a:-"},
        {u"\x11\x09\x0D", "\\fp17-'a-"},  // the stress mark joins the phone after it
        {u"\x11\x09", "\\f'b-"},          // marks after the last phone join it
        {u"\x0D\x01\x02", "\\fp13-"},
        {u"\x08\x0D", "\\fp8-p13-"},  // the glottal stop is a phone
        {u"\x09\x09", "\\f"},         // marks alone name nothing
        {u"", "\\f"},
        {u"\x63", "\\f"},  // an id beyond the table
    };
    for (const Case& c : cases) EXPECT_EQ(phonetics.PhoneIdsToPhonetic(c.ids), c.phonetic);
}

TEST_F(EnginePhoneticsTest, AGroupKeepsItsPhoneAndAtMostSevenIds) {
    phonetics.setLanguage(1034);
    knowEveryPhoneOf(1034);
    // Eight marks before "a": the earliest two are left out, so that the
    // stress mark, five syllable marks and "a" make the group.
    const IpaCode dottedA = utils.codeOf(u"\u02C8.....a");
    ASSERT_NE(dottedA, kIpaCodeNone);
    utils.nearest[dottedA] = "'a";
    EXPECT_EQ(phonetics.PhoneIdsToPhonetic(u"\x02\x02\x08\x01\x01\x01\x01\x01\x0A"), "\\f'a-");
    // Six marks and t͡ʃ: nine units of SAPI's IPA, seven once t͡ʃ is the
    // engine's ligature, so the phoneme is still read whole.
    EXPECT_EQ(phonetics.PhoneIdsToPhonetic(u"\x01\x01\x01\x01\x01\x01\x15"), "\\fp21-");
}

TEST_F(EnginePhoneticsTest, AnIpaLanguageTakesTheLongestRunThatNamesAPhoneme) {
    phonetics.setLanguage(2057);
    utils.exact[utils.codeOf(u"t")] = "t";
    utils.exact[utils.codeOf(u"t\u0361\u0283")] = "tS";
    utils.exact[utils.codeOf(u"a\u0361i")] = "aI";
    utils.exact[utils.codeOf(u"a")] = "a";
    utils.exact[utils.codeOf(u"e\u026A")] = "eI";
    struct Case {
        std::u16string_view ids;
        const char* phonetic;
    } cases[] = {
        {u"t\u0361\u0283a\u0361i", "\\ftS-aI-"},
        {u"ta", "\\ft-a-"},
        {u"t\u01C3a", "\\ft-a-"},  // the click names nothing and is passed over
        {u"e\u0361i", "\\feI-"},
        {u"e\u0361\u026A", "\\feI-"},
        {u"", "\\f"},
    };
    for (const Case& c : cases) EXPECT_EQ(phonetics.PhoneIdsToPhonetic(c.ids), c.phonetic);
    EXPECT_TRUE(utils.nearest.empty());  // an IPA language asks for the exact phoneme only
}

TEST_F(EnginePhoneticsTest, APronunciationListGivesItsLastPronunciation) {
    phonetics.setLanguage(1034);
    knowEveryPhoneOf(1034);
    const std::vector<PhoneIds> pronunciations = {u"\x0A", u"\x15\x0D"};
    EXPECT_EQ(phonetics.PronunciationToPhonetic(pronunciations), "\\fp21-p13- ");
    EXPECT_EQ(phonetics.PronunciationToPhonetic({}), "");
}

}  // namespace
}  // namespace engine_phonetics_test
}  // namespace sapi
