// Binding of run-time libraries: loading by name from a folder, the table
// function, procedures by number and the version rule.
#include "snv/library.h"
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include "plat/dynlib.h"
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"

namespace {

using testsupport::LogCapture;

// Seeds a procedure pointer with something that is not null, so that a null afterwards must have
// been stored by the lookup.
void sentinel() {}

class LibraryTest : public ::testing::Test {
protected:
    // TearDown unloads in every case, also after a load that failed, so the structure has to start
    // out as unbound rather than with random bytes.
    void SetUp() override { std::memset(&lib, 0, sizeof lib); }
    void TearDown() override { SNVUnloadLibrary(&lib); }

    SNVResult load(const char* name, const char* table = "RtBindTable", void* user = nullptr) {
        return SNVLoadLibrary(&lib, log.log(), name, dir.c_str(), table, user);
    }
    // Asks the loaded module for its own call counter by symbol name, past the function table, so
    // that asking does not change the count through a lookup. Gives -1 if the symbol is absent.
    int tableCalls() {
        auto calls = reinterpret_cast<int (*)()>(
            plat::librarySymbol(static_cast<plat::LibraryHandle>(lib.module), "rt_bind_table_calls"));
        return calls ? calls() : -1;
    }

    std::string dir = testsupport::libDir();
    LogCapture log;
    SNVLibrary lib;
};

TEST_F(LibraryTest, BindsByNameFromAFolder) {
    int marker = 0;
    ASSERT_EQ(load("RtBindTest", "RtBindTable", &marker), SNV_OK) << log.all();
    EXPECT_EQ(lib.tag, SNV_LIBRARY_BOUND);
    EXPECT_STREQ(lib.name, "RtBindTest");
    EXPECT_EQ(lib.user, &marker);
    // Compares the files themselves, not the spelling of their paths, so a different but equal way
    // to write the folder still passes.
    EXPECT_TRUE(std::filesystem::equivalent(lib.file, dir + "/RtBindTest.so")) << lib.file;

    SNVUnloadLibrary(&lib);
    EXPECT_NE(lib.tag, SNV_LIBRARY_BOUND);
    EXPECT_EQ(lib.module, nullptr);
    SNVUnloadLibrary(&lib);  // unbound: nothing happens
}

// A load failure names the file that was tried, with folder and suffix, while a missing table
// names the library as the caller gave it. A null name or table name is refused as an argument
// error; a null folder is allowed.
TEST_F(LibraryTest, LoadFailures) {
    const std::string missing = dir + "/RtBindMissing.so";
    struct Case {
        const char* name;
        const char* folder;
        const char* table;
        SNVResult result;
        std::string message;
    } cases[] = {
        {"RtBindMissing", dir.c_str(), "RtBindTable", SNV_ERR_LIB_LOAD, "Can't load DLL \"" + missing + "\"\n"},
        // Without a folder the name alone goes to the system's search order.
        {"RtBindMissing", nullptr, "RtBindTable", SNV_ERR_LIB_LOAD, "Can't load DLL \"RtBindMissing.so\"\n"},
        {"RtBindNoTable", dir.c_str(), "RtBindTable", SNV_ERR_NO_TABLE,
         "Unable to find function table in dll \"RtBindNoTable\"\n"},
        {"RtBindTest", dir.c_str(), "NoSuchTable", SNV_ERR_NO_TABLE,
         "Unable to find function table in dll \"RtBindTest\"\n"},
        {nullptr, dir.c_str(), "RtBindTable", SNV_ERR_ARGUMENT, "SNVLoadLibrary: NULL argument.\n"},
        {"RtBindTest", dir.c_str(), nullptr, SNV_ERR_ARGUMENT, "SNVLoadLibrary: NULL argument.\n"},
    };
    for (const Case& c : cases) {
        log.messages.clear();
        EXPECT_EQ(SNVLoadLibrary(&lib, log.log(), c.name, c.folder, c.table, nullptr), c.result) << c.message;
        EXPECT_TRUE(log.saw(c.message)) << log.all();
        // No failure may leave the structure half bound, even when the module itself was found and
        // only its table was missing. A lookup afterwards therefore answers "unbound".
        EXPECT_NE(lib.tag, SNV_LIBRARY_BOUND);
        SNVProcedure p;
        EXPECT_EQ(SNVGetProcedure(&lib, 1, &p), SNV_ERR_LIB_UNBOUND);
    }
}

TEST_F(LibraryTest, ProceduresByNumber) {
    ASSERT_EQ(load("RtBindTest"), SNV_OK);
    SNVProcedure p = sentinel;
    // Counted after loading, since only the difference matters: calls made while binding do not
    // disturb the check.
    int before = tableCalls();
    EXPECT_EQ(SNVGetProcedure(&lib, 0, &p), SNV_ERR_NO_PROCEDURE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(tableCalls(), before) << "number 0 never reaches the table";

    EXPECT_EQ(SNVGetProcedure(&lib, 2, &p), SNV_ERR_NO_PROCEDURE);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(SNVGetProcedure(&lib, 5, &p), SNV_OK);
    // Procedures come back under one general function type and must be cast to their real
    // signature before the call. Number 5 of the test library takes nothing and returns 42.
    EXPECT_EQ(reinterpret_cast<int (*)()>(p)(), 42);

    SNVLibrary unbound;
    std::memset(&unbound, 0, sizeof unbound);
    EXPECT_EQ(SNVGetProcedure(&unbound, 5, &p), SNV_ERR_LIB_UNBOUND);
    EXPECT_EQ(SNVGetProcedure(nullptr, 5, &p), SNV_ERR_LIB_UNBOUND);
    SNVUnloadLibrary(&lib);
    EXPECT_EQ(SNVGetProcedure(&lib, 5, &p), SNV_ERR_LIB_UNBOUND);
}

// The version travels through the user pointer: the test library's procedure 1 answers with the
// text given at load. The number before the first dot is compared whole, so "6" and "6.0.2" pass
// while "60.1" is refused although it begins with a 6. An empty first part, as in ".6", is refused
// too.
TEST_F(LibraryTest, VersionRule) {
    struct Case {
        const char* version;  // what the library's procedure 1 answers
        SNVResult result;
    } cases[] = {
        {"6.5", SNV_OK},          {"6.0.2", SNV_OK},     {"6", SNV_OK},           {"60.1", SNV_ERR_VERSION},
        {"5.9", SNV_ERR_VERSION}, {"", SNV_ERR_VERSION}, {".6", SNV_ERR_VERSION},
    };
    for (const Case& c : cases) {
        log.messages.clear();
        ASSERT_EQ(load("RtBindTest", "RtBindTable", const_cast<char*>(c.version)), SNV_OK);
        EXPECT_EQ(SNVCheckLibraryVersion(&lib, log.log()), c.result) << c.version;
        EXPECT_TRUE(log.saw(std::string("* SYSTEM: Library RtBindTest version ") + c.version + "\n")) << log.all();
        // Compares two truth values, so the complaint must appear for a refused version and must
        // be absent for an accepted one.
        EXPECT_EQ(log.saw("Invalid Dynamic Library version\n"), c.result != SNV_OK) << c.version;
        EXPECT_EQ(lib.tag, SNV_LIBRARY_BOUND) << "a failed check leaves the library loaded";
    }
}

// The text "!none" makes the test library offer no version procedure and "!fail" makes that
// procedure fail. The first gives a message and a code of the check's own; the second passes the
// procedure's result on and logs nothing.
TEST_F(LibraryTest, VersionProcedureMissingOrFailing) {
    ASSERT_EQ(load("RtBindTest", "RtBindTable", const_cast<char*>("!none")), SNV_OK);
    EXPECT_EQ(SNVCheckLibraryVersion(&lib, log.log()), SNV_ERR_NO_PROCEDURE);
    EXPECT_TRUE(log.saw("Missing version information in dynamic library\n")) << log.all();

    log.messages.clear();
    ASSERT_EQ(load("RtBindTest", "RtBindTable", const_cast<char*>("!fail")), SNV_OK);
    EXPECT_EQ(SNVCheckLibraryVersion(&lib, log.log()), SNV_ERR_REFUSED) << "the procedure's own result";
    EXPECT_TRUE(log.messages.empty()) << log.all();

    SNVUnloadLibrary(&lib);
    EXPECT_EQ(SNVCheckLibraryVersion(&lib, log.log()), SNV_ERR_LIB_UNBOUND);
}

}  // namespace
