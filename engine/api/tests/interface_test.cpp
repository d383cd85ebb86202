// The functions of the interface that belong to no session or instance, the
// decisions of ttsSetAudio and ttsGetExamples, and the wrapper classes.
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include "api/audio_request.h"
#include "api/examples.h"
#include "stts.h"
#include "stts.hpp"
#include "testsupport/tempdir.h"

namespace {

// Silences what the calls under test report on the standard error stream.
struct QuietStderr {
    // GoogleTest allows one capture of this stream at a time, so a scope may hold a single
    // QuietStderr and must not start another capture while it lives. The destructor ends the
    // capture and throws the text away.
    QuietStderr() { testing::internal::CaptureStderr(); }
    ~QuietStderr() { testing::internal::GetCapturedStderr(); }
};

TEST(VersionTest, NullBufferIsRefused) { EXPECT_EQ(ttsGetVersionInfo(nullptr), TTS_E_INVALID_ARGUMENT); }

// The join puts a slash between directory and file name. A missing name, a missing buffer and a
// name of 600 characters are all refused as bad arguments, so an overlong name is never silently
// shortened.
TEST(FullNameTest, JoinsOrRefuses) {
    char path[TTS_TEXT_SIZE] = "old";
    EXPECT_EQ(ttsFullName(path, "/data/voices", "alba.vde"), TTS_OK);
    EXPECT_STREQ(path, "/data/voices/alba.vde");

    QuietStderr quiet;
    std::string tooLong(600, 'a');
    EXPECT_EQ(ttsFullName(path, "/data", nullptr), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(ttsFullName(path, "/data", tooLong.c_str()), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(ttsFullName(nullptr, "/data", "x"), TTS_E_INVALID_ARGUMENT);
}

// The first save has to create the file, since only its path exists so far. LogLevel is read back
// after DataPath was saved, which shows that a second save keeps the earlier parameters.
TEST(ConfigurationTest, FileSourceIsWrittenReadAndDeleted) {
    testsupport::TempDir dir;
    std::string source = dir.file("engine.ses");
    char value[TTS_TEXT_SIZE] = "old";

    EXPECT_EQ(ttsSaveConfigurationParam(source.c_str(), "LogLevel", "trace"), TTS_OK);
    EXPECT_EQ(ttsSaveConfigurationParam(source.c_str(), "DataPath", "/data/voices/"), TTS_OK);
    EXPECT_EQ(ttsLoadConfigurationParam(source.c_str(), "LogLevel", value), TTS_OK);
    EXPECT_STREQ(value, "trace");
    // A parameter absent from an existing source is no error: the call succeeds and empties the
    // buffer, so the "trace" left by the previous read must be gone.
    EXPECT_EQ(ttsLoadConfigurationParam(source.c_str(), "Absent", value), TTS_OK);
    EXPECT_STREQ(value, "");

    EXPECT_EQ(ttsDeleteConfiguration(source.c_str()), TTS_OK);
    EXPECT_FALSE(std::filesystem::exists(source));
}

TEST(ConfigurationTest, FailuresAreReportedWithTheirCodes) {
    testsupport::TempDir dir;
    std::string missing = dir.file("missing.ses");
    char value[TTS_TEXT_SIZE] = "old";
    QuietStderr quiet;

    // A missing source, unlike a missing parameter, is a failure with a code of its own. The
    // buffer starts as "old" so that the next check can tell an emptied buffer from an untouched
    // one.
    EXPECT_EQ(ttsLoadConfigurationParam(missing.c_str(), "DataPath", value), SNV_ERR_SOURCE);
    EXPECT_STREQ(value, "") << "a failed read leaves no old text behind";
    EXPECT_EQ(ttsLoadConfigurationParam(missing.c_str(), "DataPath", nullptr), TTS_E_INVALID_ARGUMENT);
    EXPECT_EQ(ttsDeleteConfiguration(missing.c_str()), TTS_E_INVALID_HANDLE);
    EXPECT_EQ(ttsSaveConfigurationParam(missing.c_str(), nullptr, "x"), TTS_E_INVALID_HANDLE);
    EXPECT_EQ(ttsSaveConfigurationParam(dir.file("no/such/dir/x.ses").c_str(), "LogLevel", "x"), TTS_E_INVALID_HANDLE);
}

// A name in square brackets selects a registry section instead of a file. Deleting it a second
// time fails with the same code as deleting a missing file.
TEST(ConfigurationTest, RegistrySectionIsWrittenReadAndDeleted) {
    testsupport::TempRegistry registry;
    char value[TTS_TEXT_SIZE] = "";
    EXPECT_EQ(ttsSaveConfigurationParam("[probe]", "LogFile", "nul:"), TTS_OK);
    EXPECT_EQ(ttsLoadConfigurationParam("[probe]", "LogFile", value), TTS_OK);
    EXPECT_STREQ(value, "nul:");
    EXPECT_EQ(ttsDeleteConfiguration("[probe]"), TTS_OK);
    QuietStderr quiet;
    EXPECT_EQ(ttsDeleteConfiguration("[probe]"), TTS_E_INVALID_HANDLE);
}

// Each row compares the current target with the wanted one. An empty or null coding stands for
// "l", so it changes nothing on a linear target but does change one that uses "a".
TEST(AudioRequestTest, OnlyARealChangeCounts) {
    const SNVAudioTarget board{"SonAudioBoard", "device=0", "l"};
    const SNVAudioTarget none{"", "", "l"};
    struct {
        SNVAudioTarget current, wanted;
        // A difference between these two rates is a change by itself: the last row has identical
        // targets but 8000 against 16000.
        uint32_t sigRate, acuRate;
        bool changes;
        const char* why;
    } cases[] = {
        {board, board, 16000, 16000, false, "the same request"},
        {board, {"sonaudioboard", "DEVICE=0", "L"}, 16000, 16000, false, "case is ignored"},
        {board, {"SonAudioBoard", "device=0", ""}, 16000, 16000, false, "no coding means linear"},
        {board, {"SonAudioBoard", "device=0", nullptr}, 16000, 16000, false, "a null coding means linear"},
        {{"SonAudioBoard", "device=0", "a"},
         {"SonAudioBoard", "device=0", ""},
         16000,
         16000,
         true,
         "no coding asks for linear"},
        {board, {"SonAudioBoard", "device=0", "u"}, 16000, 16000, true, "another coding"},
        {board, {"SonAudioFile", "device=0", "l"}, 16000, 16000, true, "another destination"},
        {board, {"", "device=0", "l"}, 16000, 16000, true, "no destination instead of one"},
        {none, {nullptr, nullptr, "l"}, 16000, 16000, false, "still no destination"},
        {board, {"SonAudioBoard", "", "l"}, 16000, 16000, true, "no parameters instead of some"},
        {board, {"SonAudioBoard", "device=1", "l"}, 16000, 16000, true, "other parameters"},
        {board, board, 8000, 16000, true, "the voice's rate is not the destination's"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SNVAudioRequestChanges(c.current, c.wanted, c.sigRate, c.acuRate), c.changes) << c.why;
    }
}

// The separator follows each example, the last and the empty one included: "uno", "" and 70 x's
// give "uno,,", then 63 x's and a final comma. The caller owns the result and releases it with
// SNVFree.
TEST(ExamplesTest, EveryExampleIsFollowedByACommaAndCutTo63Characters) {
    std::string longWord(70, 'x');
    const char* examples[] = {"uno", "", longWord.c_str()};
    char* text = SNVJoinExamples(examples, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), "uno,," + longWord.substr(0, 63) + ",");
    SNVFree(text);

    // A null array is not read even with a count of 5. The result is still an allocated empty
    // string, not null, and has to be freed as well.
    text = SNVJoinExamples(nullptr, 5);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    SNVFree(text);
}

TEST(WrapperTest, ErrorKeepsAtMost511CharactersAndCopiesWhole) {
    std::string longText(600, 'e');
    CttsError error(longText.c_str(), SNV_ERR_NULL_HANDLE);
    EXPECT_EQ(std::string(error.GetText()), longText.substr(0, 511));
    // The target starts with a different text and code, so the assignment must replace both.
    CttsError copy("other", 1);
    copy = error;
    EXPECT_STREQ(copy.GetText(), error.GetText());
    EXPECT_EQ(copy.GetCode(), SNV_ERR_NULL_HANDLE);
    EXPECT_STREQ(CttsError(nullptr, 2).GetText(), "");
}

TEST(WrapperTest, FailedConstructionThrows) {
    QuietStderr quiet;
    try {
        CttsSession session("/no/such/directory/engine.ses");
        // Reached only if the constructor did not throw; without it a silent success would pass
        // the test.
        FAIL() << "a session from a missing file";
    } catch (const CttsError& e) {
        EXPECT_STREQ(e.GetText(), "Unable to create session");
        EXPECT_NE(e.GetCode(), 0u);
    }
    EXPECT_THROW(CttsInstance instance("/no/such/directory/engine.ses"), CttsError);
    try {
        // The cast selects the constructor that takes an instance; there is another that takes the
        // name of a session source, and a bare null pointer would not say which is meant.
        CttsVoice voice(static_cast<CttsInstance*>(nullptr), "alba", 16000, "l");
        FAIL() << "a voice without an instance";
    } catch (const CttsError& e) {
        // The trailing newline belongs to the message and has to match too.
        EXPECT_STREQ(e.GetText(), "Invalid instance handle. This instance has not been initialized\n");
        EXPECT_EQ(e.GetCode(), TTS_E_INVALID_HANDLE);
    }
    EXPECT_THROW(CttsLexicon lexicon(nullptr, "user.lex"), CttsError);
}

}  // namespace
