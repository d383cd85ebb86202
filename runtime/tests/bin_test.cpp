// Data-file handles in their three access modes, clones, range checks, the
// scrambled marker, and the named mappings behind the mapped mode.
#include "snv/bin.h"
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "testsupport/log_capture.h"
#include "testsupport/tempdir.h"

namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

// The access modes SNVBinOpen accepts. Tests loop over them so that one expectation covers disk,
// mapped and whole-file access alike; a mode added here must pass each of those loops.
const char kModes[] = {'d', 'm', 'r'};

// Bytes that differ from their neighbours and repeat only every 251 bytes.
std::string pattern(size_t size, int seed = 0) {
    std::string s(size, 0);
    // The product alone would repeat every 256 bytes; adding i / 251 breaks that up. Byte 0 is 0,
    // while byte 256 is (1792 + 1) & 0xFF = 1, so a read that lands 256 bytes off does not compare
    // equal.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251 + seed) & 0xFF);
    return s;
}

// Overwrites part of a file in place, as another writer would.
void overwrite(const std::string& path, size_t at, const std::string& bytes) {
    // Opening for both input and output keeps the existing content and needs an existing file;
    // output alone would truncate it. The stream closes on return, so the new bytes are in the
    // file before the caller's next read.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies n bytes by length, so zero bytes inside the data are compared too. A null buffer becomes
// a readable text, which makes a refused read fail the comparison instead of crashing the test.
std::string got(const void* buffer, size_t n) {
    return buffer ? std::string(static_cast<const char*>(buffer), n) : std::string("<null>");
}

// Built with an explicit length, so that a zero byte could not end the string early.
std::string marker() { return std::string(SNV_BIN_SCRAMBLED_MARKER, SNV_BIN_MARKER_SIZE); }

class BinTest : public ::testing::Test {
protected:
    // Nearly three times the 20480 bytes that disk mode caches, which leaves room for reads inside
    // the cache, across its end and longer than all of it.
    static constexpr size_t kSize = 60000;
    void SetUp() override { path = dir.write("data.bin", bytes); }
    // Returns null when the open fails. It can only use EXPECT, since ASSERT needs a function that
    // returns void, so callers check the pointer themselves before using it.
    SNVBin* open(char mode) {
        SNVBin* bin = nullptr;
        EXPECT_EQ(SNVBinOpen(&bin, mode, log.log(), path.c_str(), nullptr), SNV_OK) << mode << ": " << log.all();
        return bin;
    }

    TempDir dir;
    LogCapture log;
    std::string bytes = pattern(kSize);
    std::string path;
};

TEST_F(BinTest, ModesReadTheSameBytes) {
    struct Read {
        size_t skip;  // bytes moved on with SNVBinAssign first
        size_t offset, count, element;
    };
    // Offsets and counts are in elements, not bytes: {0, 50, 15000, 2} starts at byte 100 and
    // covers 30000 bytes. Rows must be ordered by skip, because the loop below only moves the
    // handle forward.
    const Read reads[] = {
        {0, 0, 100, 1},          // inside the first cache
        {0, 20400, 200, 1},      // across the cache's end
        {0, 50, 15000, 2},       // longer than the cache
        {0, kSize - 10, 10, 1},  // the last bytes
        {1000, 0, 50, 1},        // from a moved position
        {1000, 10, 25, 4},      {kSize - 4, 0, 2, 2},
    };
    for (char mode : kModes) {
        SNVBin* bin = open(mode);
        ASSERT_NE(bin, nullptr);
        EXPECT_EQ(bin->marker, 0u);
        EXPECT_EQ(SNVBinSize(bin, 1), kSize) << mode;
        size_t moved = 0;
        for (const Read& r : reads) {
            // skip is a position from the start of the file, while SNVBinAssign moves on from
            // where the handle stands, so only the difference is passed. The last row moves from
            // 1000 to 59996, a step of 58996.
            if (r.skip > moved) {
                ASSERT_EQ(SNVBinAssign(bin, r.skip - moved, 1), SNV_OK);
                moved = r.skip;
            }
            size_t n = r.count * r.element;
            EXPECT_EQ(got(SNVBinGetBuffer(bin, r.offset, r.count, r.element), n),
                      bytes.substr(moved + r.offset * r.element, n))
                << mode << " at " << moved << "+" << r.offset << "x" << r.element;
        }
        EXPECT_EQ(SNVBinSize(bin, 1), kSize - moved);
        EXPECT_EQ(SNVBinClose(bin), SNV_OK);
    }
}

// A read inside the cache needs no file access: bytes changed on disk after
// they were cached are not seen until a read outside the cache refills it.
TEST_F(BinTest, DiskModeServesRepeatedReadsFromItsCache) {
    SNVBin* bin = open('d');
    ASSERT_NE(bin, nullptr);
    std::string changed(200, 'X');
    // Both writes happen after the open. The first falls on bytes already cached, the second at
    // 25000 lies beyond the first 20480, so the two reads that follow tell the cache from the
    // file.
    overwrite(path, 0, changed);
    overwrite(path, 25000, changed);
    EXPECT_EQ(got(SNVBinGetBuffer(bin, 100, 50, 1), 50), bytes.substr(100, 50)) << "filled at open";
    EXPECT_EQ(got(SNVBinGetBuffer(bin, 25000, 50, 1), 50), changed.substr(0, 50)) << "outside the cache";

    // A read longer than the cache goes to the file and leaves its first
    // 20480 bytes cached.
    std::string whole = bytes;
    // Keeps whole equal to what the file now holds, as the expected text for reads that go to
    // disk.
    whole.replace(0, 200, changed).replace(25000, 200, changed);
    EXPECT_EQ(got(SNVBinGetBuffer(bin, 24000, 30000, 1), 30000), whole.substr(24000, 30000));
    // The long read left bytes 24000 to 44479 cached. With the file now full of 'Y' from 24000 to
    // 53999, old bytes at 24050 must come from the cache, and 'Y' at 44480 shows where it ends.
    overwrite(path, 24000, std::string(30000, 'Y'));
    EXPECT_EQ(got(SNVBinGetBuffer(bin, 24050, 100, 1), 100), whole.substr(24050, 100));
    EXPECT_EQ(got(SNVBinGetBuffer(bin, 24000 + 20480, 10, 1), 10), std::string(10, 'Y')) << "just past the cache";
    SNVBinClose(bin);
}

TEST_F(BinTest, SizeCountsWholeElements) {
    std::string eleven = dir.write("eleven.bin", pattern(11));
    for (char mode : kModes) {
        SNVBin* bin = nullptr;
        ASSERT_EQ(SNVBinOpen(&bin, mode, log.log(), eleven.c_str(), nullptr), SNV_OK);
        // Eleven bytes hold five whole elements of two, and the odd byte is not counted. An
        // element size of zero gives 0 instead of a division by zero.
        EXPECT_EQ(SNVBinSize(bin, 2), 5u);
        EXPECT_EQ(SNVBinSize(bin, 0), 0u);
        SNVBinClose(bin);
    }
    SNVBin* empty = nullptr;
    // A handle that was created but never opened counts as having no data: its size is 0, and both
    // reads and moves are refused. It still has to be closed.
    ASSERT_EQ(SNVBinCreate(&empty), SNV_OK);
    EXPECT_EQ(SNVBinSize(empty, 1), 0u);
    EXPECT_EQ(SNVBinSize(nullptr, 1), 0u);
    EXPECT_EQ(SNVBinGetBuffer(empty, 0, 1, 1), nullptr);
    EXPECT_EQ(SNVBinAssign(empty, 1, 1), SNV_ERR_ARGUMENT);
    SNVBinClose(empty);
}

// Offsets and counts come from data files: whatever lies outside the bytes
// left is refused, and the position stays where it was.
TEST_F(BinTest, RangesOutsideTheDataAreRefused) {
    struct Bad {
        size_t offset, count, element;
    };
    const size_t left = kSize - 100;
    // With left = 59900, the third row asks for 29950 + 29951 = 59901 bytes, one too many although
    // each part fits alone. In the last row the byte count wraps to exactly 0, so a check made
    // after multiplying would take it for an empty read.
    const Bad bad[] = {
        {left, 1, 1},      // starts at the end
        {0, left + 1, 1},  // one byte too many
        {left / 2, left / 2 + 1, 1},
        {0, left / 2 + 1, 2},
        {SIZE_MAX, 1, 2},  // offset x size overflows
        {0, SIZE_MAX / 2 + 1, 2},
    };
    for (char mode : kModes) {
        SNVBin* bin = open(mode);
        ASSERT_NE(bin, nullptr);
        ASSERT_EQ(SNVBinAssign(bin, 100, 1), SNV_OK);
        for (const Bad& b : bad) {
            log.messages.clear();
            EXPECT_EQ(SNVBinGetBuffer(bin, b.offset, b.count, b.element), nullptr)
                << mode << " " << b.offset << "+" << b.count << "x" << b.element;
            EXPECT_TRUE(log.saw("SNVBinGetBuffer: range outside the data of " + path + ".\n")) << log.all();
        }
        EXPECT_EQ(SNVBinAssign(bin, left + 1, 1), SNV_ERR_ARGUMENT);
        // SIZE_MAX x 4 wraps to minus 4 in size_t arithmetic; added unchecked to position 100 it
        // would move the handle back to 96. The size check below shows that neither refused move
        // had an effect.
        EXPECT_EQ(SNVBinAssign(bin, SIZE_MAX, 4), SNV_ERR_ARGUMENT);
        EXPECT_EQ(SNVBinSize(bin, 1), left) << "a refused move leaves the position";
        EXPECT_EQ(got(SNVBinGetBuffer(bin, 0, left, 1), left), bytes.substr(100)) << "the whole rest is fine";
        // The end itself is a valid position. Moving there succeeds and leaves nothing to read, so
        // even one byte is then refused.
        EXPECT_EQ(SNVBinAssign(bin, left, 1), SNV_OK) << "up to the end";
        EXPECT_EQ(SNVBinGetBuffer(bin, 0, 1, 1), nullptr);
        SNVBinClose(bin);
    }
}

TEST_F(BinTest, ArgumentErrors) {
    SNVBin* bin = open('r');
    log.messages.clear();
    // An element size of zero is reported as a cast error, apart from the range error; a count of
    // zero also gives null, so callers cannot use null alone to tell a bad range from an empty
    // request.
    EXPECT_EQ(SNVBinGetBuffer(bin, 0, 1, 0), nullptr);
    EXPECT_TRUE(log.saw("SNVBinGetBuffer: cast value error.\n"));
    EXPECT_EQ(SNVBinGetBuffer(bin, 0, 0, 1), nullptr);
    EXPECT_EQ(SNVBinAssign(bin, 1, 0), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("SNVBinAssign: cast value error.\n"));
    EXPECT_EQ(SNVBinAssign(nullptr, 1, 1), SNV_ERR_ARGUMENT);
    EXPECT_EQ(SNVBinClose(nullptr), SNV_OK);
    SNVBinClose(bin);
}

TEST_F(BinTest, OpenFailures) {
    std::string missing = dir.file("missing.bin");
    std::string empty = dir.write("empty.bin", "");
    struct Case {
        char mode;
        const char* name;
        SNVResult result;
        std::string message;
    } cases[] = {
        {'d', missing.c_str(), SNV_ERR_DATA_FILE, "Error opening file " + missing + " .\n"},
        {'m', missing.c_str(), SNV_ERR_DATA_FILE, "Error opening file " + missing + " .\n"},
        {'r', missing.c_str(), SNV_ERR_DATA_FILE, "Error opening file " + missing + " .\n"},
        {'m', empty.c_str(), SNV_ERR_DATA_FILE, "SNVBinOpen: Error opening in MMF " + empty + ".\n"},
        {'x', path.c_str(), SNV_ERR_ARGUMENT, "SNVBinOpen: bin access type <x> unknown.\n"},
        {'r', nullptr, SNV_ERR_ARGUMENT, "SNVBinOpen: Filename NULL.\n"},
    };
    for (const Case& c : cases) {
        log.messages.clear();
        SNVBin sentinel;
        // The handle starts out non-null, so the null check after the call proves that a failed
        // open overwrites it and leaves no stale pointer to the caller.
        SNVBin* bin = &sentinel;
        EXPECT_EQ(SNVBinOpen(&bin, c.mode, log.log(), c.name, nullptr), c.result) << c.mode << " " << c.message;
        EXPECT_EQ(bin, nullptr);
        EXPECT_TRUE(log.saw(c.message)) << log.all();
    }
    EXPECT_EQ(SNVBinOpen(nullptr, 'r', log.log(), path.c_str(), nullptr), SNV_ERR_NULL_HANDLE);
    EXPECT_TRUE(log.saw("SNVBinOpen: NULL bin pointer error.\n"));

    // A name a clone could not open again is refused, not cut.
    std::string longName = "/" + std::string(SNV_BIN_NAME_SIZE, 'a');
    SNVBin* bin = nullptr;
    EXPECT_EQ(SNVBinOpen(&bin, 'r', log.log(), longName.c_str(), nullptr), SNV_ERR_DATA_FILE);
    // A folder is no data file, whatever the system lets stdio do with it.
    for (char mode : kModes) {
        // Just failure and a null handle are required here, not one particular result code.
        EXPECT_NE(SNVBinOpen(&bin, mode, log.log(), dir.path().c_str(), nullptr), SNV_OK) << mode;
        EXPECT_EQ(bin, nullptr);
    }

    // Disk and whole-file modes take an empty file as empty data.
    for (char mode : {'d', 'r'}) {
        ASSERT_EQ(SNVBinOpen(&bin, mode, log.log(), empty.c_str(), nullptr), SNV_OK) << mode;
        EXPECT_EQ(SNVBinSize(bin, 1), 0u);
        EXPECT_EQ(SNVBinGetBuffer(bin, 0, 1, 1), nullptr);
        SNVBinClose(bin);
    }
}

TEST_F(BinTest, ScrambledFilesAreRefused) {
    std::string scrambled = dir.write("scrambled.bin", marker() + pattern(1000));
    for (char mode : kModes) {
        log.messages.clear();
        SNVBin* bin = nullptr;
        EXPECT_EQ(SNVBinOpen(&bin, mode, log.log(), scrambled.c_str(), nullptr), SNV_ERR_DATA_FILE) << mode;
        EXPECT_EQ(bin, nullptr);
        EXPECT_TRUE(log.saw("SNVBinOpen: " + scrambled + " is stored scrambled and cannot be read.\n")) << log.all();
    }
    // Only the whole marker at the very start counts; a 31-byte file is
    // never tested.
    const std::string plain[] = {marker().substr(0, 31), marker().substr(0, 31) + "!" + pattern(10), "!" + marker()};
    for (const std::string& content : plain) {
        std::string p = dir.write("plain.bin", content);
        for (char mode : kModes) {
            SNVBin* bin = nullptr;
            ASSERT_EQ(SNVBinOpen(&bin, mode, log.log(), p.c_str(), nullptr), SNV_OK) << mode << log.all();
            EXPECT_EQ(bin->marker, 0u);
            EXPECT_EQ(got(SNVBinGetBuffer(bin, 0, content.size(), 1), content.size()), content);
            SNVBinClose(bin);
        }
    }
}

TEST_F(BinTest, ClonesHaveTheirOwnCursor) {
    for (char mode : kModes) {
        SNVBin* owner = open(mode);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(SNVBinAssign(owner, 30000, 1), SNV_OK);
        SNVBin* clone = nullptr;
        ASSERT_EQ(SNVBinCreate(&clone), SNV_OK);
        // 's' is the access type of a handle without data. SNVBinClone replaces it with the
        // source's mode, and a failed clone must leave it in place.
        EXPECT_EQ(clone->access, 's');
        ASSERT_EQ(SNVBinClone(clone, owner), SNV_OK) << log.all();
        EXPECT_EQ(clone->access, static_cast<uint8_t>(mode));
        EXPECT_EQ(clone->notOwner, 1);
        EXPECT_STREQ(clone->name, path.c_str());
        EXPECT_EQ(SNVBinSize(clone, 1), kSize - 30000) << "starts where the source stands";
        EXPECT_EQ(got(SNVBinGetBuffer(clone, 0, 100, 1), 100), bytes.substr(30000, 100));

        // Clone and owner both stood at 30000; the clone goes on to 40000 alone. A shared position
        // would show up in the owner's size.
        ASSERT_EQ(SNVBinAssign(clone, 10000, 1), SNV_OK);
        EXPECT_EQ(SNVBinSize(owner, 1), kSize - 30000) << "the owner does not move";
        EXPECT_EQ(got(SNVBinGetBuffer(clone, 0, 100, 1), 100), bytes.substr(40000, 100));

        // Cloning again reuses the cursor.
        ASSERT_EQ(SNVBinAssign(owner, 5, 1), SNV_OK);
        ASSERT_EQ(SNVBinClone(clone, owner), SNV_OK);
        EXPECT_EQ(got(SNVBinGetBuffer(clone, 0, 100, 1), 100), bytes.substr(30005, 100));

        // The clone is closed first and the owner is read afterwards: closing a handle marked
        // notOwner must not release data that the owner still uses.
        EXPECT_EQ(SNVBinClose(clone), SNV_OK);
        EXPECT_EQ(got(SNVBinGetBuffer(owner, 0, 100, 1), 100), bytes.substr(30005, 100)) << "after the clone closed";
        SNVBinClose(owner);
    }
}

TEST_F(BinTest, CloneRefusesWhatWouldLoseData) {
    SNVBin* owner = open('r');
    SNVBin* other = open('m');
    log.messages.clear();
    // The target of a clone must be an empty handle or an earlier clone. This one opened its own
    // data, so it is refused and has to stay readable in its own mode.
    EXPECT_EQ(SNVBinClone(other, owner), SNV_ERR_ARGUMENT) << "an owner would lose its mapping";
    EXPECT_EQ(other->access, 'm');
    EXPECT_EQ(got(SNVBinGetBuffer(other, 0, 10, 1), 10), bytes.substr(0, 10));

    SNVBin* empty = nullptr;
    SNVBin* clone = nullptr;
    ASSERT_EQ(SNVBinCreate(&empty), SNV_OK);
    ASSERT_EQ(SNVBinCreate(&clone), SNV_OK);
    // SNVBinCreate takes no log, so it is set by hand; otherwise the message about the empty
    // source could not be captured.
    clone->log = log.log();
    EXPECT_EQ(SNVBinClone(clone, empty), SNV_ERR_ARGUMENT);
    EXPECT_TRUE(log.saw("SNVBinClone: bin access type <s> unknown.\n")) << log.all();
    EXPECT_EQ(SNVBinClone(nullptr, owner), SNV_ERR_NULL_HANDLE);
    EXPECT_EQ(SNVBinCreate(nullptr), SNV_ERR_NULL_HANDLE);

    // A disk clone opens the file again; when it is gone the clone is left
    // empty, not half made.
    SNVBin* disk = open('d');
    // Removing the name does not disturb the handle that is already open, but the clone has to
    // open the file by name and fails. Owners in the other modes would not show this.
    std::remove(path.c_str());
    EXPECT_EQ(SNVBinClone(clone, disk), SNV_ERR_DATA_FILE);
    EXPECT_EQ(clone->access, 's');
    EXPECT_EQ(SNVBinSize(clone, 1), 0u);
    // The refused clone and the empty handle must close as cleanly as the owners do, so a failed
    // SNVBinClone does not free the caller's handle.
    for (SNVBin* b : {clone, empty, disk, other, owner}) EXPECT_EQ(SNVBinClose(b), SNV_OK);
}

// Takes over the data file and the log of BinTest under a suite name of its own.
class MappedFileTest : public BinTest {};

TEST_F(MappedFileTest, MapsTheWholeFile) {
    SNVMappedFile* file = nullptr;
    void* view = SNVMappedFileOpenRead(path.c_str(), 0, &file, log.log());
    ASSERT_NE(view, nullptr) << log.all();
    EXPECT_EQ(got(view, kSize), bytes);
    EXPECT_EQ(SNVMappedFileSize(file), kSize);
    EXPECT_EQ(file->mapped, 1);
    SNVMappedFileClose(file);
    EXPECT_EQ(SNVMappedFileSize(nullptr), 0u);
    SNVMappedFileClose(nullptr);
}

TEST_F(MappedFileTest, ViewOnDemand) {
    SNVMappedFile* file = nullptr;
    // A non-null result here means only that the mapping was made. No view exists until
    // SNVMappedFileMap, so this pointer must not be read as file data.
    void* made = SNVMappedFileOpen(path.c_str(), 0, 0, &file, log.log());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(file->mapped, 0);
    EXPECT_EQ(file->view, nullptr);
    void* view = SNVMappedFileMap(file);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(got(view, kSize), bytes);
    // A second call returns the view already there; a fresh one would leave the first without
    // anything to unmap it.
    EXPECT_EQ(SNVMappedFileMap(file), view) << "mapped once";
    SNVMappedFileUnmap(file);
    EXPECT_EQ(file->mapped, 0);
    SNVMappedFileClose(file);
}

TEST_F(MappedFileTest, WritableViewWritesTheFile) {
    SNVMappedFile* file = nullptr;
    auto* view = static_cast<char*>(SNVMappedFileOpenRead(path.c_str(), 1, &file, log.log()));
    ASSERT_NE(view, nullptr);
    // The change is read back from the file after the close. A private copy-on-write view would
    // accept the same write and leave the file as it was.
    std::memcpy(view + 10, "written", 7);
    SNVMappedFileClose(file);
    EXPECT_EQ(dir.read("data.bin").substr(10, 7), "written");
}

TEST_F(MappedFileTest, Failures) {
    std::string empty = dir.write("empty.bin", "");
    std::string missing = dir.file("missing.bin");
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {empty.c_str(), "File \"" + empty + "\" has zero bytes length\n"},
        {missing.c_str(), "CreateFile: Unable to open file " + missing + " - reason 2\n"},
        {nullptr, "NTOpenMappedFile call with NULL argument\n"},
    };
    for (const Case& c : cases) {
        log.messages.clear();
        SNVMappedFile sentinel;
        SNVMappedFile* file = &sentinel;
        EXPECT_EQ(SNVMappedFileOpenRead(c.name, 0, &file, log.log()), nullptr);
        EXPECT_EQ(file, nullptr);
        EXPECT_TRUE(log.saw(c.message)) << log.all();
    }
    // Without a place to return the handle the caller could never close the mapping, so the call
    // fails even for a good file.
    EXPECT_EQ(SNVMappedFileOpenRead(path.c_str(), 0, nullptr, log.log()), nullptr);
}

TEST_F(MappedFileTest, SecondOpenOfOneFileIsShared) {
    SNVMappedFile* first = nullptr;
    SNVMappedFile* second = nullptr;
    ASSERT_NE(SNVMappedFileOpenRead(path.c_str(), 0, &first, log.log()), nullptr);
    ASSERT_NE(SNVMappedFileOpenRead(path.c_str(), 0, &second, log.log()), nullptr);
    // shared tells whether the mapping already existed at the time of the open: 0 for the one that
    // made it, 1 for a later one.
    EXPECT_EQ(first->shared, 0);
    EXPECT_EQ(second->shared, 1);

    // Another file with the same size and bytes is another mapping.
    std::string twin = dir.write("twin.bin", bytes);
    SNVMappedFile* other = nullptr;
    ASSERT_NE(SNVMappedFileOpenRead(twin.c_str(), 0, &other, log.log()), nullptr);
    EXPECT_EQ(other->shared, 0);
    SNVMappedFileClose(other);
    SNVMappedFileClose(second);
    SNVMappedFileClose(first);

    // The last close lets go of the name.
    ASSERT_NE(SNVMappedFileOpenRead(path.c_str(), 0, &first, log.log()), nullptr);
    EXPECT_EQ(first->shared, 0);
    SNVMappedFileClose(first);
}

TEST_F(MappedFileTest, AnotherProcessSeesTheSharedFlag) {
    SNVMappedFile* mine = nullptr;
    ASSERT_NE(SNVMappedFileOpenRead(path.c_str(), 0, &mine, log.log()), nullptr);
    ASSERT_EQ(mine->shared, 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SNVMappedFile* theirs = nullptr;
        SNVBin* bin = nullptr;
        int code = 1;
        // The child passes no log and uses no gtest checks; it reports through its exit code
        // alone. 1 means an open failed, 10 that neither mapping was shared, 11 or 12 that one
        // was, and 10 + 1 + 2 = 13 that both were.
        if (SNVMappedFileOpenRead(path.c_str(), 0, &theirs, nullptr) &&
            SNVBinOpen(&bin, 'm', nullptr, path.c_str(), nullptr) == SNV_OK)
            code = 10 + theirs->shared + 2 * bin->cursor->mapped->shared;
        // _exit skips destructors and exit handlers. A normal return would run the fixture's
        // cleanup and the rest of the test program a second time, in the child.
        _exit(code);
    }
    int status = 0;
    // The parent keeps its mapping open until the child has ended; closing it earlier could let go
    // of the name before the child looks for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 13) << "both of the child's opens see the mapping shared";
    SNVMappedFileClose(mine);
}

}  // namespace
