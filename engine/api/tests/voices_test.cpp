// Voice handles through the C interface, on stub stages with the test voices
// and the Spanish module: voices opened, activated and deleted, voices that
// voice tags load, prosody set through a voice, an instance deleted with its
// voices, and a voice deleted from another thread while the instance reads.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "core/handle/instance_handle.h"
#include "core/handle/voice_handles.h"
#include "core/session/voice_cache.h"
#include "stts.h"
#include "stts.hpp"
#include "test_voices_session.h"
#include "testing/stub_stages.h"
#include "testsupport/tempdir.h"
#include "testsupport/wait.h"

namespace voices_test {
namespace {

// The coding, the input type and the processing mode change little between the tests, so they get
// short names here; read() below fills in the first two and the multi-line mode.
constexpr uint32_t kBuffer = TTS_INPUT_BUFFER, kAnsi = TTS_CODING_ANSI, kMultiLine = TTS_READING_MULTILINE,
                   kNonBlocking = TTS_PROCESSING_NONBLOCKING, kBlocking = TTS_PROCESSING_BLOCKING;

// CAT's defaults as a stage the table names: counted, so that a test sees
// that ttsSetDefaultAttributes reached the stages through the table.
int defaultsSet = 0;
// Stands in for the CAT stage's setDefaults operation: it changes no prosody value, so whatever
// the instance has after ttsSetDefaultAttributes was there before.
SNVResult countDefaults(void*) {
    ++defaultsSet;
    return SNV_OK;
}

// The application's function: the texts of the error events, raised on the
// synthesis thread while a blocking read waits.
int32_t TTSAPI collectErrors(uint32_t event, uintptr_t param, intptr_t user) {
    // For an error event param is the address of the text. The text is copied into the vector
    // whose address was registered as the user value, so it can be compared after the read has
    // returned.
    if (event == TTSEVT_ERROR)
        reinterpret_cast<std::vector<std::string>*>(user)->push_back(reinterpret_cast<const char*>(param));
    return 0;
}

// Each test gets its own pipeline of stub stages and one instance on its session. SetUp fills in
// by hand what the session needs for voices, and TearDown checks that no shared voice is still
// held.
struct VoiceHandlesTest : testing::Test {
    stubs::Pipeline pipeline;
    // A copy of the stub table, so that setting setDefaults leaves the stub's own table alone. It
    // is a member because its address is handed to SNVSetStage and has to last for the whole test.
    SNVStageOperations catWithDefaults = stubs::Stage<SNV_CAT>::operations;
    ttsHandleType instance = nullptr;

    void SetUp() override {
        SNVSessionRecord* session = pipeline.session;
        std::snprintf(session->settings.dataPath, sizeof session->settings.dataPath, "%s", API_TEST_VOICES);
        std::snprintf(session->settings.libraryPath, sizeof session->settings.libraryPath, "%s",
                      testsupport::libDir().c_str());
        // The session record comes from the stub pipeline, so its catalogue and voice cache are
        // made here, before an instance is opened on it.
        ASSERT_TRUE(SNVCatalogueCreate(&session->catalogue));
        ASSERT_TRUE(SNVVoiceCacheInit(&session->voices));
        catWithDefaults.setDefaults = countDefaults;
        SNVSetStage(SNV_CAT, &catWithDefaults);
        // The counter is global and would otherwise carry over from an earlier test in the same
        // process.
        defaultsSet = 0;
        ASSERT_EQ(ttsNewInstance(&instance, SNVToHandle(pipeline.sessionHandle), nullptr), TTS_OK);
    }
    // A test that deletes the instance itself sets it to nullptr, which skips the deletion here.
    // The count is read afterwards because deleting the instance also releases the voices still
    // open in it.
    void TearDown() override {
        if (instance) {
            EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
        }
        EXPECT_EQ(pipeline.session->preloadedCount, 0) << "every shared voice released with its last handle";
    }

    SNVInstanceRecord* engine() { return SNVAsInstance(instance)->engine; }
    // A failure is recorded but does not stop the test, and nullptr is returned. A test that
    // depends on the handle has to assert it itself.
    ttsHandleType newVoice(const char* speaker) {
        ttsHandleType voice = nullptr;
        EXPECT_EQ(ttsNewVoice(&voice, instance, speaker, 16000, "l"), TTS_OK) << ttsGetError(instance);
        return voice;
    }
    // Gives "*" when the instance has no voice. The sample rate and the coding are not asked for,
    // hence the two null pointers.
    std::string activeVoice() {
        char name[SNV_VOICE_NAME_SIZE] = "";
        EXPECT_EQ(ttsGetActiveVoice(instance, name, nullptr, nullptr), TTS_OK);
        return name;
    }
    int32_t voiceCount() { return engine()->voiceHandles->count; }
    int32_t descriptorCount() { return engine()->voiceDescriptors->count; }
    // Blocking unless told otherwise, so that a test can look at voices and events as soon as the
    // call returns.
    SNVResult read(const char* text, uint32_t mode = kBlocking) {
        return ttsRead(instance, text, kBuffer, kAnsi, kMultiLine, mode);
    }
};

TEST_F(VoiceHandlesTest, VoicesActivateInTurnAndDeletingTheActiveOneFallsBackToTheFirstThenToNone) {
    ttsHandleType lucia = newVoice("Lucia");
    EXPECT_EQ(activeVoice(), "Lucia");
    ttsHandleType jorge = newVoice("Jorge");
    EXPECT_EQ(activeVoice(), "Jorge") << "a new voice is activated";
    EXPECT_EQ(descriptorCount(), 2);
    EXPECT_EQ(pipeline.session->preloadedCount, 2);

    ASSERT_EQ(ttsActivateVoice(lucia), TTS_OK);
    EXPECT_EQ(activeVoice(), "Lucia");
    // Jorge is made active again so that the deletion hits the voice in force. Only then does the
    // change back to Lucia show the fallback.
    ASSERT_EQ(ttsActivateVoice(jorge), TTS_OK);
    ASSERT_EQ(ttsDeleteVoice(jorge), TTS_OK);
    EXPECT_EQ(activeVoice(), "Lucia") << "the first voice left";
    EXPECT_EQ(voiceCount(), 1);
    EXPECT_EQ(descriptorCount(), 1);
    // jorge still holds the old handle value, which must be recognised as closed and answered with
    // a result.
    EXPECT_EQ(ttsActivateVoice(jorge), TTS_E_INVALID_HANDLE) << "a deleted voice is refused";

    ASSERT_EQ(ttsDeleteVoice(lucia), TTS_OK);
    EXPECT_EQ(activeVoice(), "*");
    EXPECT_EQ(voiceCount(), 0);
    EXPECT_EQ(descriptorCount(), 0);
    EXPECT_EQ(pipeline.session->preloadedCount, 0);
}

// Three voices are needed here. If deleting Jorge wrongly fell back to the first voice, Lucia
// would be reported; deleting Lucia then shows that losing the first voice does not matter either.
TEST_F(VoiceHandlesTest, DeletingAVoiceThatIsNotInForceKeepsTheVoiceInForce) {
    ttsHandleType lucia = newVoice("Lucia");
    ttsHandleType jorge = newVoice("Jorge");
    ttsHandleType fixvox = newVoice("fixvox");
    ASSERT_NE(fixvox, nullptr);
    ASSERT_EQ(ttsDeleteVoice(jorge), TTS_OK);
    EXPECT_EQ(activeVoice(), "fixvox");
    ASSERT_EQ(ttsDeleteVoice(lucia), TTS_OK);
    EXPECT_EQ(activeVoice(), "fixvox");
}

// The names differ only in case and still give one shared voice and one descriptor: two handles,
// count 1. The first deletion leaves both at 1, and the second takes the descriptor count to 0.
TEST_F(VoiceHandlesTest, TwoHandlesOfOneVoiceShareItsVoiceAndItsDescriptor) {
    ttsHandleType first = newVoice("Lucia");
    ttsHandleType second = newVoice("lucia");
    EXPECT_EQ(pipeline.session->preloadedCount, 1);
    EXPECT_EQ(descriptorCount(), 1);
    ASSERT_EQ(ttsDeleteVoice(first), TTS_OK);
    EXPECT_EQ(descriptorCount(), 1) << "the other handle still speaks with it";
    EXPECT_EQ(pipeline.session->preloadedCount, 1);
    EXPECT_EQ(activeVoice(), "Lucia");
    ASSERT_EQ(ttsDeleteVoice(second), TTS_OK);
    EXPECT_EQ(descriptorCount(), 0);
}

TEST_F(VoiceHandlesTest, WhatANewVoiceLacksIsRefusedAndLeavesTheVoicesAsTheyWere) {
    newVoice("Lucia");
    ttsHandleType voice = nullptr;
    // Each row lacks one thing, in the order in which ttsNewVoice checks them. The last row passes
    // the argument checks and fails in opening the voice.
    const struct {
        ttsHandleType* out;
        const char* speaker;
        const char* coding;
        SNVResult result;
        const char* message;
    } cases[] = {
        {nullptr, "Jorge", "l", TTS_E_INVALID_ARGUMENT, "Requires a valid pointer to ttsHandleType\n"},
        {&voice, nullptr, "l", TTS_E_INVALID_ARGUMENT, "Must specify a speaker name\n"},
        {&voice, "", "l", TTS_E_INVALID_ARGUMENT, "Must specify a speaker name\n"},
        {&voice, "Jorge", nullptr, TTS_E_INVALID_ARGUMENT, "Must specify a sample coding\n"},
        {&voice, "Nadie", "l", SNV_ERR_NOT_FOUND, "Error opening \"Nadie\" voice\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ttsNewVoice(c.out, instance, c.speaker, 16000, c.coding), c.result) << c.message;
        EXPECT_STREQ(ttsGetError(instance), c.message);
        // The same variable serves all rows, so a handle left behind by one refused call would
        // show here.
        EXPECT_EQ(voice, nullptr);
    }
    EXPECT_EQ(voiceCount(), 1);
    EXPECT_EQ(descriptorCount(), 1);
    EXPECT_EQ(activeVoice(), "Lucia");
    EXPECT_EQ(pipeline.session->preloadedCount, 1);
    // A null instance is refused on entry, before the argument checks, so this row needs a call of
    // its own.
    EXPECT_EQ(ttsNewVoice(&voice, nullptr, "Jorge", 16000, "l"), TTS_E_INVALID_HANDLE);
}

TEST_F(VoiceHandlesTest, AVoiceTagLoadsAVoiceThatIsNotOpenYet) {
    newVoice("Lucia");
    ASSERT_EQ(read("\\{voice=Jorge uno"), TTS_OK);
    // The second text has no tag, so finding Jorge active after it shows that the change of voice
    // outlasts the text that asked for it.
    ASSERT_EQ(read("dos"), TTS_OK);
    EXPECT_EQ(activeVoice(), "Jorge");
    EXPECT_EQ(voiceCount(), 2);
    SNVVoiceType* jorge = nullptr;
    ASSERT_TRUE(SNVFindVoiceHandle(&jorge, engine()->voiceHandles, "JORGE"));
    // ttsNewVoice sets this field after the voice is made. A voice that a tag loads does not pass
    // through there, so the field stays null.
    EXPECT_EQ(jorge->instance, nullptr) << "a handle the application never saw";
}

TEST_F(VoiceHandlesTest, AVoiceTagLoadsNothingWhenImplicitLoadingIsDisabled) {
    pipeline.session->settings.disableVoiceImplicitLoading = 1;
    newVoice("Lucia");
    std::vector<std::string> errors;
    ASSERT_EQ(ttsRegisterCallback(instance, reinterpret_cast<void*>(&collectErrors),
                                  reinterpret_cast<intptr_t>(&errors), TTS_CALLBACK_FUNCTION),
              TTS_OK);
    // The unknown voice does not fail the read: the result is TTS_OK, the reason arrives as an
    // error event, and Lucia stays in force.
    ASSERT_EQ(read("\\{voice=Jorge uno"), TTS_OK);
    ASSERT_EQ(read("dos"), TTS_OK);
    EXPECT_EQ(errors, std::vector<std::string>{"Identifier Jorge is unknown. Check the preloaded voice list\n"});
    EXPECT_EQ(activeVoice(), "Lucia");
    EXPECT_EQ(voiceCount(), 1);
}

TEST_F(VoiceHandlesTest, ProsodySetThroughAVoiceIsKeptInIt) {
    ttsHandleType handle = newVoice("Lucia");
    // Points at the live record, so the later checks see each change without fetching it again.
    const SNVVoiceType* voice = SNVAsVoice(handle);
    EXPECT_EQ(voice->pitch.value, 50) << "the instance's at creation";
    EXPECT_EQ(voice->pitch.scale.maximum, 100u);

    ASSERT_EQ(ttsSetPitch(handle, 80), TTS_OK);
    ASSERT_EQ(ttsSetSpeed(instance, 30), TTS_OK);
    // Three zeros do not make an empty scale: the voice then has 0, 100 and 200 as minimum,
    // default and maximum.
    ASSERT_EQ(ttsSetVolumeRange(handle, 0, 0, 0), TTS_OK);
    int32_t pitch = 0;
    ASSERT_EQ(ttsGetPitch(instance, &pitch), TTS_OK);
    EXPECT_EQ(pitch, 80) << "the instance speaks with what the voice set";
    EXPECT_EQ(voice->pitch.value, 80);
    EXPECT_EQ(voice->speed.value, 50) << "set through the instance only";
    EXPECT_EQ(voice->volume.scale.minimum, 0u);
    EXPECT_EQ(voice->volume.scale.defaultValue, 100u);
    EXPECT_EQ(voice->volume.scale.maximum, 200u);
    // The minimum 9 lies above the maximum 1, so the call is refused and the earlier maximum of
    // 100 stays.
    EXPECT_EQ(ttsSetPitchRange(handle, 9, 5, 1), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(voice->pitch.scale.maximum, 100u) << "a refused scale is not kept";

    ASSERT_EQ(ttsSetDefaultAttributes(handle), TTS_OK);
    EXPECT_EQ(defaultsSet, 1);
    // The voice still had speed 50 and the instance 30. The counting stage changes neither, so the
    // voice takes over 30 from the instance.
    EXPECT_EQ(voice->speed.value, 30) << "the voice takes what the instance has after the defaults";
}

TEST_F(VoiceHandlesTest, AnInstanceDeletedWithVoicesOpenDeletesThemAll) {
    ttsHandleType lucia = newVoice("Lucia");
    newVoice("Jorge");
    ASSERT_EQ(read("\\{voice=fixvox uno"), TTS_OK);
    ASSERT_EQ(read("dos"), TTS_OK);
    // Two voices opened by the application and one loaded by the tag; the deletion has to cover
    // both kinds.
    ASSERT_EQ(voiceCount(), 3);
    ASSERT_EQ(ttsDeleteInstance(instance), TTS_OK);
    // Keeps TearDown from deleting the instance a second time.
    instance = nullptr;
    EXPECT_EQ(ttsDeleteVoice(lucia), TTS_E_INVALID_HANDLE);
}

TEST_F(VoiceHandlesTest, AVoiceDeletedFromAnotherThreadWhileTheInstanceReads) {
    ttsHandleType lucia = newVoice("Lucia");
    std::thread deleter;
    // A value other than TTS_OK, so that a deletion that never ran cannot pass the check below.
    SNVResult deleted = ~SNV_OK;
    pipeline.stubs().onData = [&] {
        // Data arrives many times in a reading, but the thread is started once: a std::thread is
        // joinable from its start until it is joined.
        if (!deleter.joinable()) deleter = std::thread([&] { deleted = ttsDeleteVoice(lucia); });
    };
    // Non-blocking, so that this thread can wait for the end with a limit instead of sitting
    // inside the read.
    ASSERT_EQ(read("uno\ndos\ntres\ncuatro", kNonBlocking), TTS_OK);
    ASSERT_TRUE(testsupport::waitUntil([&] { return ttsDone(instance) != 0; }));
    ASSERT_TRUE(deleter.joinable());
    deleter.join();
    // After the join the thread is no longer joinable, so the next read would start a second
    // deletion if the function stayed set.
    pipeline.stubs().onData = nullptr;
    EXPECT_EQ(deleted, TTS_OK);
    EXPECT_EQ(voiceCount(), 0);
    ASSERT_EQ(read("cinco"), TTS_OK);
    EXPECT_EQ(activeVoice(), "*") << "no voice is left";
}

// The wrapper with a session and instance of its own, on the engine's own
// stages: a test voice opens and activates; a voice that does not exist
// throws with the reason.
TEST(VoiceWrapperTest, AVoiceOpensInAnInstanceOfItsOwnAndAMissingOneThrows) {
    testsupport::TempDir dir;
    const std::string source = api_test::writeVoicesSession(dir);
    CttsVoice voice(source.c_str(), "fixvox", 16000, "l");
    EXPECT_NO_THROW(voice.Activate());
    char name[SNV_VOICE_NAME_SIZE] = "";
    voice.GetInstance()->GetActiveVoice(name, nullptr, nullptr);
    EXPECT_STREQ(name, "fixvox");
    try {
        // Made in the first voice's instance, so the error text can be read from that instance
        // although no voice handle exists.
        CttsVoice missing(voice.GetInstance(), "Nadie", 16000, "l");
        ADD_FAILURE() << "no voice Nadie";
    } catch (const CttsError& e) {
        EXPECT_EQ(e.GetCode(), SNV_ERR_NOT_FOUND);
        EXPECT_STREQ(e.GetText(), "Error opening \"Nadie\" voice\n");
    }
}

// The third row traces both steps: voces\es\Lucia becomes voces/es/Lucia, and the last slash
// separates voces/es from Lucia. Without a slash the directory is empty.
TEST(SpeakerPathTest, ADirectoryIsSplitAtTheLastSlashAfterBackslashesBecomeSlashes) {
    const struct {
        const char* speaker;
        const char* directory;
        const char* name;
    } cases[] = {
        {"Lucia", "", "Lucia"},
        {"voces/Lucia", "voces", "Lucia"},
        {"voces\\es\\Lucia", "voces/es", "Lucia"},
        {"voces/es\\Lucia", "voces/es", "Lucia"},
    };
    for (const auto& c : cases) {
        std::string directory, name;
        SNVSplitSpeakerPath(c.speaker, &directory, &name);
        EXPECT_EQ(directory, c.directory) << c.speaker;
        EXPECT_EQ(name, c.name) << c.speaker;
    }
}

// A leading dot, slash or backslash names a start. A drive letter does so only with a slash or
// backslash after the colon, so c:lexicon.lex counts as relative.
TEST(SpeakerPathTest, RelativePathsAreThoseThatNameNoStart) {
    const struct {
        const char* path;
        bool relative;
    } cases[] = {
        {"lexicon.lex", true},        {"sub/lexicon.lex", true},      {"./lexicon.lex", false},
        {"/data/lexicon.lex", false}, {"\\data\\lexicon.lex", false}, {"c:\\lexicon.lex", false},
        {"C:/lexicon.lex", false},    {"c:lexicon.lex", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SNVIsRelativePath(c.path), c.relative) << c.path;
}

}  // namespace
}  // namespace voices_test
