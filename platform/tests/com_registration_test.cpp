// Registration of classes and type libraries: the keys written, and removal
// leaving the registry as it was.
#include <gtest/gtest.h>
#include "plat/com.h"
#include "plat/registry.h"
#include "plat/testing/registry_snapshot.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

using namespace plat::com;
using namespace plat::reg;
using plat::testing::registrySnapshot;

namespace {

// Registers classes and type libraries in a temporary registry and compares the keys and values
// found there with those expected. engineClass describes a complete in-process class, which tests
// use as it is or spoil in one field. The fixture's text reads single values, while
// registrySnapshot takes the whole root, so that a removal can be compared with the state before
// registration. The last test points the registry at a place that cannot be written and reads the
// error text left behind.
const GUID kEngine = guid("{E2BC1114-2734-427B-AD8D-CD4E3CF83276}");
const GUID kLib = guid("{F48EE711-3A7C-4959-9811-78D7C519424B}");
const GUID kReader = guid("{1021C859-3F7E-4D21-B8A8-EA647DC05476}");

// Returns a fresh value each time, so a test may change its copy without affecting another use.
ClassRegistration engineClass() {
    ClassRegistration reg;
    reg.clsid = kEngine;
    reg.name = "TTSEngine Class";
    reg.progId = "Sonsapi5.TTSEngine.1";
    reg.versionIndependentProgId = "Sonsapi5.TTSEngine";
    reg.serverPath = "/opt/stts/lib/sonsapi5.so";
    reg.threadingModel = "Both";
    reg.typeLib = kLib;
    return reg;
}

class ComRegistrationTest : public ::testing::Test {
protected:
    // Any failed read becomes "<missing>", so an absent value shows up in a comparison and can be
    // expected like any other. An empty name reads the key's default value.
    std::string text(const std::string& path, const std::string& name = "") {
        Value v;
        return queryValue(Root::ClassesRoot, path, name, &v) == Status::Ok ? v.text() : "<missing>";
    }
    // The fixture is built anew for each test, so no keys carry over from one to the next.
    testsupport::TempRegistry registry_;
};

}  // namespace

TEST_F(ComRegistrationTest, WritesTheKeysOfAnInProcessClass) {
    ASSERT_EQ(registerClass(engineClass()), S_OK);
    const std::string clsid = "CLSID\\{E2BC1114-2734-427B-AD8D-CD4E3CF83276}";
    struct Case {
        std::string path, name, expected;
    };
    const Case cases[] = {
        {clsid, "", "TTSEngine Class"},
        {clsid + "\\ProgID", "", "Sonsapi5.TTSEngine.1"},
        {clsid + "\\VersionIndependentProgID", "", "Sonsapi5.TTSEngine"},
        {clsid + "\\InprocServer32", "", "/opt/stts/lib/sonsapi5.so"},
        {clsid + "\\InprocServer32", "ThreadingModel", "Both"},
        {clsid + "\\TypeLib", "", "{F48EE711-3A7C-4959-9811-78D7C519424B}"},
        {"Sonsapi5.TTSEngine.1", "", "TTSEngine Class"},
        {"Sonsapi5.TTSEngine.1\\CLSID", "", "{E2BC1114-2734-427B-AD8D-CD4E3CF83276}"},
        {"Sonsapi5.TTSEngine", "", "TTSEngine Class"},
        {"Sonsapi5.TTSEngine\\CLSID", "", "{E2BC1114-2734-427B-AD8D-CD4E3CF83276}"},
        {"Sonsapi5.TTSEngine\\CurVer", "", "Sonsapi5.TTSEngine.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.path, c.name), c.expected) << c.path << " " << c.name;
    // CurVer leads from the version-independent name to the current version, so it belongs under
    // that name alone.
    EXPECT_FALSE(keyExists(Root::ClassesRoot, "Sonsapi5.TTSEngine.1\\CurVer"));
    EXPECT_FALSE(keyExists(Root::ClassesRoot, clsid + "\\LocalServer32"));
}

TEST_F(ComRegistrationTest, ALocalServerHasItsCommandLineAndNoThreadingModel) {
    // progId and typeLib stay unset, and their keys must then be left out and not written empty.
    ClassRegistration reader;
    reader.clsid = kReader;
    reader.name = "Parlatrix";
    reader.server = ClassRegistration::Server::LocalServer;
    reader.serverPath = "/opt/parlatrix/parlatrix";
    // Set on purpose: a threading model has no meaning for a server in its own process, and must
    // be ignored here.
    reader.threadingModel = "Apartment";
    ASSERT_EQ(registerClass(reader), S_OK);
    const std::string key = "CLSID\\{1021C859-3F7E-4D21-B8A8-EA647DC05476}";
    EXPECT_EQ(text(key + "\\LocalServer32"), "/opt/parlatrix/parlatrix");
    EXPECT_EQ(text(key + "\\LocalServer32", "ThreadingModel"), "<missing>");
    EXPECT_FALSE(keyExists(Root::ClassesRoot, key + "\\InprocServer32"));
    EXPECT_FALSE(keyExists(Root::ClassesRoot, key + "\\ProgID"));
    EXPECT_FALSE(keyExists(Root::ClassesRoot, key + "\\TypeLib"));
}

TEST_F(ComRegistrationTest, RegisterThenUnregisterLeavesTheRegistryAsItWas) {
    // Something of another class and library that must stay.
    ASSERT_EQ(createKey(Root::ClassesRoot, "CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32"),
              Status::Ok);
    // Setting a value does not create its key: it fails with NotFound until createKey has run.
    ASSERT_EQ(setString(Root::ClassesRoot, "Other.Class", "", "kept"), Status::NotFound);
    ASSERT_EQ(createKey(Root::ClassesRoot, "Other.Class"), Status::Ok);
    ASSERT_EQ(setString(Root::ClassesRoot, "Other.Class", "", "kept"), Status::Ok);
    // Taken after the foreign keys are in place, so it holds a CLSID key but no TypeLib key.
    const std::vector<std::string> before = registrySnapshot(Root::ClassesRoot);

    const TypeLibRegistration lib{kLib, "1.0", "sonsapi5 1.0 Type Library"};
    ASSERT_EQ(registerClass(engineClass()), S_OK);
    ASSERT_EQ(registerTypeLib(lib), S_OK);
    EXPECT_EQ(text("TypeLib\\{F48EE711-3A7C-4959-9811-78D7C519424B}\\1.0"), "sonsapi5 1.0 Type Library");
    // A key someone else put under the class goes with it.
    ASSERT_EQ(createKey(Root::ClassesRoot,
                        "CLSID\\{E2BC1114-2734-427B-AD8D-CD4E3CF83276}\\Implemented Categories\\{00021494-0000-0000-"
                        "C000-000000000046}"),
              Status::Ok);
    // Makes sure something was written; otherwise the comparison after removal would prove
    // nothing.
    EXPECT_NE(registrySnapshot(Root::ClassesRoot), before);

    ASSERT_EQ(unregisterTypeLib(lib), S_OK);
    ASSERT_EQ(unregisterClass(engineClass()), S_OK);
    // The CLSID key stays because another class still lives under it, while TypeLib, which the
    // registration made, must be gone.
    EXPECT_EQ(registrySnapshot(Root::ClassesRoot), before);
    // Again: nothing left to remove is no failure.
    EXPECT_EQ(unregisterClass(engineClass()), S_OK);
    EXPECT_EQ(unregisterTypeLib(lib), S_OK);
    EXPECT_EQ(registrySnapshot(Root::ClassesRoot), before);

    // On an empty registry the roots it made go too.
    ASSERT_EQ(deleteKey(Root::ClassesRoot, "CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32"),
              Status::Ok);
    ASSERT_EQ(deleteKey(Root::ClassesRoot, "CLSID\\{00000000-1111-2222-3333-444444444444}"), Status::Ok);
    ASSERT_EQ(deleteKey(Root::ClassesRoot, "CLSID"), Status::Ok);
    ASSERT_EQ(deleteKey(Root::ClassesRoot, "Other.Class"), Status::Ok);
    ASSERT_EQ(registerClass(engineClass()), S_OK);
    ASSERT_EQ(registerTypeLib(lib), S_OK);
    ASSERT_EQ(unregisterTypeLib(lib), S_OK);
    ASSERT_EQ(unregisterClass(engineClass()), S_OK);
    // With no other class or library present, CLSID and TypeLib have to go as well, not just the
    // keys below them.
    EXPECT_TRUE(registrySnapshot(Root::ClassesRoot).empty());
}

TEST_F(ComRegistrationTest, RefusesAClassItCannotWrite) {
    ClassRegistration noServer = engineClass();
    noServer.serverPath = "";
    ClassRegistration nestedProgId = engineClass();
    // A backslash separates registry keys, so this ProgID would become a key inside another key.
    nestedProgId.progId = "Sonsapi5\\TTSEngine";
    for (const ClassRegistration& reg : {noServer, nestedProgId}) EXPECT_EQ(registerClass(reg), E_INVALIDARG);
    // The refusal comes before the first write: no half-registered class is left.
    EXPECT_TRUE(registrySnapshot(Root::ClassesRoot).empty());

    // A registry that cannot be written: the failure names the key.
    testsupport::TempDir dir;
    // The path runs through a regular file as if it were a directory, so the database cannot be
    // created there, whatever rights the test runs with.
    testsupport::EnvVar unwritable("STTS_REGISTRY", dir.write("file", "x") + "/registry.db");
    EXPECT_EQ(registerClass(engineClass()), REGDB_E_WRITEREGDB);
    // The text stored by registerClass wins over the one for E_FAIL. It is taken before the next
    // registration, which could store its own.
    EXPECT_EQ(takeErrorMessage(E_FAIL),
              u"cannot write the registry key HKEY_CLASSES_ROOT\\CLSID\\{E2BC1114-2734-427B-AD8D-CD4E3CF83276}");
    EXPECT_EQ(registerTypeLib({kLib, "1.0", "lib"}), REGDB_E_WRITEREGDB);
}
