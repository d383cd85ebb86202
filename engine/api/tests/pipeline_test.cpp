// The interface functions of an instance's pipeline on stub stages.
#include <gtest/gtest.h>
#include <string>
#include "core/record/change_messages.h"
#include "core/record/scheduler.h"
#include "plat/thread.h"
#include "stts.h"
#include "testing/stub_stages.h"

namespace pipeline_test {
namespace {

// Drives the interface functions of one instance on stub stages, with no call to ttsNewSession or
// ttsNewInstance. The fixture opens the engine on the stub pipeline's session, fills in an
// instance handle by hand and converts it to the handle that the tests pass to the tts functions.
// A derived fixture sets another TOP stage before that opening. The tests compare results and
// error texts, and reach into instance.engine where they need the engine's own state.
struct PipelineApiTest : testing::Test {
    stubs::Pipeline pipeline;
    SNVInstanceHandle instance{};
    // Takes the address of instance, so it is declared after it and destroyed before it.
    SNVLiveHandle live{&instance};
    ttsHandleType handle = nullptr;

    void SetUp() override {
        ASSERT_EQ(SNVOpen(&instance.engine, pipeline.session, nullptr, 0), SNV_OK);
        // No ttsNewInstance runs here, so the mark and the owning thread are set by hand before
        // the handle is made.
        instance.magic = SNV_INSTANCE_MAGIC;
        instance.creatorThread = plat::currentThreadId();
        handle = SNVToHandle(&instance);
    }
    void TearDown() override { SNVClose(instance.engine); }
};

// The markup calls reach TOP through its table's conversion: a stand-in TOP
// without one answers "not implemented", and nothing reads its channel as
// TOP's own.
struct StandInTopApiTest : PipelineApiTest {
    void SetUp() override {
        SNVSetStage(SNV_TOP, &stubs::Stage<SNV_TOP>::operations);
        PipelineApiTest::SetUp();
    }
};

TEST_F(StandInTopApiTest, MarkupCallsAnswerNotImplemented) {
    EXPECT_EQ(ttsValidateXML(handle, "<prompt>hola</prompt>", TTS_INPUT_BUFFER, TTS_CODING_ANSI),
              TTS_E_NOT_IMPLEMENTED);
    // Starts null, so the last check shows that the refused call stored no pointer.
    char* converted = nullptr;
    EXPECT_EQ(ttsSSMLConvert(handle, "<prompt>hola</prompt>", &converted, TTS_INPUT_BUFFER, TTS_CODING_ANSI),
              TTS_E_NOT_IMPLEMENTED);
    EXPECT_EQ(converted, nullptr);
}

TEST_F(PipelineApiTest, TheActiveVoiceIsTheOneSigSpeaks) {
    ASSERT_EQ(SNVOpenVoiceRequest(instance.engine, "*", 8000, "u", nullptr, nullptr), SNV_OK);
    char voice[SNV_VOICE_NAME_SIZE] = "unset";
    char coding[SNV_CODING_SIZE] = "unset";
    // The three outputs start with values the voice does not have, so the checks pass only if the
    // call wrote each of them.
    uint32_t rate = 0xFFFFFFFF;
    EXPECT_EQ(ttsGetActiveVoice(handle, voice, &rate, coding), TTS_OK);
    EXPECT_STREQ(voice, "*");
    EXPECT_EQ(rate, 8000u);
    EXPECT_STREQ(coding, "u");
    // Each output pointer may be null when the caller does not want that value.
    EXPECT_EQ(ttsGetActiveVoice(handle, nullptr, nullptr, nullptr), TTS_OK);
}

TEST_F(PipelineApiTest, BadArgumentsAreRefusedWithTheirMessage) {
    const std::string tooLong(600, 'x');
    struct Case {
        const char* name;
        SNVResult result;
        SNVResult expected;
        const char* message;
    } cases[] = {
        {"unknown first module", ttsSetModularStructure(handle, "ABC", "ACU", nullptr), SNV_ERR_UNKNOWN_MODULE,
         "Unrecognized module name: ABC\n"},
        {"unknown tapped module", ttsSetOutput(handle, "XYZ", nullptr, "out.txt"), SNV_ERR_UNKNOWN_MODULE,
         "Unrecognized module name: XYZ\n"},
        {"text too long to inject", ttsInject(handle, tooLong.c_str()), TTS_E_INVALID_ARGUMENT,
         "Text to inject must have fewer than 512 characters\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.name;
    }
    // The calls ran in order while the table was initialised, so the error text is that of the
    // last failure, the injection of 600 characters.
    EXPECT_STREQ(ttsGetError(handle), cases[2].message);
}

TEST_F(PipelineApiTest, AForeignLanguageWhileReadingIsRefusedWithAWarning) {
    EXPECT_EQ(ttsSetForeignLanguage(handle, ""), TTS_OK) << "no voice language to go back to";
    SNVListAppend(instance.engine->readList, stubs::readElement("hola"));
    SNVStartReading(instance.engine);
    // One scheduler step gets the reading under way; without it the engine would still be idle and
    // the language change would not meet SNV_WARN_NOT_IDLE.
    ASSERT_EQ(SNVSchedulerStep(instance.engine), SNV_OK);
    EXPECT_EQ(ttsSetForeignLanguage(handle, "english"), SNV_WARN_NOT_IDLE);
    EXPECT_EQ(ttsInject(handle, "hola"), TTS_OK);
    // The refused language change and the accepted injection together leave exactly one message.
    EXPECT_EQ(instance.engine->messages->count, 1u);
}

}  // namespace
}  // namespace pipeline_test
