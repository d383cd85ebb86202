// The registry's later roots and keys opened with a set of rights.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>
#include "plat/registry.h"
#include "testsupport/tempdir.h"

using namespace plat::reg;

namespace {

// Tests the registry's additional roots and keys opened with limited rights, against a temporary
// registry that each test gets from this fixture. Free functions name a key by root and path at
// every call, while an OpenKey holds one key together with the access mask it was opened with. The
// tests change data through one of the two and often check it through the other, so a wrong status
// and a wrong effect are both seen.
class RegistryOpenKeyTest : public ::testing::Test {
protected:
    testsupport::TempRegistry registry_;
};

std::string stringValue(Root root, const std::string& path, const std::string& name) {
    Value v;
    return queryValue(root, path, name, &v) == Status::Ok ? v.text() : "<none>";
}

}  // namespace

TEST_F(RegistryOpenKeyTest, CurrentConfigIsATreeOfItsOwn) {
    ASSERT_EQ(createKey(Root::CurrentConfig, "System\\Setup"), Status::Ok);
    ASSERT_EQ(setString(Root::CurrentConfig, "System\\Setup", "v", "config"), Status::Ok);
    // Key and value names are found regardless of case.
    EXPECT_EQ(stringValue(Root::CurrentConfig, "SYSTEM\\setup", "V"), "config");
    for (Root other : {Root::LocalMachine, Root::CurrentUser, Root::Users, Root::ClassesRoot})
        EXPECT_FALSE(keyExists(other, "System")) << static_cast<int>(other);
    std::vector<std::string> names;
    ASSERT_EQ(subkeys(Root::CurrentConfig, "", &names), Status::Ok);
    // Only the direct child is listed, not "Setup" below it, and its name keeps the case in which
    // it was created.
    EXPECT_EQ(names, std::vector<std::string>{"System"});
}

// A file written before the root existed already holds keys with the ids
// that follow the first four roots; the new root must not take one over.
TEST_F(RegistryOpenKeyTest, CurrentConfigJoinsAFileOfTheOlderLayout) {
    // The tables are written straight through SQLite before the first registry call of this test,
    // so the registry meets a file that already has contents.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(registry_.path().c_str(), &db), SQLITE_OK);
    const char* older =
        "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name BLOB NOT NULL,"
        "  fold BLOB NOT NULL, UNIQUE(parent, fold));"
        "CREATE TABLE vals(key INTEGER NOT NULL, seq INTEGER NOT NULL, name BLOB NOT NULL, fold BLOB NOT NULL,"
        "  type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold));"
        "INSERT INTO keys VALUES (1, 0, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('hkey_local_machine' AS BLOB)),"
        "  (2, 0, CAST('HKEY_CURRENT_USER' AS BLOB), CAST('hkey_current_user' AS BLOB)),"
        "  (3, 0, CAST('HKEY_USERS' AS BLOB), CAST('hkey_users' AS BLOB)),"
        "  (4, 0, CAST('HKEY_CLASSES_ROOT' AS BLOB), CAST('hkey_classes_root' AS BLOB)),"
        "  (5, 1, CAST('Software' AS BLOB), CAST('software' AS BLOB));";
    ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // Creating this key also needs a row for the new root. Id 5 is already taken by "Software", so
    // the root has to get another one.
    ASSERT_EQ(createKey(Root::CurrentConfig, "Hardware"), Status::Ok);
    std::vector<std::string> names;
    // If the root had taken over id 5, "Hardware" would turn up here as a child of Software.
    ASSERT_EQ(subkeys(Root::LocalMachine, "Software", &names), Status::Ok);
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(subkeys(Root::CurrentConfig, "", &names), Status::Ok);
    EXPECT_EQ(names, std::vector<std::string>{"Hardware"});
    EXPECT_FALSE(keyExists(Root::CurrentConfig, "Hardware\\Software"));
}

TEST_F(RegistryOpenKeyTest, DynDataAndPerformanceDataRefuseEveryCall) {
    for (Root root : {Root::DynData, Root::PerformanceData}) {
        SCOPED_TRACE(static_cast<int>(root));
        EXPECT_EQ(createKey(root, "A"), Status::Failed);
        // The empty path means the root itself, so not even that exists for these two roots.
        EXPECT_FALSE(keyExists(root, ""));
        EXPECT_EQ(setString(root, "", "v", "x"), Status::Failed);
        std::vector<Value> vals;
        EXPECT_EQ(values(root, "", &vals), Status::Failed);
        OpenKey key;
        // Asking for creation makes no difference: the open fails and the key stays closed.
        EXPECT_EQ(OpenKey::open(root, "", kKeyAllAccess, true, &key), Status::Failed);
        EXPECT_EQ(OpenKey::open(root, "", kKeyRead, false, &key), Status::Failed);
        EXPECT_FALSE(key.isOpen());
    }
}

TEST_F(RegistryOpenKeyTest, OpeningWithoutCreateNeedsTheKey) {
    OpenKey key;
    EXPECT_EQ(OpenKey::open(Root::CurrentUser, "Software\\Missing", kKeyAllAccess, false, &key), Status::NotFound);
    EXPECT_FALSE(key.isOpen());
    // The failed open must leave nothing behind, not even the parent key on the way.
    EXPECT_FALSE(keyExists(Root::CurrentUser, "Software"));

    // With create set, the missing parent is made along with the key, even though the rights asked
    // for are only those of reading.
    ASSERT_EQ(OpenKey::open(Root::CurrentUser, "Software\\Missing", kKeyRead, true, &key), Status::Ok);
    EXPECT_TRUE(key.isOpen());
    EXPECT_TRUE(keyExists(Root::CurrentUser, "Software\\Missing"));
    OpenKey again;
    EXPECT_EQ(OpenKey::open(Root::CurrentUser, "SOFTWARE\\missing", kKeyRead, false, &again), Status::Ok);
}

TEST_F(RegistryOpenKeyTest, RightsOfTheMasksDecideWhatTheKeyMayDo) {
    // expected pins the numeric value of each mask, while reads and writes say which groups of
    // calls it must allow. Execute has the same value as read and so behaves like it.
    struct Case {
        const char* name;
        uint32_t mask, expected;
        bool reads, writes;
    };
    const Case cases[] = {
        {"read", kKeyRead, 0x20019, true, false},
        {"write", kKeyWrite, 0x20006, false, true},
        {"execute", kKeyExecute, 0x20019, true, false},
        {"all access", kKeyAllAccess, 0xF003F, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mask, c.expected);
        // Key and value are made anew in each round, because a round with write rights deletes the
        // value.
        ASSERT_EQ(createKey(Root::CurrentUser, "Rights"), Status::Ok);
        ASSERT_EQ(setString(Root::CurrentUser, "Rights", "kept", "old"), Status::Ok);
        OpenKey key;
        ASSERT_EQ(OpenKey::open(Root::CurrentUser, "Rights", c.mask, false, &key), Status::Ok);
        EXPECT_EQ(key.access(), c.mask);

        const Status read = c.reads ? Status::Ok : Status::Denied;
        Value v;
        EXPECT_EQ(key.queryValue("kept", &v), read);
        std::vector<Value> all;
        EXPECT_EQ(key.values(&all), read);
        // A refused listing leaves the vector empty, and an allowed one finds just "kept".
        EXPECT_EQ(all.size(), c.reads ? 1u : 0u);

        const Status write = c.writes ? Status::Ok : Status::Denied;
        // The data of a string value includes its terminating zero, which the text read back does
        // not show.
        Value fresh{"kept", Type::String, {'n', 'e', 'w', 0}};
        EXPECT_EQ(key.setValue(fresh), write);
        // Read by path and not through the key, so the check does not depend on the key's rights.
        // A denied write must leave "old" in place.
        EXPECT_EQ(stringValue(Root::CurrentUser, "Rights", "kept"), c.writes ? "new" : "old");
        EXPECT_EQ(key.deleteValue("kept"), write);
        EXPECT_EQ(stringValue(Root::CurrentUser, "Rights", "kept"), c.writes ? "<none>" : "old");
        ASSERT_EQ(deleteKey(Root::CurrentUser, "Rights"), Status::Ok);
    }
}

TEST_F(RegistryOpenKeyTest, KeyDeletedWhileOpenOrClosedHandleFails) {
    ASSERT_EQ(createKey(Root::LocalMachine, "Gone"), Status::Ok);
    OpenKey key;
    ASSERT_EQ(OpenKey::open(Root::LocalMachine, "Gone", kKeyAllAccess, false, &key), Status::Ok);
    // Deleting by path succeeds although the key is still open.
    ASSERT_EQ(deleteKey(Root::LocalMachine, "Gone"), Status::Ok);
    Value v;
    EXPECT_EQ(key.queryValue("x", &v), Status::NotFound);
    // Full access does not help here: writing through the open key must not bring the deleted key
    // back.
    EXPECT_EQ(key.setValue(Value{"x", Type::Dword, {1, 0, 0, 0}}), Status::NotFound);
    EXPECT_FALSE(keyExists(Root::LocalMachine, "Gone"));

    key.close();
    // A closed key gives Failed, unlike the NotFound of an open key whose target is gone.
    EXPECT_EQ(key.queryValue("x", &v), Status::Failed);
    EXPECT_EQ(key.deleteValue("x"), Status::Failed);
}
