// Instance and session parameters, prosody controls and saved status through
// the C interface, on records built by hand.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "core/handle/handles.h"
#include "core/record/instance_keywords.h"
#include "core/session/session_keywords.h"
#include "plat/thread.h"
#include "stts.h"
#include "testing/stub_stages.h"

namespace parameters_test {
namespace {

// Drives the parameter, prosody and status calls of the C interface and compares what the getters
// answer with what was set. Most tests build a fresh Handles, which fills a session and an
// instance record with defaults and wraps them in handles, so no setting passes from one test to
// the next. Some checks look past the getters into the engine record, to see what a value became
// there. The status test instead opens its engine on a stub pipeline and closes it itself.
constexpr SNVResult kRefused = SNV_ERR_REFUSED;

// A session, an instance of it and a voice of the instance, with their
// defaults; their logs write nowhere.
struct Handles {
    // Members are destroyed in reverse order, so the records outlive the handles that point at
    // them, and the session record outlives the engine that refers to it.
    std::unique_ptr<SNVSessionRecord> sessionRecord = std::make_unique<SNVSessionRecord>();
    std::unique_ptr<SNVInstanceRecord> engine = std::make_unique<SNVInstanceRecord>();
    SNVSessionHandle sessionHandle{};
    SNVInstanceHandle instanceHandle{};
    SNVVoiceType voiceHandle{};
    // Each entry takes the address of a handle above, so the array must stay declared after them:
    // it is built once they exist and goes before they do.
    SNVLiveHandle live[3] = {SNVLiveHandle(&sessionHandle), SNVLiveHandle(&instanceHandle),
                             SNVLiveHandle(&voiceHandle)};

    // The session gets its defaults and is linked to the engine before the instance defaults are
    // applied, so that step already finds a filled session.
    Handles() {
        SNVLogInit(&sessionRecord->log);
        SNVLogInit(&engine->log);
        SNVSessionDefaults(sessionRecord.get(), nullptr);
        engine->session = sessionRecord.get();
        SNVApplyInstanceDefaults(engine.get());
        sessionHandle = {SNV_SESSION_MAGIC, sessionRecord.get()};
        instanceHandle.magic = SNV_INSTANCE_MAGIC;
        instanceHandle.engine = engine.get();
        // The handle belongs to the thread that runs the test, so the calls below cross no thread
        // boundary.
        instanceHandle.creatorThread = plat::currentThreadId();
        voiceHandle.magic = SNV_VOICE_MAGIC;
        // The voice handle leads to the same engine record as the instance handle, so a value set
        // through one is seen through the other.
        voiceHandle.instance = &instanceHandle;
        voiceHandle.engine = engine.get();
    }
    // The handles hold plain pointers into this very object; a copy would still point at the first
    // one.
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ttsHandleType session() { return SNVToHandle(&sessionHandle); }
    ttsHandleType instance() { return SNVToHandle(&instanceHandle); }
    ttsHandleType voice() { return SNVToHandle(&voiceHandle); }
    // A refusal comes back as a text of its own, so a test can tell it from a value that is empty.
    std::string get(const char* keyword) {
        char value[TTS_TEXT_SIZE];
        return ttsGetInstanceParam(instance(), keyword, value) == TTS_OK ? value : "<refused>";
    }
};

TEST(InstanceParam, SetAndGet) {
    Handles h;
    EXPECT_EQ(ttsSetInstanceParam(h.instance(), "LogLevel", "trace"), TTS_OK);
    EXPECT_EQ(h.get("LogLevel"), "trace");
    EXPECT_EQ(ttsSetInstanceParam(h.instance(), "ReadingMode", "xml"), TTS_OK);
    EXPECT_EQ(h.get("ReadingMode"), "xml");
    EXPECT_EQ(ttsSetInstanceParam(h.instance(), "AutoGuess", "LanguageWord"), TTS_OK);
    EXPECT_EQ(h.get("AutoGuess"), "LanguageWord");
}

TEST(InstanceParam, RefusedSettings) {
    Handles h;
    // A known value is set first, so that after each refusal the loop can see it is still there.
    ASSERT_EQ(ttsSetInstanceParam(h.instance(), "SpellingLevel", "pronounce"), TTS_OK);
    struct Case {
        const char* keyword;
        const char* value;
        SNVResult result;
    };
    const Case cases[] = {
        {"SpellingLevel", "quick", kRefused},
        {"SpellingLevl", "spell", kRefused},
        {nullptr, "spell", TTS_E_INVALID_ARGUMENT},
        {"SpellingLevel", nullptr, TTS_E_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ttsSetInstanceParam(h.instance(), c.keyword, c.value), c.result);
        EXPECT_STRNE(ttsGetError(h.instance()), "") << "the reason is kept for ttsGetError";
        EXPECT_EQ(h.get("SpellingLevel"), "pronounce");
    }
}

// The line built from a pair must fit 512 bytes with its quotes, blanks and
// equals sign: 505 characters together are the most.
TEST(InstanceParam, PairOfMoreThan505CharactersIsRefused) {
    Handles h;
    const std::string keyword = "UrlPassword";
    // The keyword has 11 characters, so the value gets 505 - 11 = 494, the longest pair accepted.
    const std::string longest(505 - keyword.size(), 'p');
    ASSERT_EQ(ttsSetInstanceParam(h.instance(), keyword.c_str(), longest.c_str()), TTS_OK);
    EXPECT_EQ(h.get("UrlPassword"), longest);

    const std::string tooLong = longest + "q";
    // One character more makes 506 together: the call is refused as an invalid argument and the
    // stored value stays whole, not cut.
    EXPECT_EQ(ttsSetInstanceParam(h.instance(), keyword.c_str(), tooLong.c_str()), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(h.get("UrlPassword"), longest);
}

TEST(InstanceParam, GetterRefusals) {
    Handles h;
    // The buffer starts with a text, so the empty string found afterwards shows that a refused get
    // clears it.
    char value[TTS_TEXT_SIZE] = "old";
    EXPECT_EQ(ttsGetInstanceParam(h.instance(), "DataPath", value), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(value, "");
    EXPECT_STREQ(ttsGetError(h.instance()), "Key \"DataPath\" is not an instance parameter.\n");
    EXPECT_EQ(ttsGetInstanceParam(h.instance(), "oem", nullptr), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(ttsGetInstanceParam(h.instance(), nullptr, value), TTS_E_INVALID_ARGUMENT);
}

TEST(SessionParam, AnswersOnlyOnASessionHandle) {
    Handles h;
    char value[TTS_TEXT_SIZE] = "old";
    // The wrong handle is reported on stderr; capturing it keeps the test output readable, and the
    // capture must be ended again before another one can start.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ttsGetSessionParam(h.instance(), "DataPath", value), TTS_E_INVALID_HANDLE);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(ttsGetSessionParam(h.session(), "LoadingMode", value), TTS_OK);
    EXPECT_STREQ(value, "mapped");
    EXPECT_EQ(ttsGetSessionParam(h.session(), "IgnoreThreadBoundaryCrossing", value), TTS_OK);
    EXPECT_STREQ(value, "no");
    EXPECT_EQ(ttsGetSessionParam(h.session(), "ReadingMode", value), TTS_E_INVALID_ARGUMENT);
    EXPECT_STREQ(ttsGetError(h.session()), "Key \"ReadingMode\" is not a session parameter.\n");
}

TEST(Prosody, ValuesAndRangesOnInstanceAndVoiceHandles) {
    Handles h;
    // Both passes work on one engine, so the second starts from what the first left and sets its
    // values again before checking them.
    for (ttsHandleType handle : {h.instance(), h.voice()}) {
        int32_t value = -1;
        EXPECT_EQ(ttsSetPitch(handle, 50), TTS_OK);
        EXPECT_EQ(ttsGetPitch(handle, &value), TTS_OK);
        EXPECT_EQ(value, 50);
        EXPECT_EQ(h.engine->params.catProsody.pitch.value, 100u) << "the voice's default";
        // The middle of the 0 to 100 scale, 50, is stored as 100, while the top, 100, is stored as
        // 500.
        EXPECT_EQ(ttsSetPitch(handle, 100), TTS_OK);
        EXPECT_EQ(h.engine->params.fonProsody.pitch.value, 500u) << "the voice's maximum";

        int32_t minimum = -1, standard = -1, maximum = -1;
        // Three zeros are not kept as a range: 0, 100 and 200 are read back.
        EXPECT_EQ(ttsSetVolumeRange(handle, 0, 0, 0), TTS_OK);
        EXPECT_EQ(ttsGetVolumeRange(handle, &minimum, &standard, &maximum), TTS_OK);
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(standard, 100);
        EXPECT_EQ(maximum, 200);

        // The standard value 5 lies below the minimum 10, so the range is refused as a whole.
        EXPECT_EQ(ttsSetSpeedRange(handle, 10, 5, 20), TTS_E_INVALID_ARGUMENT);
        EXPECT_EQ(ttsGetSpeedRange(handle, &minimum, &standard, &maximum), TTS_OK);
        EXPECT_EQ(standard, 50) << "a refused range changes nothing";
        EXPECT_EQ(ttsGetSpeed(handle, nullptr), TTS_E_INVALID_ARGUMENT);
    }
}

TEST(Status, SaveAndRecallThroughTheInterface) {
    stubs::Pipeline pipeline;
    SNVInstanceRecord* engine = nullptr;
    ASSERT_EQ(SNVOpen(&engine, pipeline.session, nullptr, 0), SNV_OK);
    SNVInstanceHandle handle{};
    handle.magic = SNV_INSTANCE_MAGIC;
    handle.engine = engine;
    handle.creatorThread = plat::currentThreadId();
    SNVLiveHandle live(&handle);
    ttsHandleType instance = SNVToHandle(&handle);

    ASSERT_EQ(ttsSetInstanceParam(instance, "ProcessingMode", "slice"), TTS_OK);
    ASSERT_EQ(ttsSetSpeed(instance, 80), TTS_OK);
    ASSERT_EQ(ttsSaveStatus(instance), TTS_OK);
    // Both the keyword and the speed are changed after the save, so only a real recall can bring
    // back "slice" and 80 in place of "blocking" and 20.
    ASSERT_EQ(ttsSetInstanceParam(instance, "ProcessingMode", "blocking"), TTS_OK);
    ASSERT_EQ(ttsSetSpeed(instance, 20), TTS_OK);

    EXPECT_EQ(ttsRecallStatus(instance), TTS_OK) << ttsGetError(instance);
    int32_t speed = -1;
    EXPECT_EQ(ttsGetSpeed(instance, &speed), TTS_OK);
    EXPECT_EQ(speed, 80);
    char mode[TTS_TEXT_SIZE];
    EXPECT_EQ(ttsGetInstanceParam(instance, "ProcessingMode", mode), TTS_OK);
    EXPECT_STREQ(mode, "slice");
    // The engine is closed while the pipeline, whose session it was opened on, still exists.
    SNVClose(engine);
}

}  // namespace
}  // namespace parameters_test
