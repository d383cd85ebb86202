// The calling frame every interface function shares: bad handles of every
// kind are refused with the message of the kind the function takes, the
// creator-thread check, and ttsGetError's way from a handle to its error text.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "core/handle/handles.h"
#include "plat/thread.h"
#include "stts.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace {

using testing::HasSubstr;

constexpr uint64_t kInvalid = TTS_E_INVALID_HANDLE;
constexpr uint64_t kArgument = TTS_E_INVALID_ARGUMENT;

const std::string kInstanceMessage = "Invalid instance handle. This instance has not been initialized\n";
const std::string kSessionMessage = "Invalid session handle. This session has not been initialized\n";
const std::string kVoiceMessage = "Invalid voice handle. This voice has not been initialized\n";
const std::string kLexiconMessage = "Invalid lexicon handle. This lexicon has not been initialized\n";

enum Kind : unsigned { S = 1, I = 2, V = 4, L = 8 };

// One record of each kind, chained as the engine chains them: the lexicon's
// voice, the voice's instance. Their logs write nowhere; errors still land in
// their last-error texts.
struct Records {
    SNVSessionRecord sessionRecord{};
    SNVSessionHandle session{};
    SNVInstanceRecord engine{};
    SNVInstanceHandle instance{};
    SNVVoiceType voice{};
    SNVLexiconHandle lexicon{};
    SNVInstanceHandle staleInstance{};  // deleted: its magic word cleared
    SNVLiveHandle live[5] = {SNVLiveHandle(&session), SNVLiveHandle(&instance), SNVLiveHandle(&voice),
                             SNVLiveHandle(&lexicon), SNVLiveHandle(&staleInstance)};

    Records() {
        for (SNVLogContext* log : {&sessionRecord.log, &engine.log}) {
            SNVLogInit(log);
            log->target[0] = 0;
        }
        session.magic = SNV_SESSION_MAGIC;
        session.record = &sessionRecord;
        instance.magic = SNV_INSTANCE_MAGIC;
        instance.engine = &engine;
        instance.creatorThread = plat::currentThreadId();
        voice.magic = SNV_VOICE_MAGIC;
        voice.instance = &instance;
        voice.engine = &engine;
        lexicon.magic = SNV_LEXICON_MAGIC;
        lexicon.voice = &voice;
        staleInstance.magic = 0;
        staleInstance.engine = &engine;
        staleInstance.creatorThread = instance.creatorThread;
    }
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ttsHandleType of(Kind k) {
        switch (k) {
            case S: return SNVToHandle(&session);
            case I: return SNVToHandle(&instance);
            case V: return SNVToHandle(&voice);
            case L: return SNVToHandle(&lexicon);
        }
        return nullptr;
    }
};

struct Case {
    const char* name;
    unsigned takes;
    std::function<uint64_t(ttsHandleType)> call;
    const std::string& message;
    uint64_t onBadHandle = kInvalid;
    uint64_t onNullHandle = kInvalid;  // for functions that take no session
};

uint64_t r(SNVResult result) { return result; }

std::vector<Case> everyFunction() {
    static char out[TTS_TEXT_SIZE];
    static int32_t a, b, c;
    static uint32_t u;
    static unsigned char byte;
    static char* pointer;
    static ttsHandleType made;
    return {
        {"ttsDeleteSession", S, [](ttsHandleType h) { return r(ttsDeleteSession(h)); }, kSessionMessage},
        {"ttsNewInstance", S, [](ttsHandleType h) { return r(ttsNewInstance(&made, h, nullptr)); }, kSessionMessage},
        {"ttsGetSessionParam", S, [](ttsHandleType h) { return r(ttsGetSessionParam(h, "DataPath", out)); },
         kSessionMessage},
        {"ttsGetDescription", S, [](ttsHandleType h) { return r(ttsGetDescription(h, "x", out)); }, kSessionMessage},
        {"ttsSpeakerLanguage", S, [](ttsHandleType h) { return uint64_t(ttsSpeakerLanguage(h, "x", out, out)); },
         kSessionMessage, 0},
        {"ttsTestVoice", S, [](ttsHandleType h) { return uint64_t(ttsTestVoice(h, "x", 16000, "l")); }, kSessionMessage,
         0},
        {"ttsQuery", S | I, [](ttsHandleType h) { return uint64_t(ttsQuery(h, "Speaker", "*", out, 10, 0)); },
         kSessionMessage, 0},

        {"ttsDeleteInstance", I, [](ttsHandleType h) { return r(ttsDeleteInstance(h)); }, kInstanceMessage},
        {"ttsValidateXML", I, [](ttsHandleType h) { return r(ttsValidateXML(h, "<speak/>", 1, 1)); }, kInstanceMessage,
         kArgument, kArgument},
        {"ttsSSMLConvert", I, [](ttsHandleType h) { return r(ttsSSMLConvert(h, "<speak/>", &pointer, 1, 1)); },
         kInstanceMessage, kArgument, kArgument},
        {"ttsGetPromptID", I, [](ttsHandleType h) { return r(ttsGetPromptID(h, &u, 0)); }, kInstanceMessage},
        {"ttsRegisterCallback", I, [](ttsHandleType h) { return r(ttsRegisterCallback(h, nullptr, 0, 2)); },
         kInstanceMessage},
        {"ttsEnableEvent", I, [](ttsHandleType h) { return r(ttsEnableEvent(h, 3, 1)); }, kInstanceMessage},
        {"ttsSetAudio", I, [](ttsHandleType h) { return r(ttsSetAudio(h, "", "", "l", 0)); }, kInstanceMessage},
        {"ttsAudioFreeSpace", I, [](ttsHandleType h) { return r(ttsAudioFreeSpace(h, &byte)); }, kInstanceMessage},
        {"ttsSetOutput", I, [](ttsHandleType h) { return r(ttsSetOutput(h, "FON", nullptr, nullptr)); },
         kInstanceMessage},
        {"ttsSetModularStructure", I,
         [](ttsHandleType h) { return r(ttsSetModularStructure(h, "TOP", "ACU", nullptr)); }, kInstanceMessage},
        {"ttsGetActiveVoice", I, [](ttsHandleType h) { return r(ttsGetActiveVoice(h, out, &u, out)); },
         kInstanceMessage},
        {"ttsGetLanguage", I, [](ttsHandleType h) { return uint64_t(ttsGetLanguage(h, out, out)); }, kInstanceMessage,
         0, 0},
        {"ttsSetInstanceParam", I, [](ttsHandleType h) { return r(ttsSetInstanceParam(h, "oem", "no")); },
         kInstanceMessage},
        {"ttsGetInstanceParam", I, [](ttsHandleType h) { return r(ttsGetInstanceParam(h, "oem", out)); },
         kInstanceMessage},
        {"ttsSaveStatus", I, [](ttsHandleType h) { return r(ttsSaveStatus(h)); }, kInstanceMessage},
        {"ttsRecallStatus", I, [](ttsHandleType h) { return r(ttsRecallStatus(h)); }, kInstanceMessage},
        {"ttsGetExamples", I, [](ttsHandleType h) { return r(ttsGetExamples(h, &pointer)); }, kInstanceMessage,
         kInvalid, kArgument},
        {"ttsNewVoice", I, [](ttsHandleType h) { return r(ttsNewVoice(&made, h, "x", 16000, "l")); }, kInstanceMessage},
        {"ttsLanguageGuess", I, [](ttsHandleType h) { return r(ttsLanguageGuess(h, "hola", 1, 1, 1, out)); },
         kInstanceMessage},
        {"ttsPhoneticUtils 0", I, [](ttsHandleType h) { return uint64_t(ttsPhoneticUtils(0, h, 1)); }, kInstanceMessage,
         0, 0},
        {"ttsPhoneticUtils 2", I, [](ttsHandleType h) { return uint64_t(ttsPhoneticUtils(2, h, out, out)); },
         kInstanceMessage},
        {"ttsPhoneticUtils 4", I, [](ttsHandleType h) { return uint64_t(ttsPhoneticUtils(4, h)); }, kInstanceMessage},
        {"ttsPhoneticUtils 6", I, [](ttsHandleType h) { return uint64_t(ttsPhoneticUtils(6, h, 1)); }, kInstanceMessage,
         0, 0},

        {"ttsRead", I | V, [](ttsHandleType h) { return r(ttsRead(h, "hola", 1, 1, 1, 1)); }, kInstanceMessage,
         kInvalid, kArgument},
        {"ttsStop", I | V, [](ttsHandleType h) { return r(ttsStop(h)); }, kInstanceMessage},
        {"ttsPause", I | V, [](ttsHandleType h) { return r(ttsPause(h)); }, kInstanceMessage},
        {"ttsResume", I | V, [](ttsHandleType h) { return r(ttsResume(h)); }, kInstanceMessage},
        {"ttsSkip", I | V, [](ttsHandleType h) { return r(ttsSkip(h, 0, 1)); }, kInstanceMessage},
        {"ttsDone", I | V, [](ttsHandleType h) { return uint64_t(ttsDone(h)); }, kInstanceMessage, 1, 1},
        {"ttsInject", I | V, [](ttsHandleType h) { return r(ttsInject(h, "x")); }, kInstanceMessage},
        {"ttsSetForeignLanguage", I | V, [](ttsHandleType h) { return r(ttsSetForeignLanguage(h, "")); },
         kInstanceMessage},
        {"ttsSetDefaultAttributes", I | V, [](ttsHandleType h) { return r(ttsSetDefaultAttributes(h)); },
         kInstanceMessage},
        {"ttsSetSpeed", I | V, [](ttsHandleType h) { return r(ttsSetSpeed(h, 50)); }, kInstanceMessage},
        {"ttsSetPitch", I | V, [](ttsHandleType h) { return r(ttsSetPitch(h, 50)); }, kInstanceMessage},
        {"ttsSetVolume", I | V, [](ttsHandleType h) { return r(ttsSetVolume(h, 50)); }, kInstanceMessage},
        {"ttsGetSpeed", I | V, [](ttsHandleType h) { return r(ttsGetSpeed(h, &a)); }, kInstanceMessage},
        {"ttsGetPitch", I | V, [](ttsHandleType h) { return r(ttsGetPitch(h, &a)); }, kInstanceMessage},
        {"ttsGetVolume", I | V, [](ttsHandleType h) { return r(ttsGetVolume(h, &a)); }, kInstanceMessage},
        {"ttsSetSpeedRange", I | V, [](ttsHandleType h) { return r(ttsSetSpeedRange(h, 0, 50, 100)); },
         kInstanceMessage},
        {"ttsSetPitchRange", I | V, [](ttsHandleType h) { return r(ttsSetPitchRange(h, 0, 50, 100)); },
         kInstanceMessage},
        {"ttsSetVolumeRange", I | V, [](ttsHandleType h) { return r(ttsSetVolumeRange(h, 0, 50, 100)); },
         kInstanceMessage},
        {"ttsGetSpeedRange", I | V, [](ttsHandleType h) { return r(ttsGetSpeedRange(h, &a, &b, &c)); },
         kInstanceMessage},
        {"ttsGetPitchRange", I | V, [](ttsHandleType h) { return r(ttsGetPitchRange(h, &a, &b, &c)); },
         kInstanceMessage},
        {"ttsGetVolumeRange", I | V, [](ttsHandleType h) { return r(ttsGetVolumeRange(h, &a, &b, &c)); },
         kInstanceMessage},
        {"ttsPhoneticTranscription", I | V,
         [](ttsHandleType h) { return r(ttsPhoneticTranscription(h, "hola", out, &u, 1, 1)); }, kInstanceMessage},
        {"ttsCheckPhoneticTranscription", I | V,
         [](ttsHandleType h) { return r(ttsCheckPhoneticTranscription(h, "a")); }, kInstanceMessage},

        {"ttsDeleteVoice", V, [](ttsHandleType h) { return r(ttsDeleteVoice(h)); }, kVoiceMessage},
        {"ttsActivateVoice", V, [](ttsHandleType h) { return r(ttsActivateVoice(h)); }, kVoiceMessage},
        {"ttsNewLexicon", V, [](ttsHandleType h) { return r(ttsNewLexicon(&made, h, "x.lex")); }, kVoiceMessage},

        {"ttsDeleteLexicon", L, [](ttsHandleType h) { return r(ttsDeleteLexicon(h)); }, kLexiconMessage},
        {"ttsGetLexiconEntry", L, [](ttsHandleType h) { return r(ttsGetLexiconEntry(h, "x", out)); }, kLexiconMessage},
        {"ttsSaveLexicon", L, [](ttsHandleType h) { return r(ttsSaveLexicon(h, "x.lex")); }, kLexiconMessage},
        {"ttsAddLexiconEntry", L, [](ttsHandleType h) { return r(ttsAddLexiconEntry(h, "x", "y")); }, kLexiconMessage},
        {"ttsRemoveLexiconEntry", L, [](ttsHandleType h) { return r(ttsRemoveLexiconEntry(h, "x")); }, kLexiconMessage},
    };
}

// Runs a call and returns its result; *printed gets what it wrote to the
// standard error stream, where messages about bad handles go.
uint64_t runCapturing(const Case& c, ttsHandleType h, std::string* printed) {
    testing::internal::CaptureStderr();
    uint64_t result = c.call(h);
    *printed = testing::internal::GetCapturedStderr();
    return result;
}

TEST(FrameTest, EveryFunctionRefusesHandlesOfOtherKindsWithItsKindsMessage) {
    Records records;
    for (const Case& c : everyFunction()) {
        std::vector<std::pair<const char*, ttsHandleType>> bad = {
            {"stale instance", SNVToHandle(&records.staleInstance)}};
        for (Kind k : {S, I, V, L}) {
            if (!(c.takes & k)) bad.emplace_back("other kind", records.of(k));
        }
        for (auto [what, handle] : bad) {
            std::string printed;
            EXPECT_EQ(runCapturing(c, handle, &printed), c.onBadHandle) << c.name << " with " << what;
            EXPECT_THAT(printed, HasSubstr(c.message)) << c.name << " with " << what;
        }
        EXPECT_STREQ(ttsGetError(SNVToHandle(&records.instance)), "") << c.name << " must not blame a valid handle";
    }
}

TEST(FrameTest, NullHandleIsRefusedUnlessItMeansTheGlobalSession) {
    for (const Case& c : everyFunction()) {
        if (c.takes & S) continue;
        std::string printed;
        EXPECT_EQ(runCapturing(c, nullptr, &printed), c.onNullHandle) << c.name;
        EXPECT_THAT(printed, HasSubstr(c.message)) << c.name;
    }
}

TEST(FrameTest, VoiceOfADeletedInstanceIsRefused) {
    Records records;
    records.voice.instance = &records.staleInstance;
    std::string printed;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ttsStop(SNVToHandle(&records.voice)), TTS_E_INVALID_HANDLE);
    EXPECT_EQ(ttsDeleteVoice(SNVToHandle(&records.voice)), TTS_E_INVALID_HANDLE);
    printed = testing::internal::GetCapturedStderr();
    EXPECT_THAT(printed, HasSubstr(kInstanceMessage));
    EXPECT_THAT(printed, HasSubstr(kVoiceMessage));
}

// ---- the creator thread ---------------------------------------------------

struct ThreadCase {
    const char* name;
    std::function<uint64_t(ttsHandleType)> call;
    bool voiceToo;  // takes a voice handle without activating the voice first
    uint64_t refused = TTS_E_WRONG_THREAD;
};

std::vector<ThreadCase> threadCheckedFunctions() {
    static char out[TTS_TEXT_SIZE];
    static char* pointer;
    static int32_t a, b, c;
    static uint32_t u;
    static unsigned char byte;
    return {
        {"ttsDeleteInstance", [](ttsHandleType h) { return r(ttsDeleteInstance(h)); }, false},
        {"ttsRead", [](ttsHandleType h) { return r(ttsRead(h, "hola", 1, 1, 1, 1)); }, false},
        {"ttsValidateXML", [](ttsHandleType h) { return r(ttsValidateXML(h, "<speak/>", 1, 1)); }, false},
        {"ttsSSMLConvert", [](ttsHandleType h) { return r(ttsSSMLConvert(h, "<speak/>", &pointer, 1, 1)); }, false},
        {"ttsStop", [](ttsHandleType h) { return r(ttsStop(h)); }, true},
        {"ttsPause", [](ttsHandleType h) { return r(ttsPause(h)); }, true},
        {"ttsResume", [](ttsHandleType h) { return r(ttsResume(h)); }, true},
        {"ttsSkip", [](ttsHandleType h) { return r(ttsSkip(h, 0, 1)); }, true},
        {"ttsDone", [](ttsHandleType h) { return uint64_t(ttsDone(h)); }, true, 1},
        {"ttsInject", [](ttsHandleType h) { return r(ttsInject(h, "x")); }, false},
        {"ttsAudioFreeSpace", [](ttsHandleType h) { return r(ttsAudioFreeSpace(h, &byte)); }, false},
        {"ttsSetDefaultAttributes", [](ttsHandleType h) { return r(ttsSetDefaultAttributes(h)); }, true},
        {"ttsSetSpeed", [](ttsHandleType h) { return r(ttsSetSpeed(h, 5)); }, true},
        {"ttsSetPitch", [](ttsHandleType h) { return r(ttsSetPitch(h, 5)); }, true},
        {"ttsSetVolume", [](ttsHandleType h) { return r(ttsSetVolume(h, 5)); }, true},
        {"ttsGetSpeed", [](ttsHandleType h) { return r(ttsGetSpeed(h, &a)); }, true},
        {"ttsGetPitch", [](ttsHandleType h) { return r(ttsGetPitch(h, &a)); }, true},
        {"ttsGetVolume", [](ttsHandleType h) { return r(ttsGetVolume(h, &a)); }, true},
        {"ttsSetSpeedRange", [](ttsHandleType h) { return r(ttsSetSpeedRange(h, a, b, c)); }, true},
        {"ttsSetPitchRange", [](ttsHandleType h) { return r(ttsSetPitchRange(h, a, b, c)); }, true},
        {"ttsSetVolumeRange", [](ttsHandleType h) { return r(ttsSetVolumeRange(h, a, b, c)); }, true},
        {"ttsPhoneticTranscription", [](ttsHandleType h) { return r(ttsPhoneticTranscription(h, "a", out, &u, 1, 1)); },
         false},
    };
}

template <typename F>
auto onOtherThread(F f) {
    decltype(f()) result{};
    std::thread([&] { result = f(); }).join();
    return result;
}

// The trace callback of a log: collects the trace lines.
void collectTraces(uint32_t event, const char* message, void* user) {
    if (event == SNV_LOG_EVENT_TRACE) static_cast<std::vector<std::string>*>(user)->push_back(message);
}

TEST(FrameTest, InstanceFunctionsRefuseOtherThreadsAfterTracingTheCall) {
    Records records;
    std::vector<std::string> traces;
    records.engine.log.levelMask |= SNV_LOG_TRACE;
    records.engine.log.traceTarget[0] = 0;
    records.engine.log.callback = collectTraces;
    records.engine.log.user = &traces;
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "Thread boundary crossing. You cannot call this API from a different thread than the one you have "
                  "called ttsNewInstance (%x)\n",
                  static_cast<unsigned>(records.instance.creatorThread));

    for (const ThreadCase& c : threadCheckedFunctions()) {
        std::vector<ttsHandleType> handles = {SNVToHandle(&records.instance)};
        if (c.voiceToo) handles.push_back(SNVToHandle(&records.voice));
        for (ttsHandleType h : handles) {
            traces.clear();
            EXPECT_EQ(onOtherThread([&] { return c.call(h); }), c.refused) << c.name;
            EXPECT_STREQ(ttsGetError(h), expected) << c.name;
            EXPECT_THAT(traces, testing::ElementsAre(std::string("* API CALL: ") + c.name + "\n"));
        }
    }
}

TEST(FrameTest, IgnoreThreadBoundaryCrossingLetsOtherThreadsIn) {
    Records records;
    records.engine.params.ignoreThreadBoundaryCrossing = 1;
    // An unknown skip kind fails in the function itself, past the frame.
    EXPECT_NE(onOtherThread([&] { return ttsSkip(SNVToHandle(&records.voice), 5, 0); }), TTS_E_WRONG_THREAD);
    EXPECT_NE(onOtherThread([&] { return ttsSkip(SNVToHandle(&records.instance), 5, 0); }), TTS_E_WRONG_THREAD);
}

// ---- ttsGetError -------------------------------------------------------------

TEST(GetErrorTest, EveryHandleAnswersWithTheTextOfItsSessionOrInstance) {
    Records records;
    std::snprintf(records.engine.log.lastError, SNV_LOG_LAST_ERROR_SIZE, "instance text\n");
    std::snprintf(records.sessionRecord.log.lastError, SNV_LOG_LAST_ERROR_SIZE, "session text\n");
    EXPECT_STREQ(ttsGetError(SNVToHandle(&records.session)), "session text\n");
    for (Kind k : {I, V, L}) EXPECT_STREQ(ttsGetError(records.of(k)), "instance text\n") << k;
}

TEST(GetErrorTest, HandlesOfNoKindAreNamedAsSuch) {
    Records records;
    SNVLexiconHandle orphan = records.lexicon;
    SNVVoiceType staleVoice = records.voice;
    staleVoice.magic = 0;
    orphan.voice = &staleVoice;
    SNVLiveHandle liveOrphan(&orphan), liveStaleVoice(&staleVoice);
    // Freed: its memory still holds the magic word, but it left the live set.
    SNVVoiceType freedVoice = records.voice;
    uint32_t notAHandle = 0x12345678;
    // What was never handed out has no handle: its address stands in for one.
    for (ttsHandleType h :
         {SNVToHandle(&records.staleInstance), SNVToHandle(&orphan), reinterpret_cast<ttsHandleType>(&freedVoice),
          reinterpret_cast<ttsHandleType>(&notAHandle)}) {
        EXPECT_STREQ(ttsGetError(h), "Invalid handle as ttsGetError argument\n");
    }
}

TEST(GetErrorTest, TextIsCutTo511Characters) {
    Records records;
    std::string longText(700, 'x');
    std::snprintf(records.engine.log.lastError, SNV_LOG_LAST_ERROR_SIZE, "%s", longText.c_str());
    EXPECT_EQ(std::string(ttsGetError(SNVToHandle(&records.instance))), longText.substr(0, 511));
}

TEST(GetErrorTest, NullHandleMakesTheGlobalSession) {
    // A default source the global session can be made from.
    testsupport::TempDir dir;
    testsupport::EnvVar source("STTS_DEFAULTSESSION",
                               dir.write("default.ses", "DataPath = " + dir.path() + "\nDisableGlobalQuery = yes\n"));
    ASSERT_EQ(ttsDeleteSession(nullptr), TTS_OK);
    EXPECT_STRNE(ttsGetError(nullptr), "Fatal error: unable to initialize global session\n");
    EXPECT_EQ(ttsDeleteSession(nullptr), TTS_OK);
    EXPECT_EQ(ttsDeleteSession(nullptr), TTS_OK) << "with no global session left";
}

}  // namespace
