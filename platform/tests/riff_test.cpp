// RIFF files: chunk headers, sizes patched on ascend, pad bytes, one writer
// at a time, and failures that must not pass as success.
#include "plat/riff.h"
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

namespace riff_test {
using namespace plat;

namespace {

// Writes small RIFF files through the riff calls, then reads the finished bytes back and checks
// ids, sizes and padding at fixed offsets. writeForm makes the usual sequence of begin, write and
// ascend, and wordAt reads the four-byte sizes, low byte first, throwing if the file is too short.
// Chunks are ascended from the inside out, since the form's size covers the chunks in it. Cases
// that need the file system to refuse bytes run in a child process, because a file-size limit
// applies to the whole process.
uint32_t wordAt(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// A form holding an even chunk and a chunk of the given data.
bool writeForm(RiffFile f, const std::string& data) {
    RiffChunk form, fmt, body;
    // The chain stops at the first call that fails, so true means that all steps worked. body is
    // ascended before form, and its size field must then hold the length of the data without a pad
    // byte.
    return riffBeginForm(f, fourCC('W', 'A', 'V', 'E'), &form) && riffBeginChunk(f, fourCC('f', 'm', 't', ' '), &fmt) &&
           riffWrite(f, "0123456789abcdefgh", 18) == 18 && riffAscend(f, &fmt) &&
           riffBeginChunk(f, fourCC('d', 'a', 't', 'a'), &body) &&
           riffWrite(f, data.data(), data.size()) == data.size() && riffAscend(f, &body) && body.size == data.size() &&
           riffAscend(f, &form);
}

}  // namespace

TEST(Riff, ChunkSizesArePatchedAndOddDataPadded) {
    testsupport::TempDir dir;
    // An even length, an odd one and none at all: the odd one needs a pad byte, and the empty
    // chunk must still get its header and a size of 0.
    for (std::string data : {std::string("abcd"), std::string("abcde"), std::string()}) {
        SCOPED_TRACE(data.size());
        RiffFile f = riffCreate(dir.file("out.wav"));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(writeForm(f, data));
        ASSERT_TRUE(riffClose(f));

        std::string bytes = dir.read("out.wav");
        size_t padded = data.size() + data.size() % 2;
        // The form header takes 12 bytes, each chunk header 8 and the fmt data 18, so the data
        // chunk's contents begin at 46. For "abcde" the padded length is 6 and the file has 52
        // bytes.
        ASSERT_EQ(bytes.size(), 12 + 8 + 18 + 8 + padded);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The form's size leaves out its own id and size field but includes the pad byte: 52 - 8 =
        // 44 for "abcde", while the data chunk's size at offset 42 says 5.
        EXPECT_EQ(wordAt(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(wordAt(bytes, 16), 18u);
        EXPECT_EQ(bytes.substr(38, 4), "data");
        EXPECT_EQ(wordAt(bytes, 42), data.size()) << "the pad byte is not counted";
        EXPECT_EQ(bytes.substr(46, data.size()), data);
        if (data.size() % 2) {
            EXPECT_EQ(bytes.back(), '\0');
        }
    }
}

TEST(Riff, CreateEmptiesAnOldFileAndAdmitsOneWriter) {
    testsupport::TempDir dir;
    // Longer than what is written later, so a file that was merely overwritten from the start
    // would keep some of the x's.
    std::string path = dir.write("out.wav", std::string(200, 'x'));
    RiffFile first = riffCreate(path);
    ASSERT_NE(first, nullptr);
    std::string error;
    EXPECT_EQ(riffCreate(path, &error), nullptr) << "a second writer while the first is open";
    EXPECT_NE(error.find(path), std::string::npos) << error;
    ASSERT_TRUE(writeForm(first, "ab"));
    ASSERT_TRUE(riffClose(first));
    // 46 bytes before the data plus the two of "ab".
    EXPECT_EQ(dir.read("out.wav").size(), 48u) << "nothing of the old file stays";

    RiffFile again = riffCreate(path);
    EXPECT_NE(again, nullptr) << "the file is free again after the close";
    EXPECT_TRUE(riffClose(again));
    // Creating empties the file at once and writes no header by itself; that comes with
    // riffBeginForm. A file closed straight away therefore has no bytes.
    EXPECT_EQ(dir.read("out.wav"), "");
}

TEST(Riff, RefusedCallsAndMissingFolder) {
    testsupport::TempDir dir;
    std::string error;
    std::string path = dir.file("no-such-folder/out.wav");
    EXPECT_EQ(riffCreate(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;

    RiffChunk chunk;
    // A null file, which is what a failed riffCreate returns, is refused by the calls that write.
    // Closing it counts as success, so a caller can close without asking first.
    EXPECT_FALSE(riffBeginChunk(nullptr, fourCC('d', 'a', 't', 'a'), &chunk));
    EXPECT_EQ(riffWrite(nullptr, "x", 1), 0u);
    EXPECT_FALSE(riffAscend(nullptr, &chunk));
    EXPECT_TRUE(riffClose(nullptr));

    RiffFile f = riffCreate(dir.file("out.wav"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(riffAscend(f, &chunk)) << "a chunk that was never begun";
    EXPECT_EQ(riffWrite(f, nullptr, 4), 0u);
    EXPECT_TRUE(riffClose(f));
}

// Bytes that the file system refuses (here: past a file-size limit) must make
// the close fail, although they sat in the buffer when they were written.
TEST(Riff, RefusedBytesAreReportedNotLost) {
    testsupport::TempDir dir;
    std::string path = dir.file("out.wav");
    // The ignored signal and the limit would stay with the process and spoil later tests, so both
    // are set in a child. The result is 0 when the function returns true.
    int code = testsupport::inChild([&] {
        // By default SIGXFSZ ends the process when a write goes past the limit. Ignored, it lets
        // the write fail with an error that the riff calls can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        RiffFile f = riffCreate(path);
        if (!f) return false;
        // The form needs 46 + 100 = 146 bytes and 64 are allowed. The result is left unread on
        // purpose, since what counts here is that riffClose reports the failure.
        writeForm(f, std::string(100, 's'));
        return !riffClose(f);
    });
    EXPECT_EQ(code, 0);
}

// The sizes say what the file holds: while chunks are open (riffUpdate), once
// the size limit refused a write, and after the file system refused one.
TEST(Riff, SizesSayWhatTheFileHolds) {
    testsupport::TempDir dir;
    RiffFile f = riffCreate(dir.file("out.wav"));
    ASSERT_NE(f, nullptr);
    RiffChunk form, body;
    ASSERT_TRUE(riffBeginForm(f, fourCC('W', 'A', 'V', 'E'), &form));
    ASSERT_TRUE(riffBeginChunk(f, fourCC('d', 'a', 't', 'a'), &body));
    ASSERT_EQ(riffWrite(f, "abc", 3), 3u);
    // Both chunks stay open, and the file is read through its path right after this, so riffUpdate
    // has to bring the data and the sizes to the file, not just to the buffer.
    ASSERT_TRUE(riffUpdate(f, &body) && riffUpdate(f, &form));
    std::string bytes = dir.read("out.wav");
    EXPECT_EQ(wordAt(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(wordAt(bytes, 16), 3u);

    // 23 bytes are in use (12 + 8 + 3). Eight more would make 31, one past the limit, and none of
    // them is taken. The single "d" after that would fit, but a full file stays full.
    riffSetSizeLimit(30);
    EXPECT_EQ(riffWrite(f, "defghijk", 8), 0u) << "past the limit: refused whole";
    EXPECT_TRUE(riffFull(f));
    EXPECT_EQ(riffWrite(f, "d", 1), 0u) << "and nothing after it";
    // The limit is set without naming a file, so it has to be put back to 0 before the next file
    // is written.
    riffSetSizeLimit(0);
    EXPECT_TRUE(riffAscend(f, &body) && riffAscend(f, &form)) << "the file is whole as it stopped";
    EXPECT_TRUE(riffClose(f));
    bytes = dir.read("out.wav");
    EXPECT_EQ(bytes.size(), 24u) << "three bytes and their pad";
    // 12 + 8 + 3 and one pad byte make 24, of which the form counts 24 - 8 = 16. The refused bytes
    // appear in neither size.
    EXPECT_EQ(wordAt(bytes, 4), 16u);
    EXPECT_EQ(wordAt(bytes, 16), 3u);

    std::string path = dir.file("cut.wav");
    int code = testsupport::inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        RiffFile cut = riffCreate(path);
        RiffChunk cutForm, cutBody;
        if (!cut || !riffBeginForm(cut, fourCC('W', 'A', 'V', 'E'), &cutForm) ||
            !riffBeginChunk(cut, fourCC('d', 'a', 't', 'a'), &cutBody))
            return false;
        const std::string data(100, 's');
        // The two headers take 12 + 8 = 20 of the 64 bytes, which leaves 44 for the data. The
        // short count tells the caller how much of the 100 got through.
        const bool refused = riffWrite(cut, data.data(), data.size()) == 64 - 20;
        // Ascending reports failure but still patches the sizes, which the parent checks below: 64
        // - 8 = 56 for the form and 44 for the data.
        const bool failed = !riffAscend(cut, &cutBody) && !riffAscend(cut, &cutForm);
        return refused && failed && !riffClose(cut);
    });
    ASSERT_EQ(code, 0);
    bytes = dir.read("cut.wav");
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(wordAt(bytes, 4), 56u) << "the form says what reached the file";
    EXPECT_EQ(wordAt(bytes, 16), 44u);
}
}  // namespace riff_test
