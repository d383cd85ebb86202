// The phonetic services through the C interface, on a test voice with the
// Spanish module (whose phoneme "a" has the IPA code 0x00C00000): the
// phoneme table printed, phonetic strings checked, the IPA utilities, and
// the language guess with the test guesser.
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include "core/descriptors/descriptors.h"
#include "core/handle/instance_handle.h"
#include "core/session/voice_cache.h"
#include "core/stage/stage_records.h"
#include "core/testing/stub_stages.h"
#include "plat/dynlib.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

constexpr IpaCode kIpaA = 0x00C00000;
constexpr uint8_t kCodeA = 5;

struct PhoneticsTest : testing::Test {
    stubs::Pipeline pipeline;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;

    virtual void prepareSession(SNVSessionRecord*) {}
    void SetUp() override {
        SNVSessionRecord* session = pipeline.session;
        prepareSession(session);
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

// The test guesser tells SPANISH for a text with "hola", ITALIAN for one
// with "ciao", ENGLISH otherwise, and lists "SPANISH;ITALIAN;ENGLISH".
struct LanguageGuessTest : PhoneticsTest {
    void (*control)(uint32_t omit, uint32_t fail) = nullptr;
    testsupport::TempDir dir;

    void prepareSession(SNVSessionRecord* session) override {
        session->guesser.load = 1;
        SNVBindLanguageGuesser(&session->guesser, (testsupport::libDir() + "/test-guesser").c_str());
        ASSERT_TRUE(session->guesser.enabled) << "test guesser not found";
        control = reinterpret_cast<void (*)(uint32_t, uint32_t)>(
            plat::librarySymbol(static_cast<plat::LibraryHandle>(session->guesser.library.module), "guesser_test_set"));
        control(0, 0);
    }
    void TearDown() override {
        control(0, 0);
        PhoneticsTest::TearDown();
    }
};

TEST_F(LanguageGuessTest, AnswersByTextInputAndWhatTheGuesserOffers) {
    constexpr uint32_t kBuffer = 1, kFile = 2, kAnsi = 1, kDetect = 10, kPlain = 1;
    const std::string file = dir.write("text.txt", "ciao a tutti");
    struct Case {
        const char* what;
        uint32_t omit;
        const void* text;
        uint32_t inputType;
        uint32_t coding;
        SNVResult result;
        const char* answer;
    } cases[] = {
        {"a buffer", 0, "hola a todos", kBuffer, kAnsi, TTS_OK, "SPANISH"},
        {"a file", 0, file.c_str(), kFile, kAnsi, TTS_OK, "ITALIAN"},
        {"no text: the list", 0, nullptr, kBuffer, kAnsi, TTS_OK, "SPANISH;ITALIAN;ENGLISH"},
        {"no list procedure", 1u << 7, nullptr, kBuffer, kAnsi, TTS_OK,
         "ITALIAN;SPANISH;GERMAN;ENGLISH;FRENCH;PORTUGUESE;SWEDISH;CATALAN;GREEK;GREEKLISH"},
        {"plain detection only", 1u << 6, "hola", kBuffer, kAnsi, TTS_OK, "SPANISH"},
        {"no detection", (1u << 6) | (1u << 4), "hola", kBuffer, kAnsi, SNV_ERR_GUESSER_UNAVAILABLE, ""},
        {"detected coding of a buffer", 0, "hola", kBuffer, kDetect, TTS_E_INVALID_ARGUMENT, ""},
        {"a missing file", 0, "/no/such/file.txt", kFile, kAnsi, SNV_ERR_OPEN_SOURCE, ""},
    };
    for (const Case& c : cases) {
        control(c.omit, 0);
        char out[TTS_TEXT_SIZE] = "";
        EXPECT_EQ(ttsLanguageGuess(instance, c.text, c.inputType, c.coding, kPlain, out), c.result) << c.what;
        EXPECT_STREQ(out, c.answer) << c.what;
    }
}

TEST_F(LanguageGuessTest, ASwitchedOffGuesserIsReported) {
    pipeline.session->guesser.load = 0;
    char out[TTS_TEXT_SIZE] = "";
    EXPECT_EQ(ttsLanguageGuess(instance, "hola", 1, 1, 1, out), SNV_ERR_GUESSER_UNAVAILABLE);
    EXPECT_STREQ(ttsGetError(instance), "Language Guesser has been disabled - check your settings\n");
    pipeline.session->guesser.load = 1;
}

}  // namespace
