// Registration of the engine into the registry, directly through its entries
// and through the registration tool.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include "plat/dynlib.h"
#include "plat/registry.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace registration_test {
namespace {

namespace fs = std::filesystem;
namespace reg = plat::reg;

// Registers and unregisters the engine and checks what that leaves in the registry, above all the
// DataPath of the default session's key. The entries run either inside this process, through
// runEntry, or in a child process, by running the registration tool. Tests that change the
// registry first create a TempRegistry. What the tool wrote is read back with this process's own
// registry calls, so both sides must see the same temporary registry.
const char kDefaultSession[] = "Software\\Sonavira\\STTS\\default.session";

std::string engineLibrary() { return testsupport::libDir() + "/libSonTTS6.so"; }

// Runs a registration entry of the engine as a registration tool would: the
// library looked up by path, the entry by name.
int32_t runEntry(const char* name) {
    // A library that does not load and an entry that is not found both give -1, which the tests
    // tell apart from the 0 of a successful entry.
    plat::LibraryHandle library = plat::libraryLoad(engineLibrary());
    if (!library) return -1;
    auto entry = reinterpret_cast<int32_t (*)()>(plat::librarySymbol(library, name));
    int32_t result = entry ? entry() : -1;
    // Unloaded only after the entry has returned, since its code lives in the library.
    plat::libraryUnload(library);
    return result;
}

std::string registeredDataPath() {
    reg::Value value;
    // A failed query gives an empty string, so callers can take empty to mean that nothing is
    // registered.
    return reg::queryValue(reg::Root::LocalMachine, kDefaultSession, "DataPath", &value) == reg::Status::Ok
               ? value.text()
               : std::string();
}

int runTool(const std::string& arguments) {
    std::string tool = testsupport::libDir() + "/../bin/stts-regsvr";
    int status = std::system((tool + " " + arguments + " >/dev/null 2>&1").c_str());
    // std::system returns a wait status, not an exit code, so it is decoded here; -1 stands for a
    // command that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RegistrationTest, RegisteringNamesTheEngineDirectoryAsDataPath) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(runEntry("DllRegisterServer"), 0);

    std::string dataPath = registeredDataPath();
    ASSERT_FALSE(dataPath.empty());
    EXPECT_EQ(dataPath.back(), '/');
    // Compares the directories themselves rather than their spelling, so the trailing slash
    // checked above makes no difference.
    EXPECT_TRUE(fs::equivalent(dataPath, testsupport::libDir())) << dataPath;

    // The old text shows that the call replaces the buffer's content with the registered path.
    char value[TTS_TEXT_SIZE] = "old";
    EXPECT_EQ(ttsLoadConfigurationParam("[]", "DataPath", value), TTS_OK);
    EXPECT_EQ(value, dataPath);
}

// The engine's folder becomes the default session's DataPath: registering
// says so when that folder holds no voice, and registers all the same.
TEST(RegistrationTest, RegisteringWarnsWhenTheEngineFolderHoldsNoVoice) {
    testsupport::TempRegistry registry;
    testsupport::TempDir dir;
    // The engine is copied with the two other libraries into a fresh folder, so that its own
    // folder is one without a voice file.
    for (const char* library : {"libSonTTS6.so", "libSonTTS6_UTIL.so", "libSonPlatform.so"})
        fs::copy_file(testsupport::libDir() + "/" + library, dir.file(library));
    // The tool runs from its usual place; only the library it registers is the copy.
    const std::string tool = testsupport::libDir() + "/../bin/stts-regsvr " + dir.file("libSonTTS6.so");
    const std::string warning = "holds no voice (no .vde file)";
    struct Case {
        const char* voiceFile;  // written into the engine's folder; null: none
        bool warned;
    } cases[] = {{nullptr, true}, {"fixvox.vde", false}};
    // The order matters: both cases share one folder and the voice file stays there once written,
    // so the case without a voice comes first.
    for (const Case& c : cases) {
        if (c.voiceFile) dir.write(c.voiceFile, "Speaker = fixvox\n");
        // The tool's error output goes to a second folder, so the engine's folder holds nothing
        // but the libraries and the voice file.
        testsupport::TempDir out;
        const std::string errors = out.file("stderr.txt");
        const int status = std::system((tool + " >/dev/null 2>" + errors).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // The warning does not change the exit status: both cases end with 0.
        EXPECT_EQ(WEXITSTATUS(status), 0) << out.read("stderr.txt");
        EXPECT_EQ(out.read("stderr.txt").find(warning) != std::string::npos, c.warned) << out.read("stderr.txt");
        EXPECT_TRUE(fs::equivalent(registeredDataPath(), dir.path()));
    }
}

TEST(RegistrationTest, UnregisteringRemovesTheKeyAndMayBeRepeated) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(runEntry("DllRegisterServer"), 0);
    EXPECT_EQ(runEntry("DllUnregisterServer"), 0);
    EXPECT_FALSE(reg::keyExists(reg::Root::LocalMachine, kDefaultSession));
    // The second run may print to stderr; the text is captured only to keep it out of the test's
    // output and is then dropped.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runEntry("DllUnregisterServer"), 0) << "nothing registered is nothing to undo";
    testing::internal::GetCapturedStderr();
}

TEST(RegistrationTest, UnregisteringFailsWhenTheKeyCannotBeDeleted) {
    testsupport::TempRegistry registry;
    // Creating the child also creates the session's key above it, and a key that still has a
    // subkey is not deleted, which makes the entry fail.
    ASSERT_EQ(reg::createKey(reg::Root::LocalMachine, std::string(kDefaultSession) + "\\child"), reg::Status::Ok);
    testing::internal::CaptureStderr();
    EXPECT_NE(runEntry("DllUnregisterServer"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SNV: DllUnregisterServer: Error in RegDeleteValue 0x"),
              std::string::npos);
    EXPECT_TRUE(reg::keyExists(reg::Root::LocalMachine, kDefaultSession));
}

TEST(RegistrationTest, ToolRunsTheEntriesOfALibraryGivenByPath) {
    testsupport::TempRegistry registry;
    EXPECT_EQ(runTool(engineLibrary()), 0);
    EXPECT_FALSE(registeredDataPath().empty());
    // The -u switch runs the unregistering entry in place of the registering one.
    EXPECT_EQ(runTool("-u " + engineLibrary()), 0);
    EXPECT_FALSE(reg::keyExists(reg::Root::LocalMachine, kDefaultSession));
}

TEST(RegistrationTest, ToolFailsWithoutALibraryOrAnEntry) {
    testsupport::TempDir dir;
    // Status 2 answers a command line that is itself wrong: no library named, or an unknown
    // switch. Status 1 answers a well-formed one that cannot be carried out: a file that does not
    // exist, or a library that exists but lacks the entry.
    struct {
        std::string arguments;
        int status;
    } cases[] = {
        {"", 2},
        {"-x " + engineLibrary(), 2},
        {dir.file("missing.so"), 1},
        {testsupport::libDir() + "/libSonPlatform.so", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(runTool(c.arguments), c.status) << c.arguments;
}

}  // namespace
}  // namespace registration_test
