// The engine object's life, its voice token and its log, through the
// module's exports as the speech API calls them.
#include <regex>
#include "bridge_fixture.h"

namespace sapi::testing {
namespace {

using TtsEngineTest = BridgeTest;

// The reference lasts only for the calling statement when the result is used as a temporary, so it
// does not keep the object alive past a later engine.reset().
Ptr<ISpObjectWithToken> withToken(const Ptr<ISpTTSEngine>& engine) {
    Ptr<ISpObjectWithToken> w;
    EXPECT_EQ(engine.as(&w), S_OK);
    return w;
}

// Two objects: one session, an instance each; the session goes with the last.
TEST_F(TtsEngineTest, ObjectsShareOneSessionThatTheLastOneDeletes) {
    Ptr<ISpTTSEngine> first = engineFor("fixvox");
    Ptr<ISpTTSEngine> second = engineFor("fixvox");
    // One session against two instances shows that the second object joined the session the first
    // had opened.
    EXPECT_EQ(callLog().count("newSession"), 1);
    EXPECT_EQ(callLog().count("newInstance"), 2);
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_FALSE);
    // Only the first object's instance may go here: the session still carries the second object's
    // instance, and the module still has an object to serve.
    first.reset();
    EXPECT_EQ(callLog().count("deleteInstance"), 1);
    EXPECT_EQ(callLog().count("deleteSession"), 0);
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_FALSE);
    second.reset();
    EXPECT_EQ(callLog().count("deleteInstance"), 2);
    EXPECT_EQ(callLog().count("deleteSession"), 1);
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_OK);
    // A later object opens a session of its own again.
    Ptr<ISpTTSEngine> third = engineFor("fixvox");
    // The log is not cleared in this test, so the count adds up: one session for the first pair
    // and one for this object.
    EXPECT_EQ(callLog().count("newSession"), 2);
}

TEST_F(TtsEngineTest, TheTokenIsKeptOnceAndHandedBack) {
    Ptr<ISpTTSEngine> engine = newEngine();
    Ptr<ISpObjectToken> none;
    // Without a token the answer is S_FALSE, which is a success code, so a caller has to look at
    // the pointer as well as the result.
    EXPECT_EQ(withToken(engine)->GetObjectToken(none.put()), S_FALSE);
    EXPECT_FALSE(none);
    Ptr<ISpObjectToken> voice = token("fixvox");
    ASSERT_EQ(withToken(engine)->SetObjectToken(voice.get()), S_OK);
    Ptr<ISpObjectToken> held;
    EXPECT_EQ(withToken(engine)->GetObjectToken(held.put()), S_OK);
    EXPECT_EQ(held, voice);
    // A different voice is offered on purpose: had it replaced the first, the comparison of held
    // with voice below would show it.
    EXPECT_EQ(withToken(engine)->SetObjectToken(token("fixtrad").get()), E_UNEXPECTED);
    EXPECT_EQ(withToken(engine)->GetObjectToken(held.put()), S_OK);
    EXPECT_EQ(held, voice) << "a second token changes nothing";
    // The refused token must not reach the engine either, so the only instance is the one of the
    // first token.
    EXPECT_EQ(callLog().count("newInstance"), 1);
    char dataPath[TTS_TEXT_SIZE] = {};
    // The value is read back through the engine's own configuration call, which shows that the
    // path arrived where the engine looks for it.
    ASSERT_EQ(ttsLoadConfigurationParam(kBridgeSection, "DataPath", dataPath), TTS_OK);
    EXPECT_STREQ(dataPath, SAPI_TEST_VOICES) << "the token's VoicePath becomes the section's DataPath";
}

// One way for SetObjectToken to fail. Either a value is missing from the token, which answers
// SPERR_NOT_FOUND, or an engine call is refused, which answers E_FAIL.
struct TokenFailure {
    const char* what;
    const char* voiceName;  // "" leaves VoiceName out
    const char* voicePath;  // "" leaves VoicePath out
    const char* refused;    // the engine call that fails, if any
    HRESULT result;
    // Compared as the beginning of the logged line, so a row may stop before the error code, as
    // those for ttsNewInstance and ttsRegisterCallback do.
    const char* message;
};

const TokenFailure kTokenFailures[] = {
    {"no VoicePath", "fixvox", "", nullptr, SPERR_NOT_FOUND,
     "SonaviraTTS SAPI5 - GetStringValue VoicePath Error - 0x8004503A - The requested data item was not found.\n"},
    {"DataPath unwritable", "fixvox", SAPI_TEST_VOICES, "saveConfigurationParam", E_FAIL,
     "SonaviraTTS SAPI5 - ttsSaveConfigurationParam Error - -536477668\n"},
    {"no session", "fixvox", SAPI_TEST_VOICES, "newSession", E_FAIL,
     "SonaviraTTS SAPI5 - ttsNewSession Error - -536477668\n"},
    {"no instance", "fixvox", SAPI_TEST_VOICES, "newInstance", E_FAIL, "SonaviraTTS SAPI5 - ttsNewInstance Error - "},
    {"no callback", "fixvox", SAPI_TEST_VOICES, "registerCallback", E_FAIL,
     "SonaviraTTS SAPI5 - ttsRegisterCallback Error - "},
    {"no VoiceName", "", SAPI_TEST_VOICES, nullptr, SPERR_NOT_FOUND,
     "SonaviraTTS SAPI5 - GetStringValue VoiceName Error - 0x8004503A - The requested data item was not found.\n"},
};

TEST_F(TtsEngineTest, EachFailingStepOfTheTokenIsLoggedAndAnswered) {
    for (const TokenFailure& f : kTokenFailures) {
        SCOPED_TRACE(f.what);
        // Empties the counts and the list of refused calls. Otherwise the refusal of
        // saveConfigurationParam would still be in force in the "no session" row and fail it at
        // the earlier step.
        callLog() = {};
        if (f.refused) callLog().refused.push_back(f.refused);
        Ptr<ISpTTSEngine> engine = newEngine();
        // Cleared after the object is made, so that only what SetObjectToken writes is counted
        // below.
        debugOutput.clear();
        EXPECT_EQ(withToken(engine)->SetObjectToken(token(f.voiceName, f.voicePath).get()), f.result);
        // A failing step logs one line and ends the work, with no second message from a later step
        // or a caller. The assertion is fatal because the next line reads the first element.
        ASSERT_EQ(debugOutput.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(debugOutput[0].rfind(f.message, 0), 0u) << debugOutput[0];
        // The object must be gone before the counts are compared, since the last one takes the
        // session with it. A refused newSession is logged although it made no session, hence the
        // subtraction: in that row 1 - 1 equals 0 deletions.
        engine.reset();
        // Whatever failed, no session outlives its objects.
        EXPECT_EQ(callLog().count("newSession") - (f.refused && std::string(f.refused) == "newSession"),
                  callLog().count("deleteSession"));
    }
    // A failing instance deletes the session no object uses at once.
    callLog() = {};
    callLog().refused.push_back("newInstance");
    Ptr<ISpTTSEngine> engine = newEngine();
    withToken(engine)->SetObjectToken(token("fixvox").get());
    // The engine object is still held here, so deleteSession comes from the failed step and not
    // from the object's end. There is no deleteInstance because no instance was made.
    EXPECT_EQ(callLog().calls, (std::vector<std::string>{"newSession", "newInstance", "deleteSession"}));
}

TEST_F(TtsEngineTest, ANullTokenIsRefused) {
    Ptr<ISpTTSEngine> engine = newEngine();
    debugOutput.clear();
    // The logging tests further down use this same call, as it yields one known error line without
    // needing a voice.
    EXPECT_EQ(withToken(engine)->SetObjectToken(nullptr), E_POINTER);
    ASSERT_EQ(debugOutput.size(), 1u);
    EXPECT_EQ(debugOutput[0], "SonaviraTTS SAPI5 - SpGenericSetObjectToken Error - 0x80004003 - Invalid pointer.\n");
}

TEST_F(TtsEngineTest, WithoutTheLexiconClassNoObjectIsMade) {
    lexiconClass.reset();
    // Starts as a success, so the failure checked below must have been written by the attempt to
    // create the object.
    HRESULT hr = S_OK;
    EXPECT_FALSE(newEngine(&hr));
    EXPECT_EQ(hr, CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_FALSE(debugOutput.empty());
    // Only the last message is examined, and only its beginning, so earlier lines and the error
    // text after the prefix are left open.
    EXPECT_EQ(debugOutput.back().rfind("SonaviraTTS SAPI5: FinalConstruct Error ", 0), 0u) << debugOutput.back();
    // An object that failed while being built must not stay in the module's count, or the module
    // could never be unloaded.
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_OK);
}

TEST_F(TtsEngineTest, AnotherClassIsNotServed) {
    Ptr<IClassFactory> factory;
    EXPECT_EQ(bridgeModule().getClassObject(CLSID_SpLexicon, IClassFactory::kIid, factory.putVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(factory);
}

TEST_F(TtsEngineTest, AHeldFactoryOrALockKeepsTheModule) {
    Ptr<IClassFactory> factory;
    ASSERT_EQ(bridgeModule().getClassObject(guid("{E2BC1114-2734-427B-AD8D-CD4E3CF83276}"), IClassFactory::kIid,
                                            factory.putVoid()),
              S_OK);
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_FALSE);
    // The lock has to hold by itself once the factory is released, so it must count for the module
    // and not for this factory object.
    factory->LockServer(true);
    factory.reset();
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_FALSE);
    // Asking for a factory again shows that a locked module still serves its class, and that a
    // lock taken through one factory can be undone through another.
    ASSERT_EQ(bridgeModule().getClassObject(guid("{E2BC1114-2734-427B-AD8D-CD4E3CF83276}"), IClassFactory::kIid,
                                            factory.putVoid()),
              S_OK);
    factory->LockServer(false);
    factory.reset();
    EXPECT_EQ(bridgeModule().canUnloadNow(), S_OK);
}

// The LogLevel words select the mask exactly; other words (case counts)
// leave it: errors, and traces when TraceFile is given.
struct Level {
    const char* word;  // nullptr: no LogLevel
    bool traceFile;
    bool errors, traces;
};
// "Trace" differs from "trace" only in case and so counts as an unknown word, leaving errors
// alone. "no" silences both kinds even though TraceFile is given.
const Level kLevels[] = {
    {nullptr, false, true, false},    {nullptr, true, true, true},          {"no", true, false, false},
    {"trace", false, true, true},     {"Trace", false, true, false},        {"external", false, true, true},
    {"reserved", false, true, false}, {"tracereserved", false, true, true},
};

TEST_F(TtsEngineTest, LogLevelWordsSelectWhatIsWritten) {
    for (const Level& level : kLevels) {
        SCOPED_TRACE(std::string(level.word ? level.word : "(none)") + (level.traceFile ? " with TraceFile" : ""));
        // Each row needs settings of its own: a TraceFile left from the "no" row would turn traces
        // on in the "Trace" row, whose word does not change the mask.
        testsupport::TempRegistry fresh;
        if (level.word) setBridgeSetting("LogLevel", level.word);
        if (level.traceFile) setBridgeSetting("TraceFile", dir.file("trace.txt"));
        // Cleared before the object is made, unlike in the token tests, because the first trace is
        // written during its construction.
        debugOutput.clear();
        Ptr<ISpTTSEngine> engine = newEngine();
        withToken(engine)->SetObjectToken(nullptr);
        const std::vector<std::string> errors = {
            "SonaviraTTS SAPI5 - SpGenericSetObjectToken Error - 0x80004003 - Invalid pointer.\n"};
        // The whole list is compared, order included: construction, entry into SetObjectToken,
        // then the error. "trace" gives three lines, "Trace" one and "no" none. Traces are
        // expected here even when TraceFile also sends them to a file.
        std::vector<std::string> expected;
        if (level.traces) expected.push_back("SonaviraTTS SAPI5: CTTSEngine\n");
        if (level.traces) expected.push_back("SonaviraTTS SAPI5 - SetObjectToken\n");
        if (level.errors) expected.push_back(errors[0]);
        EXPECT_EQ(debugOutput, expected);
    }
}

// Each message in a file after its local time; errors to LogFile, traces
// to TraceFile.
TEST_F(TtsEngineTest, LogFilesGetStampedMessages) {
    setBridgeSetting("LogFile", dir.file("log.txt"));
    setBridgeSetting("TraceFile", dir.file("trace.txt"));
    Ptr<ISpTTSEngine> engine = newEngine();
    withToken(engine)->SetObjectToken(nullptr);
    // Released before the files are read, so a line written at the object's end would be in them
    // and break the full match.
    engine.reset();
    // Checks the shape of the time only: digits and separators, without fixing whether day or
    // month comes first.
    const std::string stamp = R"(\d\d/\d\d/\d{4} - \d\d:\d\d:\d\d - )";
    // The pattern must cover the whole file, so a trace that strayed into the error log would fail
    // the test.
    EXPECT_TRUE(std::regex_match(
        dir.read("log.txt"),
        std::regex(stamp + R"(SonaviraTTS SAPI5 - SpGenericSetObjectToken Error - 0x80004003 - Invalid pointer\.\n)")))
        << dir.read("log.txt");
    EXPECT_TRUE(std::regex_match(dir.read("trace.txt"), std::regex(stamp + R"(SonaviraTTS SAPI5: CTTSEngine\n)" +
                                                                   stamp + R"(SonaviraTTS SAPI5 - SetObjectToken\n)")))
        << dir.read("trace.txt");
}

// "stderr" and "stdout" without a console, and "MessageBox", show a box.
TEST_F(TtsEngineTest, ConsoleTargetsWithoutAConsoleShowABox) {
    for (const char* target : {"stderr", "stdout", "MessageBox"}) {
        SCOPED_TRACE(target);
        // Emptied for each target, so the comparison below demands exactly one box per target.
        boxes.clear();
        setBridgeSetting("LogFile", target);
        plat::forceConsoleAvailable(0);
        Ptr<ISpTTSEngine> engine = newEngine();
        withToken(engine)->SetObjectToken(nullptr);
        EXPECT_EQ(boxes, (std::vector<std::string>{"SonaviraTTS SAPI 5 wrapper: SonaviraTTS SAPI5 - "
                                                   "SpGenericSetObjectToken Error - 0x80004003 - Invalid pointer.\n"}));
    }
    boxes.clear();
    // The counterpart: with a console, "stderr" must write to the stream and show no box.
    plat::forceConsoleAvailable(1);
    setBridgeSetting("LogFile", "stderr");
    ::testing::internal::CaptureStderr();
    // The temporary engine object lives until the end of this statement, so it is released while
    // stderr is still being captured.
    withToken(newEngine())->SetObjectToken(nullptr);
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(written.find("SpGenericSetObjectToken Error"), std::string::npos) << written;
}

}  // namespace
}  // namespace sapi::testing
