// The registry: keys, typed values, the database file and its sharing
// between threads and processes.
#include "plat/registry.h"
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "plat/testing/registry_failure.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

using namespace plat::reg;

namespace {

using testsupport::EnvVar;
using testsupport::inChild;

// Drives the registry's calls and compares what they left behind with plain expected lists. Most
// tests run on a fixture holding a TempRegistry; those about the file itself steer its place
// through environment variables instead. makeValue builds expected values by hand, while
// valueNames and subkeyNames turn a listing into a vector that one EXPECT_EQ can check, order
// included. The sharing tests write from forked children or from threads, wait for them to end,
// and then count and read the values in the parent.
Value makeValue(const std::string& name, Type type, std::vector<uint8_t> data) {
    Value v;
    v.name = name;
    v.type = type;
    v.data = std::move(data);
    return v;
}

// A failed listing comes back as the single name "<failed>", so it can't pass for a key without
// values, which gives an empty list. The order is the one values() returned, because the order
// tests depend on it.
std::vector<std::string> valueNames(Root root, const std::string& path) {
    std::vector<Value> vals;
    std::vector<std::string> names;
    if (values(root, path, &vals) != Status::Ok) return {"<failed>"};
    for (const Value& v : vals) names.push_back(v.name);
    return names;
}

// Marks failure as valueNames does, so an expected empty list is not met by a missing key.
std::vector<std::string> subkeyNames(Root root, const std::string& path) {
    std::vector<std::string> names;
    if (subkeys(root, path, &names) != Status::Ok) return {"<failed>"};
    return names;
}

const Root LM = Root::LocalMachine;
const Root CU = Root::CurrentUser;

class RegistryTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture object for each test, so this member is set up before
    // the body and torn down after it. Tests that list the root's subkeys count on starting with
    // none.
    testsupport::TempRegistry registry_;
};

}  // namespace

// ---- keys -------------------------------------------------------------------

TEST_F(RegistryTest, KeysIgnoreCaseOfAsciiLettersAndKeepTheirOwn) {
    ASSERT_EQ(createKey(LM, "Software\\Sonavira\\STTS"), Status::Ok);
    EXPECT_TRUE(keyExists(LM, "SOFTWARE\\sonavira\\stts"));
    // Creating through another spelling finds the existing keys.
    ASSERT_EQ(createKey(LM, "software\\SONAVIRA\\voices"), Status::Ok);
    ASSERT_EQ(createKey(LM, "software\\SONAVIRA\\alpha"), Status::Ok);
    // The spelling of the first createKey stays. The two later calls came through
    // "software\\SONAVIRA" and added neither a second key nor a new spelling.
    EXPECT_EQ(subkeyNames(LM, ""), std::vector<std::string>{"Software"});
    EXPECT_EQ(subkeyNames(LM, "SOFTWARE"), std::vector<std::string>{"Sonavira"});
    // The listing is sorted without regard to case. Creation order would be STTS, voices, alpha,
    // and plain byte order would put the capital S of STTS before alpha.
    EXPECT_EQ(subkeyNames(LM, "Software\\Sonavira"), (std::vector<std::string>{"alpha", "STTS", "voices"}));

    // Only A to Z fold: Latin-1 capitals are other names.
    ASSERT_EQ(createKey(LM, "Latin\\\xC9"), Status::Ok);
    // 0xC9 and 0xE9 differ by 0x20, just as 'A' and 'a' do, so folding that bit in all bytes would
    // wrongly make them one key.
    EXPECT_FALSE(keyExists(LM, "Latin\\\xE9"));
}

TEST_F(RegistryTest, PathsTolerateExtraSeparators) {
    ASSERT_EQ(createKey(LM, "\\\\A\\\\B\\"), Status::Ok);
    for (const char* path : {"A\\B", "\\A\\B", "A\\B\\", "A\\\\B", "\\\\A\\\\B\\\\"})
        EXPECT_TRUE(keyExists(LM, path)) << path;
    EXPECT_EQ(subkeyNames(LM, ""), std::vector<std::string>{"A"});
    EXPECT_EQ(subkeyNames(LM, "A"), std::vector<std::string>{"B"});
    EXPECT_FALSE(keyExists(LM, "A\\B\\C"));
    // Separators still divide names: dropping them altogether would make "A\\B" and "AB" the same
    // key.
    EXPECT_FALSE(keyExists(LM, "AB"));
}

TEST_F(RegistryTest, RootsAreSeparateTrees) {
    ASSERT_EQ(createKey(LM, "Shared\\Name"), Status::Ok);
    EXPECT_FALSE(keyExists(CU, "Shared"));
    ASSERT_EQ(createKey(CU, "Shared"), Status::Ok);
    ASSERT_EQ(setString(CU, "Shared", "v", "user"), Status::Ok);
    Value v;
    // Shared exists under LM too, as the parent of Name, so NotFound here is about the value: the
    // one set under CU must not show through.
    EXPECT_EQ(queryValue(LM, "Shared", "v", &v), Status::NotFound);
    // CU's Shared has no subkeys of its own. If the check for subkeys looked at the path without
    // the root, LM's Shared\Name would turn this into HasSubkeys.
    EXPECT_EQ(deleteKey(CU, "Shared"), Status::Ok);
    EXPECT_TRUE(keyExists(LM, "Shared\\Name"));
}

TEST_F(RegistryTest, KeyWithSubkeysCannotBeDeleted) {
    ASSERT_EQ(createKey(LM, "Top\\Sub"), Status::Ok);
    ASSERT_EQ(setString(LM, "Top", "kept", "x"), Status::Ok);
    // The refusal has to come before anything is removed; the next two checks see that both the
    // subkey and the key's own value are still there.
    EXPECT_EQ(deleteKey(LM, "Top"), Status::HasSubkeys);
    EXPECT_TRUE(keyExists(LM, "Top\\Sub"));
    EXPECT_EQ(valueNames(LM, "Top"), std::vector<std::string>{"kept"});

    // Subkeys go first, then the parent, which is the order a caller must follow to remove a tree.
    // The other spelling shows that deletion ignores case as well.
    EXPECT_EQ(deleteKey(LM, "TOP\\sub"), Status::Ok);
    EXPECT_EQ(deleteKey(LM, "Top"), Status::Ok);
    EXPECT_FALSE(keyExists(LM, "Top"));
    // Its values went with it.
    ASSERT_EQ(createKey(LM, "Top"), Status::Ok);
    EXPECT_TRUE(valueNames(LM, "Top").empty());

    EXPECT_EQ(deleteKey(LM, "Missing"), Status::NotFound);
    // An empty path, or one made of separators alone, names the root itself. Deleting that is
    // Failed, not NotFound, which is kept for keys that don't exist.
    EXPECT_EQ(deleteKey(LM, ""), Status::Failed);
    EXPECT_EQ(deleteKey(LM, "\\"), Status::Failed);
}

// ---- values -----------------------------------------------------------------

TEST_F(RegistryTest, TypedValuesRoundTrip) {
    // The data is compared byte for byte, so strings carry their closing zero and the number lies
    // low byte first (0x12345678). The zeros inside "Bytes" would expose storage that stops at the
    // first zero, "Empty" covers data of no length, and 0xF3 followed by 'l' is not valid UTF-8,
    // so text must be kept as raw bytes. The empty name is a name like the others.
    const std::vector<Value> cases = {
        makeValue("", Type::String, {'d', 'e', 'f', 0}),
        makeValue("Path", Type::ExpandString, {'%', 'H', '%', '\\', 'x', 0}),
        makeValue("Number", Type::Dword, {0x78, 0x56, 0x34, 0x12}),
        makeValue("Bytes", Type::Binary, {0, 1, 0, 255, 0}),
        makeValue("Empty", Type::Binary, {}),
        makeValue("Latin", Type::String, {'d', 0xF3, 'l', 'a', 'r', 0}),
    };
    ASSERT_EQ(createKey(CU, "Types"), Status::Ok);
    for (const Value& c : cases) ASSERT_EQ(setValue(CU, "Types", c), Status::Ok) << c.name;

    for (const Value& c : cases) {
        Value got;
        ASSERT_EQ(queryValue(CU, "Types", c.name, &got), Status::Ok) << c.name;
        EXPECT_EQ(got.name, c.name);
        EXPECT_EQ(got.type, c.type) << c.name;
        EXPECT_EQ(got.data, c.data) << c.name;
    }
    std::vector<Value> all;
    ASSERT_EQ(values(CU, "Types", &all), Status::Ok);
    // Must be an ASSERT: the loop below indexes both vectors with the same i, and a shorter cases
    // would be read past its end. Comparing by position also checks that values() lists in the
    // order of writing.
    ASSERT_EQ(all.size(), cases.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].data, cases[i].data) << i;
}

TEST_F(RegistryTest, StringAndNumberHelpers) {
    ASSERT_EQ(createKey(CU, "H"), Status::Ok);
    ASSERT_EQ(setString(CU, "H", "s", "text"), Status::Ok);
    ASSERT_EQ(setDword(CU, "H", "n", 0xE0060014u), Status::Ok);
    Value s, n;
    ASSERT_EQ(queryValue(CU, "H", "s", &s), Status::Ok);
    EXPECT_EQ(s.type, Type::String);
    // setString stores the closing zero with the text, so four letters make five bytes; text()
    // leaves it out again.
    EXPECT_EQ(s.data, (std::vector<uint8_t>{'t', 'e', 'x', 't', 0}));
    EXPECT_EQ(s.text(), "text");
    ASSERT_EQ(queryValue(CU, "H", "n", &n), Status::Ok);
    EXPECT_EQ(n.type, Type::Dword);
    // Low byte first: 0xE0060014 is stored as 14 00 06 E0. Its top bit is set, so a detour through
    // a signed number would show up in dword().
    EXPECT_EQ(n.data, (std::vector<uint8_t>{0x14, 0x00, 0x06, 0xE0}));
    EXPECT_EQ(n.dword(), 0xE0060014u);
    // Three bytes are too few for a Dword, and dword() answers 0 instead of a partial number.
    // text() on the next line ends at the first zero, so 'b' is left out.
    EXPECT_EQ(makeValue("", Type::Binary, {1, 2, 3}).dword(), 0u);
    EXPECT_EQ(makeValue("", Type::Binary, {'a', 0, 'b'}).text(), "a");
}

TEST_F(RegistryTest, ValuesKeepInsertionOrderAndTheirPlaceWhenUpdated) {
    ASSERT_EQ(createKey(LM, "Order"), Status::Ok);
    for (const char* name : {"c", "A", "b"}) ASSERT_EQ(setString(LM, "Order", name, name), Status::Ok);
    ASSERT_EQ(setDword(LM, "Order", "a", 7), Status::Ok);  // same value, other case, other type
    // The write through "a" replaced type and data but kept both the place and the stored spelling
    // "A".
    EXPECT_EQ(valueNames(LM, "Order"), (std::vector<std::string>{"c", "A", "b"}));
    Value v;
    ASSERT_EQ(queryValue(LM, "Order", "A", &v), Status::Ok);
    EXPECT_EQ(v.type, Type::Dword);
    EXPECT_EQ(v.dword(), 7u);

    // Deleting and setting again is not an update: c, A, b becomes A, b, and the new value goes to
    // the end under its new spelling, giving A, b, C.
    ASSERT_EQ(deleteValue(LM, "Order", "C"), Status::Ok);
    ASSERT_EQ(setString(LM, "Order", "C", "again"), Status::Ok);
    EXPECT_EQ(valueNames(LM, "Order"), (std::vector<std::string>{"A", "b", "C"}));
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotFound) {
    ASSERT_EQ(createKey(LM, "Here"), Status::Ok);
    Value v = makeValue("x", Type::String, {'x', 0});
    Value out;
    std::vector<Value> vals;
    std::vector<std::string> names;
    struct Case {
        const char* what;
        Status got;
    };
    // The calls run while this array is being filled, from top to bottom, so all six have finished
    // before the first check. The status alone is kept, since the outputs hold nothing of
    // interest.
    const Case cases[] = {
        {"set on missing key", setValue(LM, "Gone", v)},
        {"query on missing key", queryValue(LM, "Gone", "x", &out)},
        {"query missing value", queryValue(LM, "Here", "x", &out)},
        {"delete missing value", deleteValue(LM, "Here", "x")},
        {"values of missing key", values(LM, "Gone", &vals)},
        {"subkeys of missing key", subkeys(LM, "Gone", &names)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, Status::NotFound) << c.what;
    EXPECT_FALSE(keyExists(LM, "Gone"));  // setValue does not create keys
    // "x" is missing from Here, so NotFound would be possible too; the null output decides, and
    // the answer is Failed.
    EXPECT_EQ(queryValue(LM, "Here", "x", nullptr), Status::Failed);
}

TEST_F(RegistryTest, FailNextWriteRefusesOneChangeAfterTheOnesSkipped) {
    ASSERT_EQ(createKey(LM, "Hook"), Status::Ok);
    // The argument is the number of changes to let through first: with 1, "first" is written and
    // "second" is refused. Called without an argument, as further down, it refuses the very next
    // change.
    failNextWrite(1);
    EXPECT_EQ(setString(LM, "Hook", "first", "1"), Status::Ok);
    EXPECT_EQ(setString(LM, "Hook", "second", "2"), Status::Failed);
    EXPECT_EQ(valueNames(LM, "Hook"), std::vector<std::string>{"first"}) << "the refused change wrote nothing";
    Value v;
    EXPECT_EQ(queryValue(LM, "Hook", "first", &v), Status::Ok) << "reading is no change";
    EXPECT_EQ(createKey(LM, "Hook\\after"), Status::Ok) << "the hook fires once";
    ASSERT_EQ(setString(LM, "Hook\\after", "kept", "1"), Status::Ok);

    struct Case {
        const char* what;
        // Held as a function because the call has to wait until failNextWrite has armed the
        // refusal. A plain Status, as in the table of the previous test, would run all the changes
        // while the array is built.
        std::function<Status()> change;
    };
    const Case changes[] = {
        {"createKey of two levels", [] { return createKey(LM, "Hook\\new\\deeper"); }},
        {"deleteKey", [] { return deleteKey(LM, "Hook\\after"); }},
        {"setDword", [] { return setDword(LM, "Hook", "n", 1); }},
        {"deleteValue", [] { return deleteValue(LM, "Hook", "first"); }},
    };
    for (const Case& c : changes) {
        failNextWrite();
        EXPECT_EQ(c.change(), Status::Failed) << c.what;
    }
    // The refused createKey had two keys to add, new and deeper. Leaving new behind would be half
    // a change, so the whole call has to be undone.
    EXPECT_FALSE(keyExists(LM, "Hook\\new")) << "a refused change takes back all of its rows";
    EXPECT_EQ(valueNames(LM, "Hook\\after"), std::vector<std::string>{"kept"}) << "deleteKey refused with its values";
    EXPECT_EQ(valueNames(LM, "Hook"), std::vector<std::string>{"first"});

    failNextWrite();
    // Without this the armed refusal would still be waiting and would hit the setString below.
    cancelWriteFailure();
    EXPECT_EQ(setString(LM, "Hook", "kept", "1"), Status::Ok) << "a cancelled failure never fires";
}

TEST(RegistryRoots, ParseRootNames) {
    struct Case {
        const char* name;
        bool ok;
        // Read only when ok is true; in the refused rows it is a filler.
        Root root;
    };
    // Names match exactly, in long or short form: the lower-case spelling, the mere beginning
    // "HKEY_LOCAL" and the empty name are all refused.
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE", true, Root::LocalMachine},
        {"HKLM", true, Root::LocalMachine},
        {"HKEY_CURRENT_USER", true, Root::CurrentUser},
        {"HKCU", true, Root::CurrentUser},
        {"HKEY_USERS", true, Root::Users},
        {"HKU", true, Root::Users},
        {"HKEY_CLASSES_ROOT", true, Root::ClassesRoot},
        {"HKCR", true, Root::ClassesRoot},
        {"HKEY_CURRENT_CONFIG", true, Root::CurrentConfig},
        {"HKCC", true, Root::CurrentConfig},
        {"hkey_local_machine", false, Root::LocalMachine},
        {"HKEY_LOCAL", false, Root::LocalMachine},
        {"", false, Root::LocalMachine},
    };
    for (const Case& c : cases) {
        // Starts as Users, which differs from most of the expected roots, so a parseRoot that
        // returned true without setting its output would be caught in those rows.
        Root r = Root::Users;
        EXPECT_EQ(parseRoot(c.name, &r), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(r, c.root) << c.name;
        }
    }
}

// ---- the database file -------------------------------------------------------

TEST(RegistryFile, PathComesFromTheEnvironment) {
    struct Case {
        std::optional<std::string> named, config, home;
        std::string path;
    };
    // The order of preference: STTS_REGISTRY is the whole file path, then XDG_CONFIG_HOME and last
    // HOME/.config, both with stts/registry.db below them. An empty STTS_REGISTRY counts as none,
    // and a relative XDG_CONFIG_HOME is passed over, so "relative" with "/h" gives
    // /h/.config/stts/registry.db.
    const Case cases[] = {
        {"/r/reg.db", "/c", "/h", "/r/reg.db"},
        {"", "/c", "/h", "/c/stts/registry.db"},
        {std::nullopt, "/c", "/h", "/c/stts/registry.db"},
        {std::nullopt, "relative", "/h", "/h/.config/stts/registry.db"},
        {std::nullopt, std::nullopt, "/h", "/h/.config/stts/registry.db"},
    };
    for (const Case& c : cases) {
        // These three have to be alive when databasePath() reads the environment, and they end
        // with the loop pass, before the next row sets its own.
        EnvVar named("STTS_REGISTRY", c.named), config("XDG_CONFIG_HOME", c.config), home("HOME", c.home);
        EXPECT_EQ(databasePath(), c.path);
    }
}

TEST(RegistryFile, FollowsTheEnvironmentAtEachCallAndCreatesFolders) {
    testsupport::TempDir dir;
    // Stays in force for the whole test, while STTS_REGISTRY changes in the blocks below and so
    // decides which file is used.
    EnvVar config("XDG_CONFIG_HOME", dir.file("config"));
    {
        EnvVar named("STTS_REGISTRY", std::nullopt);
        // Neither config nor config/stts has been made at this point, so createKey has to create
        // the folders along with the file.
        ASSERT_EQ(createKey(LM, "InConfig"), Status::Ok);
        EXPECT_TRUE(std::filesystem::exists(dir.file("config/stts/registry.db")));
    }
    {
        EnvVar named("STTS_REGISTRY", dir.file("other/reg.db"));
        // The same process has just used the first file. Seeing InConfig here would mean that a
        // connection was kept although the path had changed.
        EXPECT_FALSE(keyExists(LM, "InConfig"));
        ASSERT_EQ(createKey(LM, "InOther"), Status::Ok);
    }
    EnvVar named("STTS_REGISTRY", std::nullopt);
    EXPECT_TRUE(keyExists(LM, "InConfig"));
    EXPECT_FALSE(keyExists(LM, "InOther"));
}

TEST(RegistryFile, FileRemovedBehindTheConnectionIsStartedAgain) {
    testsupport::TempRegistry registry;
    ASSERT_EQ(createKey(LM, "Before"), Status::Ok);
    // On POSIX systems a removed file lives on for whoever has it open. Writing through the old
    // connection would succeed, yet "After" would land in a file without a name, lost to everyone
    // else.
    ASSERT_TRUE(std::filesystem::remove(registry.path()));
    ASSERT_EQ(createKey(LM, "After"), Status::Ok);
    // The new file starts empty; keys from the removed one are not carried over.
    EXPECT_FALSE(keyExists(LM, "Before"));
    // Another process reads the file on disk, not this process's connection.
    EXPECT_EQ(inChild([] { return keyExists(LM, "After"); }), 0);
}

TEST(RegistryFile, UnusableFileFailsCleanly) {
    testsupport::TempDir dir;
    // Three ways in which a path can't hold a database: wrong content, a folder in its place, and
    // a parent that is a plain file, so that no folder can be created there.
    const std::string cases[] = {
        dir.write("garbage.db", std::string(4096, 'x')),  // not a database
        dir.path(),                                       // a folder
        dir.write("file", "x") + "/below.db",             // below a plain file
    };
    for (const std::string& path : cases) {
        EnvVar named("STTS_REGISTRY", path);
        EXPECT_EQ(createKey(LM, "K"), Status::Failed) << path;
        // The empty path names the root, which needs no key to be created; with an unusable file
        // even that doesn't exist.
        EXPECT_FALSE(keyExists(LM, "")) << path;
    }
    // Failing must not cost the user a file that happens to be something else: the 4096 bytes are
    // still as they were written.
    EXPECT_EQ(dir.read("garbage.db"), std::string(4096, 'x'));
}

// ---- sharing ----------------------------------------------------------------

TEST_F(RegistryTest, ValueWrittenByChildProcessIsReadByParent) {
    ASSERT_EQ(createKey(LM, "Child"), Status::Ok);  // the parent has the file open
    // inChild gives 0 when the function returned true, hence the check against 0 below.
    int rc = inChild([] { return setString(LM, "Child", "From", "child") == Status::Ok; });
    ASSERT_EQ(rc, 0);
    Value v;
    ASSERT_EQ(queryValue(LM, "Child", "from", &v), Status::Ok);
    EXPECT_EQ(v.text(), "child");
    EXPECT_EQ(setString(LM, "Child", "After", "parent"), Status::Ok);
    // The order of insertion holds across processes: the child's value comes first, and the
    // parent's later one is placed after it.
    EXPECT_EQ(valueNames(LM, "Child"), (std::vector<std::string>{"From", "After"}));
}

TEST_F(RegistryTest, WritersInTwoProcessesLoseNothing) {
    constexpr int kPerWriter = 150;
    ASSERT_EQ(createKey(LM, "Load"), Status::Ok);
    auto writer = [](char who) {
        for (int i = 0; i < kPerWriter; ++i) {
            // The letter keeps the writers apart: one sets p0 to p149, the other q0 to q149. No
            // name is shared, so a missing one can't be explained by an overwrite.
            std::string name = std::string(1, who) + std::to_string(i);
            if (setDword(LM, "Load", name, static_cast<uint32_t>(i)) != Status::Ok) return false;
        }
        return true;
    };
    pid_t pids[2];
    for (int w = 0; w < 2; ++w) {
        pids[w] = fork();
        // The child leaves by _exit, so it neither returns into GoogleTest to run the remaining
        // tests a second time nor flushes output buffers copied from the parent.
        if (pids[w] == 0) _exit(writer(static_cast<char>('p' + w)) ? 0 : 1);
        ASSERT_GT(pids[w], 0);
    }
    // Both children must have ended before the values are counted. Exit code 0 also says that all
    // 150 writes of that child returned Ok, even while the other was writing.
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<Value> all;
    ASSERT_EQ(values(LM, "Load", &all), Status::Ok);
    std::set<std::string> names;
    for (const Value& v : all) names.insert(v.name);
    // Two counts because they catch different faults: the first counts the values listed, the
    // second the distinct names. Both must be 2 * 150 = 300, so nothing is lost and nothing is
    // listed twice.
    EXPECT_EQ(all.size(), 2u * kPerWriter);
    EXPECT_EQ(names.size(), 2u * kPerWriter);
    Value last;
    ASSERT_EQ(queryValue(LM, "Load", "q" + std::to_string(kPerWriter - 1), &last), Status::Ok);
    EXPECT_EQ(last.dword(), uint32_t(kPerWriter - 1));
}

TEST_F(RegistryTest, WritersInThreadsLoseNothing) {
    constexpr int kThreads = 4, kPerThread = 50;
    ASSERT_EQ(createKey(CU, "Threads"), Status::Ok);
    // One slot per thread, so no two threads touch the same int and no lock is needed. The parent
    // reads them after the joins.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it while the thread runs; failures is
        // shared by reference and outlives the threads, which are joined below.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kPerThread; ++i) {
                std::string name = "t" + std::to_string(t) + "-" + std::to_string(i);
                if (setString(CU, "Threads", name, name) != Status::Ok) ++failures[t];
                Value v;
                // Reading back at once checks that a thread sees its own write while three others
                // are writing to the same key.
                if (queryValue(CU, "Threads", name, &v) != Status::Ok || v.text() != name) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << t;
    EXPECT_EQ(valueNames(CU, "Threads").size(), size_t(kThreads * kPerThread));
}
