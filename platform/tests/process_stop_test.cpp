// A process being stopped: waits for a FIFO's reader or a full pipe give up
// once a stop is requested, and a forced exit leaves the RIFF files being
// written whole, removes the temporary copies and moves the outputs onto
// their targets. A stop cannot be taken back and an exit ends the process,
// so each case runs in a child of its own.
#include "plat/process_stop.h"
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include "plat/files.h"
#include "plat/riff.h"
#include "testsupport/process.h"
#include "testsupport/tempdir.h"

using namespace plat;

namespace {

uint32_t wordAt(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

// Asks for the stop from another thread a moment after the call began, as a
// signal's thread would.
void stopSoon() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        requestStop();
    }).detach();
}

// What the child of exitNow reports through its exit status.
constexpr int kExitStatus = 143;

int exitStatusOf(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(ProcessStop, AFifoWithoutReaderIsWaitedForUntilAStop) {
    testsupport::TempDir dir;
    const std::string fifo = dir.fifo("speech.fifo");
    EXPECT_EQ(testsupport::inChild([&] {
                  stopSoon();
                  return openOutput(fifo.c_str(), true) < 0 && errno == EINTR;
              }),
              0);
    // A reader that comes lets the open go on.
    EXPECT_EQ(testsupport::inChild([&] {
                  std::thread reader([&] {
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                      const int fd = open(fifo.c_str(), O_RDONLY);
                      char byte = 0;
                      while (fd >= 0 && read(fd, &byte, 1) > 0) {}
                      if (fd >= 0) close(fd);
                  });
                  const int fd = openOutput(fifo.c_str(), true);
                  const bool wrote = fd >= 0 && writeOutput(fd, "abc", 3) == 3;
                  if (fd >= 0) close(fd);
                  reader.join();
                  return wrote;
              }),
              0);
}

TEST(ProcessStop, AFullPipeIsWrittenIntoUntilAStop) {
    EXPECT_EQ(testsupport::inChild([] {
                  int ends[2];
                  if (pipe(ends) != 0) return false;
                  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
                  stopSoon();
                  const std::string block(1 << 20, 'x');  // more than a pipe holds
                  const size_t written = writeOutput(ends[1], block.data(), block.size());
                  return written < block.size() && errno == EINTR;
              }),
              0);
}

TEST(ProcessStop, OutputsAreRegularFilesEmptiedOrDevices) {
    testsupport::TempDir dir;
    const std::string file = dir.write("old.raw", "old contents");
    int fd = openOutput(file.c_str(), true);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(writeOutput(fd, "new", 3), 3u);
    close(fd);
    EXPECT_EQ(dir.read("old.raw"), "new");
    fd = openOutput("/dev/null", true);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    EXPECT_EQ(openOutput(dir.path().c_str(), true), -1);
    EXPECT_EQ(errno, EISDIR);
}

// The header says what the file holds, whatever the writer was doing.
TEST(ProcessStop, AForcedExitLeavesFilesWhole) {
    testsupport::TempDir dir;
    const std::string wav = dir.file("speech.wav"), copy = dir.write("copy.txt", "a copy");
    const std::string kept = dir.write("kept.txt", "kept"), part = dir.write(".out.part", "out");
    EXPECT_EQ(exitStatusOf([&] {
                  RiffFile f = riffCreate(wav);
                  RiffChunk form, data;
                  riffBeginForm(f, fourCC('W', 'A', 'V', 'E'), &form);
                  riffBeginChunk(f, fourCC('d', 'a', 't', 'a'), &data);
                  riffWrite(f, "0123456789", 10);
                  removeAtExit(copy.c_str());
                  forgetAtExit(removeAtExit(kept.c_str()));
                  renameAtExit(part.c_str(), dir.file("out.raw").c_str());
                  exitNow(kExitStatus);
              }),
              kExitStatus);
    const std::string bytes = dir.read("speech.wav");
    ASSERT_EQ(bytes.size(), 12u + 8 + 10);
    EXPECT_EQ(wordAt(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(wordAt(bytes, 16), 10u);
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_TRUE(std::filesystem::exists(kept)) << "a forgotten file stays";
    EXPECT_FALSE(std::filesystem::exists(part));
    EXPECT_EQ(dir.read("out.raw"), "out");
}

// An unnamed output gets its name only at the exit, replacing the target.
TEST(ProcessStop, AForcedExitNamesAnUnnamedOutput) {
    testsupport::TempDir dir;
    const std::string target = dir.write("out.raw", "old"), via = dir.file(".out.via");
    const int fd = open(dir.path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0) GTEST_SKIP() << "the temporary folder's file system has no unnamed files";
    ASSERT_EQ(write(fd, "new", 3), 3);
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    EXPECT_EQ(exitStatusOf([&] {
                  linkAtExit(unnamed.c_str(), via.c_str(), target.c_str());
                  exitNow(kExitStatus);
              }),
              kExitStatus);
    close(fd);
    EXPECT_EQ(dir.read("out.raw"), "new");
    EXPECT_FALSE(std::filesystem::exists(via));
}

// A writer that goes on writing while the exit comes: the header counts
// every byte the file holds.
TEST(ProcessStop, AForcedExitBesideAWriterCountsWhatTheFileHolds) {
    testsupport::TempDir dir;
    const std::string wav = dir.file("busy.wav");
    EXPECT_EQ(exitStatusOf([&] {
                  RiffFile f = riffCreate(wav);
                  RiffChunk form, data;
                  riffBeginForm(f, fourCC('W', 'A', 'V', 'E'), &form);
                  riffBeginChunk(f, fourCC('d', 'a', 't', 'a'), &data);
                  // Detached, as a program's writers are when it is stopped.
                  std::thread([f] {
                      const std::string block(4000, 's');
                      while (riffWrite(f, block.data(), block.size()) == block.size()) {}
                  }).detach();
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
                  exitNow(kExitStatus);
              }),
              kExitStatus);
    const std::string bytes = dir.read("busy.wav");
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(wordAt(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(wordAt(bytes, 16), bytes.size() - 20);
}
