// The phonetic services through the C interface, on a test voice with the
// Spanish module (whose phoneme "a" has the IPA code 0x00C00000): the
// phoneme table printed, phonetic strings checked, the IPA utilities, and
// the language guess with the test guesser.
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/handle/instance_handle.h"
#include "core/session/voice_cache.h"
#include "core/stage/stage_records.h"
#include "plat/dynlib.h"
#include "stts.h"
#include "stts.hpp"
#include "test_voices_session.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"

namespace phonetics_test {
namespace {

// Checks the phonetic calls at two depths. PhoneticsTest opens an instance through the C interface
// on the session of a stub pipeline, whose paths, catalogue and voice cache it sets up by hand;
// LanguageGuessTest adds the test guesser to that session before the instance exists.
// TranscriptionTest opens a whole voice from a session file in a temporary folder, so that texts
// pass through the engine's own stages. Output buffers and durations are often filled with odd
// values before a call, so that an answer the call did not write is noticed.
constexpr IpaCode kIpaA = 0x00C00000;
// The code of the same phoneme in the voice's own table; the phoneme list test puts 5 in and
// expects kIpaA out, so the two constants must change together.
constexpr uint8_t kCodeA = 5;

struct PhoneticsTest : testing::Test {
    stubs::Pipeline pipeline;
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;

    // A derived fixture changes the session here; SetUp calls it first, before the catalogue and
    // the instance are made.
    virtual void prepareSession(SNVSessionRecord*) {}
    void SetUp() override {
        SNVSessionRecord* session = pipeline.session;
        prepareSession(session);
        // The paths are in place before the catalogue is created, and the catalogue and the voice
        // cache before the instance that will open voices from them.
        std::snprintf(session->settings.dataPath, sizeof session->settings.dataPath, "%s", API_TEST_VOICES);
        std::snprintf(session->settings.libraryPath, sizeof session->settings.libraryPath, "%s",
                      testsupport::libDir().c_str());
        ASSERT_TRUE(SNVCatalogueCreate(&session->catalogue));
        ASSERT_TRUE(SNVVoiceCacheInit(&session->voices));
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
    }
    void TearDown() override { EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK); }
    // Kept out of SetUp because one test needs an instance that has no voice yet.
    void openVoice() { ASSERT_EQ(ttsNewVoice(&voice, instance, "Lucia", 16000, "l"), TTS_OK) << ttsGetError(instance); }
    // The table comes with the voice, so the tests call openVoice before they ask for it.
    const TabellaFonemi* table() { return SNVAsInstance(instance)->engine->shared.fon.phonemes; }
    // Asks through the voice once one is open, else through the instance, and returns a copy of
    // the text, since the static buffer is used again by the next call.
    std::string transcription(const char* text, SNVResult expected = TTS_OK) {
        static char out[TTS_PHONETIC_TEXT_SIZE];
        out[0] = 0;
        // The odd start value shows that a successful table request really writes its duration,
        // which is 0.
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
    // The blanks on both sides make sure that "a" stands as a name of its own and not as part of a
    // longer one.
    EXPECT_NE(names.find(" a "), std::string::npos) << names;
    EXPECT_EQ(names.back(), ' ');
    // The second request prints the table in another form, where a comma follows the name.
    EXPECT_NE(transcription("**:-)**").find("a,"), std::string::npos);
}

TEST_F(PhoneticsTest, PhoneticStringsAreCheckedAgainstTheVoicesTable) {
    openVoice();
    EXPECT_EQ(ttsCheckPhoneticTranscription(voice, "o-l-a"), TTS_OK) << ttsGetError(instance);
    // One name that is not in the table, "zz", is enough for the whole string to fail.
    EXPECT_NE(ttsCheckPhoneticTranscription(voice, "o-zz-a"), TTS_OK);
}

TEST_F(PhoneticsTest, UtilitiesAnswerBySubFunction) {
    openVoice();
    // The calls run while the table below is built, in the order written, so base and ipa are
    // already filled when the loop compares the results.
    char16_t base[3] = {};
    char16_t ipa[32] = u"";
    // "a" gives its IPA letter and "nosuch" a blank, so two names become the two characters "a "
    // and the call still returns 0.
    char names[] = "a-nosuch";
    struct Case {
        const char* what;
        // One type holds every kind of answer: a code, a count, an error value or the address of a
        // text or buffer.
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
    // Sub-functions 0 and 6 answer with the address of a text, which has to be cast back before it
    // can be compared.
    EXPECT_STREQ(reinterpret_cast<const char*>(ttsPhoneticUtils(0, instance, kIpaA)), "a");
    EXPECT_STREQ(reinterpret_cast<const char*>(ttsPhoneticUtils(6, instance, kIpaA)), "a");
}

TEST_F(PhoneticsTest, APhonemeListIsWalkedUpToItsEnd) {
    openVoice();
    FonPhonemeType phonemes[FON_SENTENCE_PHONEMES] = {};
    phonemes[0].duration = 80;
    phonemes[0].code = kCodeA;
    // The end code, not a count, closes the list; without it the walk would have nothing to stop
    // at.
    phonemes[1].code = FON_CODE_END;
    FonSentenceType list{};
    list.phonemes = phonemes;
    // The list carries the voice's table, which is what turns the code 5 into its IPA code.
    list.voicePhonemes = table();
    IpaCode code = 0;
    uint32_t duration = 0;
    // The index goes in and comes out: the first call reads entry 0, returns 1 and leaves 1; the
    // second finds the end code at entry 1, returns 0 and leaves the index there.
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
    // Steers the test guesser: the bits of omit hide some of its procedures; the tests here leave
    // fail at 0.
    void (*control)(uint32_t omit, uint32_t fail) = nullptr;
    testsupport::TempDir dir;

    void prepareSession(SNVSessionRecord* session) override {
        // Loading is switched on before the library is bound, and the check after it ends the
        // preparation if the guesser was not found, before its module is used.
        session->guesser.load = 1;
        SNVBindLanguageGuesser(&session->guesser, (testsupport::libDir() + "/test-guesser").c_str());
        ASSERT_TRUE(session->guesser.enabled) << "test guesser not found";
        // The symbol is taken from the module the session has bound, so the test steers the same
        // guesser that the session asks.
        control = reinterpret_cast<void (*)(uint32_t, uint32_t)>(
            plat::librarySymbol(static_cast<plat::LibraryHandle>(session->guesser.library.module), "guesser_test_set"));
        // Cleared here and again in TearDown, so that procedures hidden by one test stay available
        // to the next.
        control(0, 0);
    }
    void TearDown() override {
        // The guesser is put back first, while the instance and the session that hold it still
        // exist.
        control(0, 0);
        PhoneticsTest::TearDown();
    }
};

TEST_F(LanguageGuessTest, AnswersByTextInputAndWhatTheGuesserOffers) {
    constexpr uint32_t kBuffer = 1, kFile = 2, kAnsi = 1, kDetect = 10, kPlain = 1;
    const std::string file = dir.write("text.txt", "ciao a tutti");
    struct Case {
        const char* what;
        // Bit 7 hides the list, and a fixed list of ten languages is given instead. Bit 6 alone
        // still leaves plain detection to answer; bits 6 and 4 together leave no detection, and
        // the guess is refused.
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
        // Set anew for each case, so what one case hides does not carry over to the next.
        control(c.omit, 0);
        // Emptied for each case, so a refused call is also seen to leave no answer of an earlier
        // one.
        char out[TTS_TEXT_SIZE] = "";
        EXPECT_EQ(ttsLanguageGuess(instance, c.text, c.inputType, c.coding, kPlain, out), c.result) << c.what;
        EXPECT_STREQ(out, c.answer) << c.what;
    }
}

TEST_F(LanguageGuessTest, ASwitchedOffGuesserIsReported) {
    // The library is already bound and enabled by now, so the refusal shows that the switch is
    // looked at on each guess and not only when binding.
    pipeline.session->guesser.load = 0;
    char out[TTS_TEXT_SIZE] = "";
    EXPECT_EQ(ttsLanguageGuess(instance, "hola", 1, 1, 1, out), SNV_ERR_GUESSER_UNAVAILABLE);
    EXPECT_STREQ(ttsGetError(instance), "Language Guesser has been disabled - check your settings\n");
    pipeline.session->guesser.load = 1;
}

// Ordinary texts read by the engine's own stages as far as the phonemes,
// with the Spanish test voice of a session of its own.
struct TranscriptionTest : testing::Test {
    // Declared before the voice and so destroyed after it: the folder with the session file is
    // still there while the voice closes.
    testsupport::TempDir dir;
    std::unique_ptr<CttsVoice> voice;
    char out[TTS_PHONETIC_TEXT_SIZE] = {};
    uint32_t duration = 0;

    void SetUp() override {
        const std::string source = api_test::writeVoicesSession(dir);
        // The constructor reports failure by throwing; caught here, it fails the test with the
        // engine's own text, and the test body, which would use a null voice, does not run.
        try {
            voice = std::make_unique<CttsVoice>(source.c_str(), "fixvox", 16000, "l");
        } catch (const CttsError& e) {
            FAIL() << e.GetText();
        }
    }
    ttsHandleType handle() { return voice->GetHandle(); }
    SNVResult transcribe(const void* text, uint32_t coding = 0, uint32_t readingMode = 0) {
        // Marks the text and the duration with values no test expects, so a call that returns
        // TTS_OK without writing them is found out.
        std::memset(out, 'x', 8);
        out[8] = 0;
        duration = 12345;
        return ttsPhoneticTranscription(handle(), text, out, &duration, coding, readingMode);
    }
};

TEST_F(TranscriptionTest, TextsGiveTheirPhonemeNamesWithoutTheFinalPause) {
    struct Case {
        const char* text;
        uint32_t coding, readingMode;
        // A comma gives "#" and a full stop between sentences "@", while the last full stop gives
        // nothing; an empty line gives "@ @". The accented letter is two bytes in UTF-8 and one in
        // the ANSI coding, yet both spellings give the same names.
        const char* expected;
    } cases[] = {
        {"hola", 0, 0, "`o l a"},
        {"hola, amigo. Adios.", 0, 0, "`o l a # a m `i GH o @ a DH j `o s"},
        {"hola\n\nadios", TTS_CODING_ANSI, TTS_READING_MULTILINE, "`o l a @ @ a DH j `o s"},
        {"<speak version=\"1.0\" xml:lang=\"es\">hola</speak>", 0, TTS_READING_SSML, "`o l a"},
        {"adi\xC3\xB3s", TTS_CODING_UTF8, 0, "a DH j `o s"},
        {"adi\xF3s", TTS_CODING_ANSI, 0, "a DH j `o s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(transcribe(c.text, c.coding, c.readingMode), TTS_OK) << c.text << ": " << ttsGetError(handle());
        EXPECT_STREQ(out, c.expected) << c.text;
        EXPECT_GT(duration, 0u) << c.text;
    }
}

TEST_F(TranscriptionTest, TheInstanceReadsAsBeforeAfterwards) {
    ASSERT_EQ(transcribe("hola"), TTS_OK) << ttsGetError(handle());
    // Kept to compare with the second run: the same text must take the same time, not the sum of
    // both.
    const uint32_t single = duration;
    ASSERT_EQ(transcribe("hola"), TTS_OK);
    EXPECT_STREQ(out, "`o l a") << "nothing left over from the text before";
    EXPECT_EQ(duration, single);
    SNVInstanceRecord* engine = SNVAsInstance(voice->GetInstance()->GetHandle())->engine;
    // A transcription goes only as far as the phonemes, so the full range of modules must be back
    // afterwards, or a later read would stop short of the audio.
    EXPECT_EQ(engine->modules.first, uint32_t{SNV_TOP});
    EXPECT_EQ(engine->modules.last, uint32_t{SNV_ACU});
    // Nothing may stay queued and the engine must be idle, so that the blocking read below can
    // start at once.
    EXPECT_EQ(engine->readList->count, 0);
    EXPECT_EQ(engine->state, SNV_STATE_IDLE);
    EXPECT_EQ(ttsRead(handle(), "hola", TTS_INPUT_BUFFER, 0, 0, TTS_PROCESSING_BLOCKING), TTS_OK)
        << ttsGetError(handle());
}

TEST_F(TranscriptionTest, AnEmptyTextGivesNothing) {
    // The helper has marked both outputs, so the empty text and the duration 0 must come from the
    // call itself.
    ASSERT_EQ(transcribe(""), TTS_OK);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(duration, 0u);
}

TEST_F(TranscriptionTest, BadArgumentsAreRefusedWithTheirMessage) {
    struct Case {
        const char* name;
        // The calls are stored and run only in the loop, so that the error text of each is read
        // before the next one replaces it.
        std::function<SNVResult()> call;
        const char* message;
    } cases[] = {
        {"autodetected coding", [&] { return transcribe("hola", TTS_CODING_DETECT); },
         "Autodetect text coding is not allowed\n"},
        {"no text", [&] { return transcribe(nullptr); }, "Requires a text and an output buffer\n"},
        {"no output", [&] { return ttsPhoneticTranscription(handle(), "hola", nullptr, &duration, 0, 0); },
         "Requires a text and an output buffer\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), SNV_ERR_ARGUMENT) << c.name;
        EXPECT_STREQ(ttsGetError(handle()), c.message) << c.name;
    }
    // It also shows that the same instance still transcribes after three refusals.
    EXPECT_EQ(ttsPhoneticTranscription(handle(), "hola", out, nullptr, 0, 0), TTS_OK) << "the duration is optional";
    EXPECT_STREQ(out, "`o l a");
}

TEST_F(TranscriptionTest, ALongTranscriptionIsCutAtTheBufferSize) {
    // The text has at least as many characters as the buffer, and its names take more room than
    // its letters: "hola" has 4 characters, "`o l a" has 6. The result therefore cannot fit whole.
    std::string text;
    while (text.size() < TTS_PHONETIC_TEXT_SIZE) text += "hola amigo. ";
    // The 16 extra bytes belong to the test and not to the buffer size the call knows.
    std::vector<char> guarded(TTS_PHONETIC_TEXT_SIZE + 16, '#');
    ASSERT_EQ(ttsPhoneticTranscription(handle(), text.c_str(), guarded.data(), &duration, 0, 0), TTS_OK)
        << ttsGetError(handle());
    // A cut text fills the buffer but for its closing zero, which sits at index
    // TTS_PHONETIC_TEXT_SIZE - 1; the byte checked next is the first one beyond.
    EXPECT_EQ(std::strlen(guarded.data()), size_t{TTS_PHONETIC_TEXT_SIZE - 1});
    EXPECT_EQ(guarded[TTS_PHONETIC_TEXT_SIZE], '#') << "nothing written past the buffer";
}

}  // namespace
}  // namespace phonetics_test
