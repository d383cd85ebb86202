// Sessions through the interface: the source a session reads (the caller's,
// STTS_DEFAULTSESSION, the registry's default section), what it must hold,
// the catalogue passes, the global session and deletion.
#include <atomic>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include "core/handle/handles.h"
#include "core/testing/descriptor_fixture.h"
#include "stts.h"
#include "stts.hpp"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace session_test {
namespace {

using testing::HasSubstr;

// Opens sessions with ttsNewSession, ttsNewInstance and the C++ wrapper, and checks which source
// is read, how a refusal is reported and what deletion takes along. The tests write session files
// into a temporary folder, and most fill it with the test voices through fixture::writeDataPath.
// newSession pairs a call with what it printed, and NoDefaultSource hides the machine's own
// default sources. A null handle stands for the global session, which is shared by the whole
// process, so the tests that use it delete it before they start and again at the end.
std::string parameter(ttsHandleType session, const char* keyword) {
    char value[TTS_TEXT_SIZE] = "";
    // A failed call is reported with its keyword but does not end the test; the caller's own
    // comparison then runs on whatever the buffer holds. A null session reads from the global one.
    EXPECT_EQ(ttsGetSessionParam(session, keyword, value), TTS_OK) << keyword;
    return value;
}

// ttsNewSession with what it printed (where the reasons for a failure go).
struct Made {
    SNVResult result;
    ttsHandleType session;
    std::string printed;
};

Made newSession(const char* source) {
    // The session starts as a non-null dummy address, so a null found after a refusal was stored
    // by ttsNewSession and is not just the initial value.
    Made made{0, reinterpret_cast<ttsHandleType>(&made), ""};
    // Google Test allows one stderr capture at a time, so newSession must not be called while a
    // test has its own capture open.
    testing::internal::CaptureStderr();
    made.result = ttsNewSession(&made.session, source);
    made.printed = testing::internal::GetCapturedStderr();
    return made;
}

// Neither the environment nor the registry names a default source.
struct NoDefaultSource {
    testsupport::TempRegistry registry;
    // With no value given the variable is removed rather than set to empty. Both members take
    // effect for the lifetime of the object, so it must be created before the first call that
    // looks for a default.
    testsupport::EnvVar unset{"STTS_DEFAULTSESSION", std::nullopt};
};

TEST(NewSessionTest, ATwoLineFileSelectsDataPathAndLibraryPath) {
    testsupport::TempDir dir;
    fixture::writeDataPath(dir);
    const std::string source = dir.write("two.ses", "DataPath = " + dir.path() + "\nLibraryPath = /opt/stts/lib\n");
    ttsHandleType session = nullptr;
    ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK);
    EXPECT_EQ(parameter(session, "DataPath"), dir.path());
    EXPECT_EQ(parameter(session, "LibraryPath"), "/opt/stts/lib");
    char speakers[TTS_TEXT_SIZE];
    // The result is the number of matches, here 2 for the two names that the answer joins with a
    // semicolon.
    EXPECT_EQ(ttsQuery(session, "Speaker", "*", speakers, sizeof speakers, 0), 2);
    EXPECT_STREQ(speakers, "Alpha;Beta");
    EXPECT_EQ(ttsDeleteSession(session), TTS_OK);
}

struct Refusal {
    const char* what;
    std::string content;  // of the session file; none: the file does not exist
    SNVResult result;
    // Searched for within the printed text, so other lines may stand around it.
    std::string message;
};

TEST(NewSessionTest, ASourceThatCannotMakeASessionIsRefusedWithItsReason) {
    testsupport::TempDir dir;
    testsupport::TempDir empty;
    const std::string missing = dir.file("missing.ses");
    const Refusal cases[] = {
        {"no DataPath", "LibraryPath = /opt/stts/lib\nLogLevel = trace\n", SNV_ERR_NO_DATAPATH,
         "Missing DataPath keyword in registry. Please reinstall Sonavira TTS\n"},
        {"an empty DataPath", "DataPath = \n", SNV_ERR_NO_DATAPATH,
         "Missing DataPath keyword in registry. Please reinstall Sonavira TTS\n"},
        {"no voice in DataPath", "DataPath = " + empty.path() + "\n", SNV_ERR_NO_VOICES,
         "Unable to find voices in this session\n"},
        {"a missing file", "", SNV_ERR_SOURCE, "Error opening initialization file: " + missing + "\n"},
    };
    for (const Refusal& c : cases) {
        // Only a case with empty content uses the missing path. The case with an empty DataPath
        // still has a line to write, so it gets a file, which each such case writes anew.
        const std::string source = c.content.empty() ? missing : dir.write("refused.ses", c.content);
        Made made = newSession(source.c_str());
        EXPECT_EQ(made.result, c.result) << c.what;
        EXPECT_EQ(made.session, nullptr) << c.what;
        EXPECT_THAT(made.printed, HasSubstr(c.message)) << c.what;
    }
    NoDefaultSource none;
    // A name in brackets is looked up as a registry section, not as a file, and so has its own
    // message.
    Made made = newSession("[no.such.section]");
    EXPECT_EQ(made.result, SNV_ERR_SOURCE);
    EXPECT_THAT(made.printed, HasSubstr("Error opening registry section: [no.such.section]\n"));
    // Without a place to store the handle the call is refused before any source matters.
    EXPECT_EQ(ttsNewSession(nullptr, nullptr), TTS_E_INVALID_ARGUMENT);
}

// A session source may be any path: a device, FIFO or directory is refused
// at once, saying what it is, where reading it would never end.
TEST(NewSessionTest, ASpecialFileIsRefusedSayingWhatItIs) {
    testsupport::TempDir dir;
    for (const testsupport::SpecialFile& c : testsupport::specialFiles(dir)) {
        Made made = newSession(c.path.c_str());
        EXPECT_EQ(made.result, SNV_ERR_SOURCE) << c.path;
        EXPECT_EQ(made.session, nullptr) << c.path;
        EXPECT_THAT(made.printed,
                    HasSubstr("\"" + c.path + "\" is " + c.kind + ", not a regular file: it is not read\n"));
        // Two messages are expected: the specific one, which says what the path is, and the
        // general one for a source that could not be opened.
        EXPECT_THAT(made.printed, HasSubstr("Error opening initialization file: " + c.path + "\n"));
    }
}

// One setting of the two catalogue switches, with the kind of descriptors it is tried on.
struct Passes {
    const char* what;
    const char* switches;
    bool voices;  // else DataPath holds one language descriptor only
    SNVResult result;
};

TEST(NewSessionTest, TheCatalogueMustAnswerUnlessBothPassesAreSwitchedOff) {
    // With only Spanish.lde in the folder, the default search for voices finds none and the
    // session is refused. LoadLdeFirst makes the language an answer, so the same folder is
    // accepted. DisableGlobalQuery alone leaves nothing to look for, so nothing can be missing.
    const Passes cases[] = {
        {"voices", "", true, TTS_OK},
        {"a language only", "", false, SNV_ERR_NO_VOICES},
        {"a language read first", "LoadLdeFirst = yes\n", false, TTS_OK},
        {"languages first, voices not looked for", "LoadLdeFirst = yes\nDisableGlobalQuery = yes\n", false, TTS_OK},
        {"no pass at all", "DisableGlobalQuery = yes\n", false, TTS_OK},
    };
    for (const Passes& c : cases) {
        // A new folder for each case, so that the voices of the first cannot answer for the later
        // ones.
        testsupport::TempDir dir;
        if (c.voices) fixture::writeDataPath(dir);
        else dir.write("Spanish.lde", "\"Language\" = \"Spanish\"\n");
        const std::string source = dir.write("s.ses", "DataPath = " + dir.path() + "\n" + c.switches);
        Made made = newSession(source.c_str());
        EXPECT_EQ(made.result, c.result) << c.what << "\n" << made.printed;
        if (made.result == TTS_OK) {
            EXPECT_EQ(ttsDeleteSession(made.session), TTS_OK);
        }
    }
}

TEST(DefaultSourceTest, TheEnvironmentNamesTheSourceElseTheRegistrysDefaultSection) {
    testsupport::TempDir dir;
    fixture::writeDataPath(dir);
    // Needed before the first call: a default source set on the machine would otherwise let it
    // succeed.
    NoDefaultSource none;

    Made made = newSession(nullptr);
    EXPECT_EQ(made.result, SNV_ERR_SOURCE);
    EXPECT_THAT(made.printed, HasSubstr("Error opening STTS registry section. Please reinstall Sonavira TTS\n"));

    // Written to the temporary registry. The next call passes the same null source as the one
    // refused above, so the saved section alone makes the difference.
    ASSERT_EQ(ttsSaveConfigurationParam("[default.session]", "DataPath", dir.path().c_str()), TTS_OK);
    made = newSession(nullptr);
    ASSERT_EQ(made.result, TTS_OK) << made.printed;
    EXPECT_EQ(parameter(made.session, "DataPath"), dir.path());
    EXPECT_EQ(ttsDeleteSession(made.session), TTS_OK);

    // The registry section saved above is still there, so from here both defaults exist. This
    // variable is destroyed before none, so the settings are undone in reverse order.
    testsupport::EnvVar named("STTS_DEFAULTSESSION",
                              dir.write("env.ses", "DataPath = " + dir.path() + "\nLibraryPath = /from/env\n"));
    made = newSession("");
    ASSERT_EQ(made.result, TTS_OK) << made.printed;
    // The registry section was given no LibraryPath, so this value can only come from the file
    // that the environment names.
    EXPECT_EQ(parameter(made.session, "LibraryPath"), "/from/env");
    EXPECT_EQ(ttsDeleteSession(made.session), TTS_OK);
}

TEST(GlobalSessionTest, ANullHandleMakesItOnceAndDeletingItTwiceIsHarmless) {
    testsupport::TempDir dir;
    fixture::writeDataPath(dir);
    NoDefaultSource none;
    // Removes a global session that an earlier test may have left, so that the next call surely
    // meets none.
    ASSERT_EQ(ttsDeleteSession(nullptr), TTS_OK);
    EXPECT_EQ(ttsDeleteSession(nullptr), TTS_OK) << "no global session";

    testsupport::EnvVar named("STTS_DEFAULTSESSION", dir.write("g.ses", "DataPath = " + dir.path() + "\n"));
    char speakers[TTS_TEXT_SIZE];
    // No session was opened explicitly: the query on a null handle makes the global one from the
    // source named just above. One voice matches the language, hence 1.
    EXPECT_EQ(ttsQuery(nullptr, "Speaker", "Language=Spanish", speakers, sizeof speakers, 0), 1);
    EXPECT_STREQ(speakers, "Beta");
    EXPECT_EQ(parameter(nullptr, "DataPath"), dir.path());
    EXPECT_EQ(ttsDeleteSession(nullptr), TTS_OK);
    EXPECT_EQ(ttsDeleteSession(nullptr), TTS_OK);
}

TEST(GlobalSessionTest, AnInstanceWithoutSessionMakesItFromItsOwnSource) {
    testsupport::TempDir dir;
    fixture::writeDataPath(dir);
    NoDefaultSource none;
    ASSERT_EQ(ttsDeleteSession(nullptr), TTS_OK);
    // The oem line marks this file: reading it back from the instance shows that the instance took
    // its parameters from here too.
    const std::string source = dir.write("instance.ses", "DataPath = " + dir.path() + "\noem = yes\n");
    ttsHandleType instance = nullptr;
    // Neither a session nor a default source exists, so the global session can only get its
    // DataPath from the source passed for the instance.
    ASSERT_EQ(ttsNewInstance(&instance, nullptr, source.c_str()), TTS_OK);
    EXPECT_EQ(parameter(nullptr, "DataPath"), dir.path());
    char oem[TTS_TEXT_SIZE] = "";
    EXPECT_EQ(ttsGetInstanceParam(instance, "oem", oem), TTS_OK);
    EXPECT_STREQ(oem, "yes") << "the instance read the same source";
    EXPECT_EQ(ttsDeleteInstance(instance), TTS_OK);
    // The global session is deleted in its own right, so that later tests do not start with it.
    EXPECT_EQ(ttsDeleteSession(nullptr), TTS_OK);
}

// The instance that could not read its source is gone: the session's error
// text names the source, and so does the wrapper's exception.
TEST(NewInstanceTest, AnInstanceSourceThatCannotBeReadIsNamedInTheSessionsErrorText) {
    testsupport::TempDir dir;
    fixture::writeDataPath(dir);
    CttsSession session(dir.write("w.ses", "DataPath = " + dir.path() + "\n").c_str());
    const std::string missing = dir.file("missing.ses");
    const std::string empty = dir.write("empty.ses", "");
    struct Case {
        std::string source, text;
    } cases[] = {
        {missing, "Error opening file \"" + missing + "\"\n"},
        {empty, "File \"" + empty + "\" is zero length\n"},
    };
    for (const Case& c : cases) {
        ttsHandleType instance = nullptr;
        // One capture spans both attempts, the C call and the wrapper; its text is dropped because
        // the checks read the error text instead.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ttsNewInstance(&instance, session.GetHandle(), c.source.c_str()), SNV_ERR_SOURCE) << c.source;
        EXPECT_EQ(instance, nullptr);
        // The instance handle is null after the failure, so the reason has to be asked of the
        // session.
        EXPECT_EQ(ttsGetError(session.GetHandle()), c.text);
        try {
            // The same source through the wrapper: its constructor has to throw, and the line
            // after it is reached only if it did not.
            CttsInstance wrapped(session, c.source.c_str());
            ADD_FAILURE() << "an instance from " << c.source;
        } catch (const CttsError& e) {
            EXPECT_EQ(e.GetText(), c.text);
        }
        testing::internal::GetCapturedStderr();
    }
}

TEST(WrappedSessionTest, OpensFromASourceAndThrowsWhenItCannot) {
    testsupport::TempDir dir;
    fixture::writeDataPath(dir);
    CttsSession session(dir.write("w.ses", "DataPath = " + dir.path() + "\n").c_str());
    char value[TTS_TEXT_SIZE];
    session.GetParam("DataPath", value);
    EXPECT_EQ(value, dir.path());
    testing::internal::CaptureStderr();
    try {
        CttsSession refused(dir.write("r.ses", "LogLevel = trace\n").c_str());
        ADD_FAILURE() << "a session without DataPath";
    } catch (const CttsError& e) {
        // No session exists here to hold an error text, so the exception carries a general one and
        // the reason is in its code. A failed CttsInstance differs: its exception has the text
        // that names the source.
        EXPECT_STREQ(e.GetText(), "Unable to create session");
        EXPECT_EQ(e.GetCode(), SNV_ERR_NO_DATAPATH);
    }
    testing::internal::GetCapturedStderr();
}

// A session of the test voices with its instances (on the engine's own
// stages, which end every text at once).
struct SessionWithInstances {
    testsupport::TempDir dir;
    ttsHandleType session = nullptr;
    ttsHandleType instances[3] = {};

    // A constructor cannot use the ASSERT macros, which return from the function, so failures here
    // are only recorded and the test goes on. Nothing in this struct deletes the session: each
    // test that makes one does so itself.
    SessionWithInstances() {
        fixture::writeDataPath(dir);
        EXPECT_EQ(ttsNewSession(&session, dir.write("i.ses", "DataPath = " + dir.path() + "\n").c_str()), TTS_OK);
        for (ttsHandleType& instance : instances) EXPECT_EQ(ttsNewInstance(&instance, session, nullptr), TTS_OK);
    }
    // Reads the session's own record, so it may be called only while the session still exists.
    int32_t instanceCount() { return SNVAsSession(session)->record->instances->count; }
};

TEST(DeleteSessionTest, ItsInstancesGoWithItFromAnyThread) {
    SessionWithInstances made;
    ASSERT_EQ(made.instanceCount(), 3);
    SNVResult deleted = 1;
    // The instances were made on the test's thread and are deleted from another one. The join
    // comes before the result is read, so the two threads never touch it at once.
    std::thread([&] { deleted = ttsDeleteSession(made.session); }).join();
    EXPECT_EQ(deleted, TTS_OK);
}

// An instance cannot be deleted inside its own event callback; the session
// that would have to go with it stays, and so does that instance.
struct DeletingListener {
    ttsHandleType session;
    std::promise<SNVResult> deleted;
    std::atomic_flag asked = ATOMIC_FLAG_INIT;

    static int32_t TTSAPI onEvent(uint32_t event, uintptr_t, intptr_t user) {
        auto* self = reinterpret_cast<DeletingListener*>(user);
        // A promise takes a value only once and throws on a second, so the flag lets just the
        // first end of speech ask for the deletion, even if another such event arrives.
        if (event == TTSEVT_ENDOFSPEECH && !self->asked.test_and_set()) {
            self->deleted.set_value(ttsDeleteSession(self->session));
        }
        return 0;
    }
};

TEST(DeleteSessionTest, AnInstanceThatRefusesKeepsItselfAndTheSession) {
    SessionWithInstances made;
    DeletingListener listener{made.session, {}, ATOMIC_FLAG_INIT};
    std::future<SNVResult> deleted = listener.deleted.get_future();
    // The middle one of the three, so that there are instances on both sides of the one that
    // refuses.
    ttsHandleType reading = made.instances[1];
    ASSERT_EQ(ttsRegisterCallback(reading, reinterpret_cast<void*>(&DeletingListener::onEvent),
                                  reinterpret_cast<intptr_t>(&listener), 0),
              TTS_OK);
    ASSERT_EQ(ttsRead(reading, "hola", 1, 1, 1, 1), TTS_OK);
    // The wait has a limit, so a callback that never comes fails the test instead of hanging it.
    ASSERT_EQ(deleted.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(deleted.get(), TTS_E_WRONG_THREAD) << "the first failure";
    // Of 3 instances the two idle ones were deleted and the reading one refused, which leaves 1: a
    // refusal does not keep the others from being deleted.
    EXPECT_EQ(made.instanceCount(), 1) << "the others are gone";
    EXPECT_EQ(parameter(made.session, "DataPath"), made.dir.path()) << "the session is whole";
    // Asked from this thread rather than from the callback, the same call succeeds and takes the
    // remaining instance with it.
    EXPECT_EQ(ttsDeleteSession(made.session), TTS_OK);
}

// Run under the sanitizer, this is the check that nothing a session makes
// outlives it.
TEST(DeleteSessionTest, AHundredSessionsComeAndGoCleanly) {
    testsupport::TempDir dir;
    fixture::writeDataPath(dir);
    // LoadLdeFirst adds the language pass to the search for voices, so each round makes and frees
    // what both of them load.
    const std::string source = dir.write("c.ses", "DataPath = " + dir.path() + "\nLoadLdeFirst = yes\n");
    for (int i = 0; i < 100; ++i) {
        ttsHandleType session = nullptr;
        // ASSERT ends the loop at the first failure, and the message gives the round it happened
        // in.
        ASSERT_EQ(ttsNewSession(&session, source.c_str()), TTS_OK) << i;
        ASSERT_EQ(ttsDeleteSession(session), TTS_OK) << i;
    }
}

}  // namespace
}  // namespace session_test
