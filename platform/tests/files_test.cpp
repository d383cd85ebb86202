// Mapped files, named shared areas between processes, the temporary folder.
#include "plat/files.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

using namespace plat;

namespace {

using testsupport::EnvVar;
using testsupport::inChild;

// Tests file mappings, named memory areas shared between processes, the choice of temporary
// folder, and the opening and examining of files. The mapping name ties the first two together: it
// is derived from a file's identity and used as the name of a shared area, so that processes can
// tell whether a file is already mapped. Cases about several processes run their second half in a
// forked child, whose boolean result comes back as status 0 for success. Output variables often
// start with a wrong value, so a call that forgets to set them is noticed.
std::string asText(const MappedView& v) { return std::string(static_cast<const char*>(v.data), v.size); }

// A name of this test process, so that parallel test runs never meet.
std::string areaName(const std::string& what) { return "test-" + std::to_string(getpid()) + "-" + what; }

// Checks sharedSize bytes, so the handle must be valid. An area of size 0 passes without a byte
// being read.
bool allZero(SharedHandle h) {
    auto p = static_cast<const unsigned char*>(sharedData(h));
    for (size_t i = 0; i < sharedSize(h); ++i)
        if (p[i] != 0) return false;
    return true;
}

}  // namespace

// ---- mapped files -----------------------------------------------------------

TEST(MapFile, ReadsAndWritesThroughToTheFile) {
    testsupport::TempDir dir;
    std::string path = dir.write("data.bin", "hello");
    MappedView view;
    ASSERT_TRUE(mapFile(path, false, &view));
    EXPECT_EQ(asText(view), "hello");
    unmapFile(&view);
    // Unmapping also resets the view, so the same variable can be used for the next mapping.
    EXPECT_EQ(view.data, nullptr);
    EXPECT_EQ(view.size, 0u);

    ASSERT_TRUE(mapFile(path, true, &view));
    // Written through the mapping alone. The file must read "jello" once the view is unmapped.
    static_cast<char*>(view.data)[0] = 'j';
    unmapFile(&view);
    EXPECT_EQ(dir.read("data.bin"), "jello");
}

TEST(MapFile, EmptyFileGivesAnEmptyView) {
    testsupport::TempDir dir;
    // Filled with a bogus pointer and size, so success on an empty file must overwrite both. The
    // unmapFile below then has to accept a null view.
    MappedView view{reinterpret_cast<void*>(1), 9};
    ASSERT_TRUE(mapFile(dir.write("empty", ""), false, &view));
    EXPECT_EQ(view.size, 0u);
    EXPECT_EQ(view.data, nullptr);
    unmapFile(&view);
}

TEST(MapFile, FailuresNameTheFile) {
    testsupport::TempDir dir;
    std::string readonly = dir.write("readonly", "x");
    // With only the owner's read right left, a writable mapping must fail for an ordinary user.
    std::filesystem::permissions(readonly, std::filesystem::perms::owner_read);
    struct Case {
        std::string path;
        bool writable;
    };
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test instead
    // of failing.
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::vector<Case> cases = {{dir.file("missing"), false}, {dir.path(), false}, {dir.file("fifo"), false}};
    if (geteuid() != 0) cases.push_back({readonly, true});  // root may write anything
    for (const Case& c : cases) {
        MappedView view;
        std::string error;
        EXPECT_FALSE(mapFile(c.path, c.writable, &view, &error)) << c.path;
        // The message has to contain the full path, so that whoever reads it knows which file was
        // meant.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_EQ(view.data, nullptr);
    }
    // Without a view to fill, the call fails even though the file itself could be read.
    EXPECT_FALSE(mapFile(readonly, false, nullptr));
}

// ---- shared mapping names ---------------------------------------------------

TEST(SharedMappingName, DiffersForDifferentFilesOnly) {
    testsupport::TempDir dir;
    std::string a = dir.write("a", "same size");
    std::string b = dir.write("b", "same size");
    // A second path to the same file. It must give the same name, since the name follows the file
    // and not its path.
    std::filesystem::create_hard_link(a, dir.file("link-to-a"));
    std::string nameA = sharedMappingName(a);
    ASSERT_NE(nameA, "");
    // Both files have the same size and contents, so neither of these can be all that the name is
    // made from.
    EXPECT_NE(sharedMappingName(b), nameA);
    EXPECT_EQ(sharedMappingName(a), nameA);
    EXPECT_EQ(sharedMappingName(dir.file("link-to-a")), nameA);
    // The size goes from 9 to 12 bytes, and a changed file must not meet areas opened for its
    // earlier state.
    dir.write("a", "another size");
    EXPECT_NE(sharedMappingName(a), nameA);
    // A missing file and a directory have no mapping name, which is reported as an empty string.
    EXPECT_EQ(sharedMappingName(dir.file("missing")), "");
    EXPECT_EQ(sharedMappingName(dir.path()), "");
}

// ---- shared areas -----------------------------------------------------------

TEST(SharedArea, FirstOpenCreatesLastCloseRemoves) {
    std::string name = areaName("life");
    bool created = false;
    // The first opener gets zeroed memory and is told that it created the area, so it knows that
    // filling it is its job.
    SharedHandle first = sharedOpen(name, 64, &created);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(sharedSize(first), 64u);
    EXPECT_TRUE(allZero(first));
    std::strcpy(static_cast<char*>(sharedData(first)), "first");

    SharedHandle second = sharedOpen(name, 64, &created);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(created);
    EXPECT_STREQ(static_cast<const char*>(sharedData(second)), "first");

    std::string error;
    // An existing area keeps its size. Asking for 32 bytes fails, and the message names the 64 it
    // really has.
    EXPECT_EQ(sharedOpen(name, 32, &created, &error), nullptr);
    EXPECT_NE(error.find("64"), std::string::npos) << error;

    // Closing the creator's handle does not end the area. It lives until its last handle is
    // closed.
    sharedClose(first);
    EXPECT_STREQ(static_cast<const char*>(sharedData(second)), "first");
    sharedClose(second);
    // Now that nobody holds the name, the size refused above is accepted and the old text is gone.
    SharedHandle again = sharedOpen(name, 32, &created);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(created);
    EXPECT_TRUE(allZero(again));
    sharedClose(again);
}

TEST(SharedArea, InvalidNamesAreRefused) {
    // An empty name, one with a slash and one of 300 characters are refused.
    for (const std::string& name : {std::string(), std::string("a/b"), std::string(300, 'n')}) {
        std::string error;
        // Starts as true, so a refusal must set it to false.
        bool created = true;
        EXPECT_EQ(sharedOpen(name, 8, &created, &error), nullptr) << name;
        EXPECT_FALSE(created);
        EXPECT_NE(error, "");
    }
    // Closing null does nothing and asking for its data gives null, so callers need no check of
    // their own.
    sharedClose(nullptr);
    EXPECT_EQ(sharedData(nullptr), nullptr);
}

TEST(SharedArea, SecondProcessSeesWhatTheFirstWrote) {
    std::string name = areaName("two");
    SharedHandle h = sharedOpen(name, 4096, nullptr);
    ASSERT_NE(h, nullptr);
    char* mine = static_cast<char*>(sharedData(h));
    std::strcpy(mine, "from parent");
    // The child opens the area by name instead of using the inherited handle, as an unrelated
    // process would have to.
    int rc = inChild([&] {
        bool created = true;
        SharedHandle other = sharedOpen(name, 4096, &created);
        if (!other || created) return false;
        char* p = static_cast<char*>(sharedData(other));
        bool seen = std::strcmp(p, "from parent") == 0;
        // Offset 2048 is the middle of the 4096 bytes, well clear of the parent's text at the
        // start.
        std::strcpy(p + 2048, "from child");
        sharedClose(other);
        return seen;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(mine + 2048, "from child");
    sharedClose(h);
}

TEST(SharedArea, NameLeftByADeadProcessStartsAfresh) {
    std::string name = areaName("dead");
    int rc = inChild([&] {
        SharedHandle h = sharedOpen(name, 16, nullptr);
        if (!h) return false;
        // A non-zero pattern, so contents left over from the dead process would fail the allZero
        // check below.
        std::memset(sharedData(h), 0x55, 16);
        _exit(0);  // dies holding the area
    });
    ASSERT_EQ(rc, 0);
    bool created = false;
    // The child ended without sharedClose, so its claim must not count any more: this open is the
    // first one again.
    SharedHandle h = sharedOpen(name, 16, &created);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(created);
    EXPECT_TRUE(allZero(h));
    sharedClose(h);
}

TEST(SharedArea, ChildClosingAnInheritedHandleLeavesTheParentsPlace) {
    std::string name = areaName("inherited");
    SharedHandle h = sharedOpen(name, 8, nullptr);
    ASSERT_NE(h, nullptr);
    // The fork copies the handle into the child. Closing that copy must not drop the parent's
    // claim, or the open below would report a newly created area.
    ASSERT_EQ(inChild([&] {
                  sharedClose(h);
                  return true;
              }),
              0);
    bool created = true;
    SharedHandle again = sharedOpen(name, 8, &created);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(created);
    sharedClose(again);
    sharedClose(h);
}

// A data file mapped under its mapping name: another process maps the same
// pages and learns that the file was already mapped.
TEST(SharedArea, DataFileIsSharedThroughItsMappingName) {
    testsupport::TempDir dir;
    std::string path = dir.write("voice.dat", std::string(8192, '\0'));
    std::string name = sharedMappingName(path);
    bool created = false;
    // Size 0: the area carries no data and serves only as a mark that the file is mapped.
    SharedHandle mark = sharedOpen(name, 0, &created);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(created);
    MappedView view;
    ASSERT_TRUE(mapFile(path, true, &view));
    // Offset 5000 lies beyond the first 4096 bytes, so more than the beginning of the file has to
    // be shared.
    static_cast<char*>(view.data)[5000] = 'P';

    int rc = inChild([&] {
        bool fresh = true;
        // The child works the name out from the path again, so both processes must arrive at the
        // same one independently.
        SharedHandle other = sharedOpen(sharedMappingName(path), 0, &fresh);
        MappedView theirs;
        bool ok =
            other && !fresh && mapFile(path, false, &theirs) && static_cast<const char*>(theirs.data)[5000] == 'P';
        unmapFile(&theirs);
        sharedClose(other);
        return ok;
    });
    EXPECT_EQ(rc, 0);
    // The mark is closed after the view is unmapped, so it stands for as long as the mapping does.
    unmapFile(&view);
    sharedClose(mark);
}

// ---- temporary folder -------------------------------------------------------

TEST(TempDir, FirstSetVariableWins) {
    using V = std::optional<std::string>;
    // TMP goes before TEMP, TEMP before TMPDIR, and "/tmp" is the last resort. An empty value
    // counts as not set. Trailing slashes are cut, so "/a//" gives "/a", but the root "/" stays
    // whole.
    struct Case {
        V tmp, temp, tmpdir;
        std::string dir;
    };
    const Case cases[] = {
        {"/t1", "/t2", "/t3", "/t1"},
        {std::nullopt, "/t2", "/t3", "/t2"},
        {"", "/t2", "/t3", "/t2"},
        {std::nullopt, std::nullopt, "/t3/", "/t3"},
        {std::nullopt, std::nullopt, std::nullopt, "/tmp"},
        {"/", std::nullopt, std::nullopt, "/"},
        {"/a//", std::nullopt, std::nullopt, "/a"},
    };
    for (const Case& c : cases) {
        EnvVar tmp("TMP", c.tmp), temp("TEMP", c.temp), tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(tempDir(), c.dir);
    }
}

// ---- files written and examined ---------------------------------------------

TEST(OpenRegularFileForWriting, CreatesAppendsOrEmpties) {
    testsupport::TempDir dir;
    const std::string path = dir.file("out.txt");
    // The first round creates the file and the second adds to it.
    for (const char* line : {"one\n", "two\n"}) {
        std::FILE* f = openRegularFileForWriting(path.c_str(), true);
        ASSERT_NE(f, nullptr);
        std::fputs(line, f);
        std::fclose(f);
    }
    EXPECT_EQ(dir.read("out.txt"), "one\ntwo\n");
    // "new" is shorter than the 8 bytes already there, so any old text left behind would show.
    std::FILE* f = openRegularFileForWriting(path.c_str(), false);
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(dir.read("out.txt"), "new");
}

TEST(OpenRegularFileForWriting, RefusesWhatIsNoFileWithoutWaiting) {
    testsupport::TempDir dir;
    for (const auto& special : testsupport::specialFiles(dir)) {
        SCOPED_TRACE(special.path);
        for (bool append : {true, false}) {
            // Cleared first, so an error code from an earlier round cannot satisfy the check.
            errno = 0;
            EXPECT_EQ(openRegularFileForWriting(special.path.c_str(), append), nullptr);
            // Directories have an error code of their own, and the other special files share
            // ENODEV. The conversion to std::string makes this a comparison of text.
            EXPECT_EQ(errno, special.kind == std::string("a directory") ? EISDIR : ENODEV);
        }
    }
    EXPECT_EQ(openRegularFileForWriting(dir.file("no/such/folder/x").c_str(), true), nullptr);
}

TEST(FileAttributes, DirectoryAndReadOnlyBits) {
    testsupport::TempDir dir;
    const std::string writable = dir.write("w.txt", "x");
    const std::string readOnly = dir.write("r.txt", "x");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    struct Case {
        std::string path;
        bool found;
        uint32_t attributes;
    };
    const Case cases[] = {
        {writable, true, 0},
        {readOnly, true, kFileAttributeReadOnly},
        {dir.path(), true, kFileAttributeDirectory},
        {dir.file("missing"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with extra bits set, so the attributes must be assigned as a whole and not merged
        // in.
        uint32_t attributes = 0xFFFF;
        EXPECT_EQ(fileAttributes(c.path.c_str(), &attributes), c.found);
        if (c.found) {
            EXPECT_EQ(attributes, c.attributes);
        }
    }
}
