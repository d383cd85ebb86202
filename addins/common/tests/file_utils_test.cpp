// Copying files in blocks and testing their attributes.
#include "addin/file_utils.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include "addin/exception.h"
#include "testsupport/tempdir.h"

namespace file_utils_test {
using namespace addin;
namespace fs = std::filesystem;

namespace {

// The term i / 251 keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256 is
// 1, since 1792 + 1 wraps to 1. A block that was repeated or put in the wrong place would so show
// up.
std::string bytes(size_t count) {
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(i * 7 + i / 251);
    return out;
}

// The message of the error that copying throws, or "" when it throws none.
template <class Error>
std::string copyError(const std::string& source, const std::string& dest) {
    // Just the Error type asked for is caught; another kind of exception leaves the helper and
    // fails the test.
    try {
        CopyFileBuffered(source, dest);
    } catch (const Error& e) {
        return e.Message;
    }
    return "";
}

}  // namespace

TEST(CopyFileBuffered, CopiesEveryByteWhateverTheBlocks) {
    testsupport::TempDir dir;
    // The sizes lie on and around the edge of a block: no block at all, one not quite full,
    // exactly one, one byte more, and several full ones.
    for (size_t size : {size_t(0), kCopyBlockBytes - 1, kCopyBlockBytes, kCopyBlockBytes + 1, 3 * kCopyBlockBytes}) {
        SCOPED_TRACE(size);
        const std::string content = bytes(size);
        // The old copy is longer than the largest source, four blocks against three, so bytes left
        // over from it would be noticed.
        dir.write("copy.bin", "an older and longer file " + std::string(4 * kCopyBlockBytes, 'x'));
        CopyFileBuffered(dir.write("source.bin", content), dir.file("copy.bin"));
        EXPECT_EQ(dir.read("copy.bin"), content);
    }
}

TEST(CopyFileBuffered, IntoAFolderKeepsTheSourcesName) {
    testsupport::TempDir dir;
    // The source lies in a subfolder to show that its last name alone is carried over:
    // "a/PXForIE.dbg", without "logs".
    const std::string source = dir.write("logs/PXForIE.dbg", "line\r\n");
    fs::create_directory(dir.file("a"));
    fs::create_directory(dir.file("b"));
    CopyFileBuffered(source, dir.file("a"));
    // A slash at the end of the folder makes no difference.
    CopyFileBuffered(source, dir.file("b") + "/");
    EXPECT_EQ(dir.read("a/PXForIE.dbg"), "line\r\n");
    EXPECT_EQ(dir.read("b/PXForIE.dbg"), "line\r\n");
}

TEST(CopyFileBuffered, FailuresNameTheFile) {
    testsupport::TempDir dir;
    const std::string source = dir.write("source.bin", "keep");
    const std::string missing = dir.file("missing.bin");
    EXPECT_EQ(copyError<EFOpenError>(missing, dir.file("copy.bin")), "Cannot open file " + missing);
    EXPECT_EQ(copyError<EFOpenError>(dir.path(), dir.file("copy.bin")), "Cannot open file " + dir.path());
    // The source is opened before the copy is created, so a source that cannot be opened leaves no
    // empty file behind.
    EXPECT_FALSE(fs::exists(dir.file("copy.bin")));

    // A missing folder in the destination is an error and is not created.
    const std::string noFolder = dir.file("no/copy.bin");
    EXPECT_EQ(copyError<EFCreateError>(source, noFolder), "Cannot create file " + noFolder);
    const std::string pipe = dir.fifo("pipe");  // nothing reads it: opening it to write would wait
    EXPECT_EQ(copyError<EFCreateError>(source, pipe), "Cannot create file " + pipe);
    // Copying a file onto itself would empty it.
    EXPECT_EQ(copyError<EFCreateError>(source, source), "Cannot create file " + source);
    // The refusal comes before anything is truncated, so the content is still there.
    EXPECT_EQ(dir.read("source.bin"), "keep");
}

TEST(FileHasAttributes, EveryBitAskedMustBeThere) {
    testsupport::TempDir dir;
    const std::string readOnly = dir.write("r.txt", "x");
    // Taking away the write permission is what gives the file its read-only attribute.
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const uint32_t both = plat::kFileAttributeReadOnly | plat::kFileAttributeDirectory;
    struct Case {
        std::string file;
        uint32_t asked;
        bool has;
    };
    // A folder that can be written has one of the two bits in both, which is not enough. Asking
    // for 0 is met by any file that exists but not by a missing one, so it works as a test of
    // existence.
    const Case cases[] = {
        {dir.path(), plat::kFileAttributeDirectory, true},
        {dir.path(), both, false},
        {readOnly, plat::kFileAttributeReadOnly, true},
        {readOnly, plat::kFileAttributeDirectory, false},
        {dir.write("w.txt", "x"), plat::kFileAttributeReadOnly, false},
        {dir.write("w.txt", "x"), 0, true},
        {dir.file("missing"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.asked));
        EXPECT_EQ(FileHasAttributes(c.file, c.asked), c.has);
    }
}
}  // namespace file_utils_test
