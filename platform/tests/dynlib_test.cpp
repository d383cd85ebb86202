// Dynamic libraries: loading the test plug-in, finding its symbol and the
// path of the module that holds an address.
#include "plat/dynlib.h"
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include "plat/files.h"
#include "testsupport/tempdir.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

using AnswerFn = int (*)();

// Exercises loading a shared library, looking up its symbols and mapping an address back to the
// file that holds it. The plug-in path is built from the test library folder, and the symbol found
// there serves both as a function to call and as an address to ask about. The working directory
// belongs to the whole process, so a scoped guard changes it and puts it back.
const char* const kPlugin = "PlatTestPlugin";

std::string pluginPath() { return testsupport::libDir() + "/" + kPlugin + kLibrarySuffix; }

// Restores the working directory when it goes.
class WorkingDir {
public:
    // old_ is filled in the initializer list, so the old directory is recorded before the body
    // changes it.
    explicit WorkingDir(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDir() { fs::current_path(old_); }

private:
    fs::path old_;
};

}  // namespace

TEST(Dynlib, LoadsPluginAndFindsItsSymbol) {
    std::string error = "stale";
    LibraryHandle lib = libraryLoad(pluginPath(), &error);
    ASSERT_NE(lib, nullptr) << error;
    // A successful load clears the text, so the "stale" set above must be gone.
    EXPECT_EQ(error, "");
    auto answer = reinterpret_cast<AnswerFn>(librarySymbol(lib, "plat_test_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(librarySymbol(lib, "no_such_symbol"), nullptr);
    EXPECT_EQ(librarySymbol(lib, nullptr), nullptr);

    std::string where = modulePathOf(reinterpret_cast<const void*>(answer));
    EXPECT_TRUE(fs::path(where).is_absolute()) << where;
    // Compares the files themselves, so a different spelling of the same path still passes.
    EXPECT_TRUE(fs::equivalent(where, pluginPath())) << where;
    libraryUnload(lib);
}

TEST(Dynlib, ModulePathStaysRightAfterLoadingByRelativePath) {
    LibraryHandle lib;
    {
        // The guard ends with this block, so "./" no longer leads to the plug-in when its path is
        // asked for below.
        WorkingDir here(testsupport::libDir());
        lib = libraryLoad(std::string("./") + kPlugin + kLibrarySuffix);
    }
    ASSERT_NE(lib, nullptr);
    testsupport::TempDir elsewhere;
    WorkingDir there(elsewhere.path());
    std::string where = modulePathOf(librarySymbol(lib, "plat_test_answer"));
    EXPECT_EQ(where, fs::weakly_canonical(pluginPath()).string());
    libraryUnload(lib);
}

TEST(Dynlib, ModulePathOfProgramLibraryAndOther) {
    char exe[PATH_MAX];
    // readlink writes no terminating zero, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    static int inProgram = 0;
    EXPECT_EQ(modulePathOf(&inProgram), exe);
    EXPECT_EQ(programPath(), exe);

    // tempDir is a function of the platform library, so its address must lead to that library and
    // not to the test program.
    std::string platform = modulePathOf(reinterpret_cast<const void*>(&tempDir));
    EXPECT_EQ(fs::path(platform).filename(), "libSonPlatform.so");
    EXPECT_TRUE(fs::path(platform).is_absolute());

    int onStack = 0;
    EXPECT_EQ(modulePathOf(&onStack), "");
    EXPECT_EQ(modulePathOf(nullptr), "");
}

TEST(Dynlib, LoadFailuresAreReported) {
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"empty name", ""},
        {"missing file", dir.file("Missing.so")},
        {"not a library", dir.write("Text.so", "just text\n")},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(libraryLoad(c.path, &error), nullptr) << c.what;
        EXPECT_NE(error, "") << c.what;
    }
    EXPECT_EQ(libraryLoad(dir.file("Missing.so")), nullptr);  // no error text wanted
    EXPECT_EQ(librarySymbol(nullptr, "plat_test_answer"), nullptr);
    libraryUnload(nullptr);
}
