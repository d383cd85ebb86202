// Registration of the engine into the registry, directly through its entries
// and through the registration tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "plat/dynlib.h"
#include "plat/registry.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace {

namespace fs = std::filesystem;
namespace reg = plat::reg;

const char kDefaultSession[] = "Software\\Sonavira\\STTS\\default.session";

std::string engine_library() { return testsupport::lib_dir() + "/libSonTTS6.so"; }

// Runs a registration entry of the engine as a registration tool would: the
// library looked up by path, the entry by name.
int32_t run_entry(const char* name) {
    plat::LibraryHandle library = plat::library_load(engine_library());
    if (!library) return -1;
    auto entry = reinterpret_cast<int32_t (*)()>(plat::library_symbol(library, name));
    int32_t result = entry ? entry() : -1;
    plat::library_unload(library);
    return result;
}

std::string registered_data_path() {
    reg::Value value;
    return reg::query_value(reg::Root::LocalMachine, kDefaultSession, "DataPath", &value) == reg::Status::Ok
               ? value.text()
               : std::string();
}

int run_tool(const std::string& arguments) {
    std::string tool = testsupport::lib_dir() + "/../bin/stts-regsvr";
    int status = std::system((tool + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RegistrationTest, RegisteringNamesTheEngineDirectoryAsDataPath) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(run_entry("DllRegisterServer"), 0);

    std::string dataPath = registered_data_path();
    ASSERT_FALSE(dataPath.empty());
    EXPECT_EQ(dataPath.back(), '/');
    EXPECT_TRUE(fs::equivalent(dataPath, testsupport::lib_dir())) << dataPath;

    char value[TTS_TEXT_SIZE] = "old";
    EXPECT_EQ(ttsLoadConfigurationParam("[]", "DataPath", value), TTS_OK);
    EXPECT_EQ(value, dataPath);
}

TEST(RegistrationTest, UnregisteringRemovesTheKeyAndMayBeRepeated) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(run_entry("DllRegisterServer"), 0);
    EXPECT_EQ(run_entry("DllUnregisterServer"), 0);
    EXPECT_FALSE(reg::key_exists(reg::Root::LocalMachine, kDefaultSession));
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_entry("DllUnregisterServer"), 0) << "nothing registered is nothing to undo";
    testing::internal::GetCapturedStderr();
}

TEST(RegistrationTest, UnregisteringFailsWhenTheKeyCannotBeDeleted) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(reg::create_key(reg::Root::LocalMachine, std::string(kDefaultSession) + "\\child"), reg::Status::Ok);
    testing::internal::CaptureStderr();
    EXPECT_NE(run_entry("DllUnregisterServer"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SNV: DllUnregisterServer: Error in RegDeleteValue 0x"),
              std::string::npos);
    EXPECT_TRUE(reg::key_exists(reg::Root::LocalMachine, kDefaultSession));
}

TEST(RegistrationTest, ToolRunsTheEntriesOfALibraryGivenByPath) {
    testsupport::TempRegistry registry;
    EXPECT_EQ(run_tool(engine_library()), 0);
    EXPECT_FALSE(registered_data_path().empty());
    EXPECT_EQ(run_tool("-u " + engine_library()), 0);
    EXPECT_FALSE(reg::key_exists(reg::Root::LocalMachine, kDefaultSession));
}

TEST(RegistrationTest, ToolFailsWithoutALibraryOrAnEntry) {
    testsupport::TempDir dir;
    struct {
        std::string arguments;
        int status;
    } cases[] = {
        {"", 2},
        {"-x " + engine_library(), 2},
        {dir.file("missing.so"), 1},
        {testsupport::lib_dir() + "/libSonPlatform.so", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(run_tool(c.arguments), c.status) << c.arguments;
}

}  // namespace
