// The phonetic services through the C interface, on a test voice with the
// Spanish module (whose phoneme "a" has the IPA code 0x00C00000): the
// phoneme table printed, phonetic strings checked, and the IPA utilities.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include "core/descriptors/descriptors.h"
#include "core/handle/instance_handle.h"
#include "core/session/voice_cache.h"
#include "core/stage/stage_records.h"
#include "core/testing/stub_stages.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

constexpr IpaCode kIpaA = 0x00C00000;
constexpr uint8_t kCodeA = 5;

struct PhoneticsTest : testing::Test {
    stubs::Pipeline pipeline;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;

    void SetUp() override {
        SNVSessionRecord* session = pipeline.session;
        std::snprintf(session->settings.dataPath, sizeof session->settings.dataPath, "%s", API_TEST_VOICES);
        std::snprintf(session->settings.libraryPath, sizeof session->settings.libraryPath, "%s",
                      testsupport::libDir().c_str());
        ASSERT_TRUE(SNVCatalogueCreate(&session->catalogue));
        ASSERT_TRUE(SNVVoiceCacheInit(&session->voices));
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
    }
    void TearDown() override { EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK); }
    void openVoice() { ASSERT_EQ(ttsNewVoice(&voice, instance, "Lucia", 16000, "l"), TTS_OK) << ttsGetError(instance); }
    const TabellaFonemi* table() { return reinterpret_cast<SNVInstanceHandle*>(instance)->engine->shared.fon.phonemes; }
    std::string transcription(const char* text, SNVResult expected = TTS_OK) {
        static char out[TTS_PHONETIC_TEXT_SIZE];
        out[0] = 0;
        uint32_t duration = 99;
        EXPECT_EQ(ttsPhoneticTranscription(voice ? voice : instance, text, out, &duration, 0, 0), expected)
            << text << ": " << ttsGetError(instance);
        if (expected == TTS_OK) {
            EXPECT_EQ(duration, 0u) << text;
        }
        return out;
    }
};

TEST_F(PhoneticsTest, WithoutAVoiceThereIsNoPhonemeTableToPrint) {
    transcription("*****", SNV_ERR_SPEAKER_VALUE);
    EXPECT_STREQ(ttsGetError(instance), "No voice has been opened yet for this instance\n");
}

TEST_F(PhoneticsTest, TheTableItselfIsPrintedForItsTwoRequests) {
    openVoice();
    const std::string names = transcription("*****");
    EXPECT_NE(names.find(" a "), std::string::npos) << names;
    EXPECT_EQ(names.back(), ' ');
    EXPECT_NE(transcription("**:-)**").find("a,"), std::string::npos);
    transcription("hola", TTS_E_NOT_IMPLEMENTED);
}

TEST_F(PhoneticsTest, PhoneticStringsAreCheckedAgainstTheVoicesTable) {
    openVoice();
    EXPECT_EQ(ttsCheckPhoneticTranscription(voice, "o-l-a"), TTS_OK) << ttsGetError(instance);
    EXPECT_NE(ttsCheckPhoneticTranscription(voice, "o-zz-a"), TTS_OK);
}

TEST_F(PhoneticsTest, UtilitiesAnswerBySubFunction) {
    openVoice();
    char16_t base[3] = {};
    char16_t ipa[32] = u"";
    char names[] = "a-nosuch";
    struct Case {
        const char* what;
        intptr_t result;
        intptr_t expected;
    } cases[] = {
        {"3: IPA text to code", ttsPhoneticUtils(3, u"a"), static_cast<intptr_t>(kIpaA)},
        {"3: no IPA symbol", ttsPhoneticUtils(3, u"1"), -1},
        {"4: rows", ttsPhoneticUtils(4, instance), static_cast<intptr_t>(table()->count)},
        {"4: not an instance", ttsPhoneticUtils(4, voice), static_cast<intptr_t>(TTS_E_INVALID_HANDLE)},
        {"2: not an instance", ttsPhoneticUtils(2, voice, ipa, names), static_cast<intptr_t>(TTS_E_INVALID_HANDLE)},
        {"2: no names", ttsPhoneticUtils(2, instance, ipa, nullptr), static_cast<intptr_t>(SNV_ERR_REFUSED)},
        {"2: names", ttsPhoneticUtils(2, instance, ipa, names), 0},
        {"5: base text", ttsPhoneticUtils(5, kIpaA, base), reinterpret_cast<intptr_t>(base)},
        {"0: not an instance", ttsPhoneticUtils(0, voice, kIpaA), 0},
        {"7: unknown", ttsPhoneticUtils(7, instance), 0},
    };
    testing::internal::CaptureStderr();  // the refused handles are reported there
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::u16string(ipa), u"a ") << "an unknown name gives one blank";
    EXPECT_EQ(std::u16string(base), u"a");
    EXPECT_STREQ(reinterpret_cast<const char*>(ttsPhoneticUtils(0, instance, kIpaA)), "a");
    EXPECT_STREQ(reinterpret_cast<const char*>(ttsPhoneticUtils(6, instance, kIpaA)), "a");
}

TEST_F(PhoneticsTest, APhonemeListIsWalkedUpToItsEnd) {
    openVoice();
    FonPhonemeType phonemes[FON_SENTENCE_PHONEMES] = {};
    phonemes[0].duration = 80;
    phonemes[0].code = kCodeA;
    phonemes[1].code = FON_CODE_END;
    FonSentenceType list{};
    list.phonemes = phonemes;
    list.voicePhonemes = table();
    IpaCode code = 0;
    uint32_t duration = 0;
    int32_t index = 0;
    EXPECT_EQ(ttsPhoneticUtils(1, &list, &code, &duration, &index), 1);
    EXPECT_EQ(code, kIpaA);
    EXPECT_EQ(duration, 80u);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ttsPhoneticUtils(1, &list, &code, &duration, &index), 0);
    EXPECT_EQ(index, 1) << "the index stays at the end";
}

}  // namespace
