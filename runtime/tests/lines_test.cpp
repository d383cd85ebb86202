// Line reading, trace streams and the stdio wrappers that need a file.
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/portable.h"
#include "snv/url.h"
#include "testsupport/tempdir.h"

namespace {

using testsupport::TempDir;

// Copies each line, because the next read reuses the buffer. The loop ends at the first null,
// whatever its cause; a test that needs the cause looks at errno itself.
std::vector<std::string> readAll(FILE* f, int32_t* counter) {
    std::vector<std::string> lines;
    char buffer[128];
    while (const char* line = SNVReadLine(counter, buffer, sizeof buffer, f, 0)) lines.push_back(line);
    return lines;
}

TEST(ReadLine, SkipsCommentsAndBlankLinesButCountsThem) {
    TempDir dir;
    // Seven lines, of which three are returned. A semicolon is a comment mark only in the first
    // column, so " ;kept" stays, and a line of nothing but white space and control characters such
    // as \b counts as blank. The last line needs no line end.
    std::string path = dir.write("f.txt", "; comment\n   \n\n ;kept\n\t\v\f\b\r\nline\nlast");
    FILE* f = SNVFileOpen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    int32_t counter = 0;
    EXPECT_EQ(readAll(f, &counter), (std::vector<std::string>{" ;kept\n", "line\n", "last"}));
    EXPECT_EQ(counter, 7);
    SNVFileClose(f);
}

TEST(ReadLine, BufferTooSmallForACharacterEndsInsteadOfLooping) {
    TempDir dir;
    FILE* f = SNVFileOpen(dir.write("t.txt", "line\n").c_str(), "r");
    ASSERT_NE(f, nullptr);
    // One byte holds only the terminator, so a read can take nothing from the file. A reader that
    // skips empty lines and tries again would never come to an end.
    char buffer[1];
    EXPECT_EQ(SNVReadLine(nullptr, buffer, 1, f, 0), nullptr);
    SNVFileClose(f);
}

// A file of more lines than the bound is read up to it, and the reader is
// told why it stopped; a file of exactly the bound ends as any file does.
TEST(ReadLine, StopsAtTheLineBoundAndSaysSo) {
    TempDir dir;
    struct Case {
        int32_t lines;
        int error;
    } cases[] = {{SNV_TEXT_FILE_MAX_LINES, 0}, {SNV_TEXT_FILE_MAX_LINES + 1, EFBIG}};
    // Every line is blank, so a single call has to run through the whole file. Both files leave
    // the counter at the bound; only errno tells the normal end from the early stop.
    for (const Case& c : cases) {
        std::string text;
        for (int32_t i = 0; i < c.lines; ++i) text += "\n";
        FILE* f = SNVFileOpen(dir.write("blank.txt", text).c_str(), "r");
        ASSERT_NE(f, nullptr);
        char buffer[16];
        int32_t counter = 0;
        // Successful calls do not reset errno, so a value from an earlier pass or call would spoil
        // the comparison.
        errno = 0;
        EXPECT_EQ(SNVReadLine(&counter, buffer, sizeof buffer, f, 0), nullptr);
        EXPECT_EQ(errno, c.error) << c.lines << " lines";
        EXPECT_EQ(counter, SNV_TEXT_FILE_MAX_LINES);
        SNVFileClose(f);
    }
}

TEST(ReadLine, RefusesScrambledLines) {
    TempDir dir;
    std::string path = dir.write("s.txt", "\xC1\xF3scrambled\nplain\n");
    FILE* f = SNVFileOpen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[64];
    int32_t counter = 0;
    errno = 0;
    // The last argument is 1 here and 0 in the other tests: it makes the reader look for scrambled
    // text. The refusal comes before anything is counted or consumed, so the caller can still read
    // the file another way.
    EXPECT_EQ(SNVReadLine(&counter, buffer, sizeof buffer, f, 1), nullptr);
    EXPECT_EQ(errno, ENOTSUP);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(SNVFileTell(f), 0);  // nothing consumed
    SNVFileClose(f);
}

TEST(FileCountLines, CountsLinesNotStartingWithLineEndOrSemicolon) {
    TempDir dir;
    // Counts "a", "b" and the unterminated "d". A missing file and a null name also give 0, so the
    // result does not tell them from a file without lines.
    EXPECT_EQ(SNVFileCountLines(dir.write("c.txt", "a\n\nb\n;c\r\n\r\nd").c_str()), 3);
    EXPECT_EQ(SNVFileCountLines(dir.file("missing.txt").c_str()), 0);
    EXPECT_EQ(SNVFileCountLines(nullptr), 0);
}

// One function does three jobs, chosen by its arguments: a name with no stream opens, a text with
// a stream writes, and null with a stream closes. The file is read back only after closing, when
// buffered text has reached it.
TEST(TraceStreams, OpenWriteAndClose) {
    TempDir dir;
    std::string path = dir.file("tap.txt");
    auto* f = static_cast<FILE*>(SNVTraceTextStream(path.c_str(), nullptr));
    ASSERT_NE(f, nullptr);
    EXPECT_GE(reinterpret_cast<intptr_t>(SNVTraceTextStream("word line\n", f)), 0);
    EXPECT_EQ(SNVTraceTextStream(nullptr, f), nullptr);
    EXPECT_EQ(dir.read("tap.txt"), "word line\n");

    auto* b = static_cast<FILE*>(SNVTraceBinaryStream(dir.file("tap.raw").c_str(), nullptr));
    ASSERT_NE(b, nullptr);
    // With an open stream the binary variant writes nothing from its text argument, which is why
    // the file is still empty after closing.
    EXPECT_EQ(SNVTraceBinaryStream("ignored", b), nullptr);
    SNVTraceBinaryStream(nullptr, b);
    EXPECT_EQ(dir.read("tap.raw"), "");

    // The standard output is handed out by name and never closed.
    EXPECT_EQ(SNVTraceTextStream("StdOut", nullptr), stdout);
    SNVTraceTextStream(nullptr, stdout);
    // Flushing would fail on a closed stream, so success shows that the closing call left the
    // standard output open.
    EXPECT_NE(std::fflush(stdout), EOF);
}

TEST(Stdio, SizeRewindsAndNullStreamsFail) {
    TempDir dir;
    FILE* f = SNVFileOpen(dir.write("b.bin", "0123456789").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Moves off the start first, so that the 0 below shows a rewind and not an untouched position.
    // The earlier offset 4 is not restored.
    SNVFileSeek(f, 4, SEEK_SET);
    EXPECT_EQ(SNVFileSize(f), 10);
    EXPECT_EQ(SNVFileTell(f), 0);
    SNVFileClose(f);

    char buffer[8];
    EXPECT_EQ(SNVFileClose(nullptr), -1);
    EXPECT_EQ(SNVFileOpen(nullptr, "r"), nullptr);
    EXPECT_EQ(SNVFileGets(buffer, sizeof buffer, nullptr), nullptr);
    EXPECT_EQ(SNVFileRead(buffer, 1, 1, nullptr), 0u);
    EXPECT_EQ(SNVFileGetc(nullptr), EOF);
    EXPECT_EQ(SNVFileSize(nullptr), -1);
}

TEST(WideLines, ByteOrderMarkAndLines) {
    TempDir dir;
    const char16_t units[] = {0xFEFF, u'h', 0x00E9, u'\n', u'x'};
    std::string bytes(reinterpret_cast<const char*>(units), sizeof units);
    FILE* f = SNVFileOpen(dir.write("w.txt", bytes).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The check also steps over the mark: the first line read afterwards begins with "h".
    EXPECT_EQ(SNVHasBom(f), 1);
    SNVWChar line[8];
    ASSERT_NE(SNVFileGetws(line, 8, f), nullptr);
    EXPECT_EQ(SNVWcsCmp(line, u"h\xE9\n"), 0);
    ASSERT_NE(SNVFileGetws(line, 8, f), nullptr);
    EXPECT_EQ(SNVWcsCmp(line, u"x"), 0);
    EXPECT_EQ(SNVFileGetws(line, 8, f), nullptr);
    SNVFileRewind(f);
    // Offset 2 is just behind the two-byte mark, so the check now meets ordinary text.
    SNVFileSeek(f, 2, SEEK_SET);
    EXPECT_EQ(SNVHasBom(f), 0);  // "h" and the first half of é
    SNVFileClose(f);
}

}  // namespace
