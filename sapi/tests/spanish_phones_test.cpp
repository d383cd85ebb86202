// The Spanish phone table against the engine itself: the test voice fixvox
// (castilian, language 3082) with the Spanish module answers the phoneme
// look-ups.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "engine_phonetics.h"
#include "ipa_rewriting.h"
#include "stts.hpp"
#include "testsupport/tempdir.h"

namespace sapi {
namespace spanish_phones_test {
namespace {

struct SpanishPhonesTest : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<CttsVoice> voice;
    PhoneticUtils utils;
    EnginePhonetics phonetics{utils};

    void SetUp() override {
        const std::string source = dir.write("voices.ses", std::string("DataPath = ") + SAPI_TEST_VOICES +
                                                               "\nLibraryPath = " + testsupport::libDir() + "\n");
        try {
            voice = std::make_unique<CttsVoice>(source.c_str(), "fixvox", 16000, "l");
        } catch (const CttsError& e) {
            FAIL() << e.GetText();
        }
        utils.setInstance(voice->GetInstance()->GetHandle());
    }

    // The code the engine gives its phoneme of that name.
    IpaCode codeOf(const std::string& name) {
        std::vector<char16_t> ipa(TTS_TEXT_SIZE / sizeof(char16_t));
        std::string names = name;
        EXPECT_EQ(ttsPhoneticUtils(TTS_PHONETIC_IPA_TEXT, utils.instance(), ipa.data(), names.data()), 0) << name;
        return utils.ipaCode(ipa.data());
    }
};

const std::u16string_view idText(const SapiPhoneRow& row) {
    return {reinterpret_cast<const char16_t*>(&row.phoneId), 1};
}

// Every row of the Spanish table: the engine phoneme its id names (none for
// a mark or for ø, which Spanish lacks), and the phone and viseme that
// phoneme reports back. j͡j has no phoneme of its own: the nearest is the
// glide j, which reports its own row.
TEST_F(SpanishPhonesTest, EveryRowRoundTripsThroughTheVoicesPhonemes) {
    struct Case {
        uint16_t id;
        const char* name;
        PhoneViseme reported;
    } cases[] = {
        {1, "", {}},          {2, "", {}},          {3, "", {}},          {4, "", {}},         {5, "", {}},
        {6, "", {}},          {7, "", {}},          {8, "", {}},          {9, "", {}},         {10, "a", {10, 2}},
        {11, "e", {11, 4}},   {12, "i", {12, 6}},   {13, "o", {13, 8}},   {14, "u", {14, 7}},  {15, "tt", {15, 19}},
        {16, "dd", {16, 19}}, {17, "p", {17, 21}},  {18, "b", {18, 21}},  {19, "k", {19, 20}}, {20, "g", {20, 20}},
        {21, "T$", {21, 16}}, {22, "j", {33, 6}},   {23, "f", {23, 18}},  {24, "s", {24, 15}}, {25, "x", {25, 12}},
        {26, "m", {26, 21}},  {27, "n", {27, 19}},  {28, "Gn", {28, 19}}, {29, "l", {29, 14}}, {30, "", {}},
        {31, "hr", {31, 13}}, {32, "r:", {32, 13}}, {33, "j", {33, 6}},   {34, "w", {34, 7}},  {35, "Th", {35, 17}},
    };
    for (LanguageId language : {3082, 1034}) {
        phonetics.setLanguage(language);
        ASSERT_EQ(phonetics.phoneTable().size(), std::size(cases));
        for (const Case& c : cases) {
            const SapiPhoneRow& row = phonetics.phoneTable()[c.id - 1];
            const std::string name = phonetics.PhoneGroupToPhonetic(idText(row));
            EXPECT_EQ(name, c.name) << language << " phone " << c.id;
            if (name.empty()) continue;
            EXPECT_EQ(phonetics.PhonemeToPhoneViseme(language, codeOf(name)), c.reported)
                << language << " phone " << c.id;
        }
    }
}

TEST_F(SpanishPhonesTest, ChIsTheLigatureAffricateAndAWordReachesTheVoiceWhole) {
    phonetics.setLanguage(3082);
    EXPECT_EQ(EnginePhonemeToIpa(utils, codeOf("T$")), u"t\u0361\u0283");
    EXPECT_EQ(utils.baseSymbols(codeOf("T$")), u"\u02A7");
    // "chacho": t͡ʃ ˈa t͡ʃ o; the stress mark makes one group with its vowel.
    const std::u16string ids = {21, 8, 10, 21, 13};
    const std::string phonetic = phonetics.PhoneIdsToPhonetic(ids);
    ASSERT_EQ(phonetic, "\\fT$-`a-T$-o-");
    EXPECT_EQ(ttsCheckPhoneticTranscription(voice->GetHandle(), phonetic.c_str() + 2), TTS_OK)
        << phonetic << ": " << ttsGetError(voice->GetInstance()->GetHandle());
}

}  // namespace
}  // namespace spanish_phones_test
}  // namespace sapi
