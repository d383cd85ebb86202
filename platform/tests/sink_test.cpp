// Message boxes, debugger output and the console test.
#include "plat/sink.h"
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include "plat/thread.h"

using namespace plat;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

// Checks that message box and debug texts reach either an installed sink or stderr, and how the
// console test answers. A test passes a Capture's sink to a setter, which hands back the sink it
// replaced; texts shown after that arrive in the Capture as caption and text pairs, added under
// its mutex. The sinks and the forced console answer outlive a test, so tests end by setting
// nullptr or -1. The sink points at its Capture, which must therefore not go out of scope while
// installed.
struct Capture {
    std::mutex m;
    std::vector<std::pair<std::string, std::string>> got;
    TextSink sink() {
        return [this](const std::string& caption, const std::string& text) {
            std::lock_guard<std::mutex> lk(m);
            got.emplace_back(caption, text);
        };
    }
};

// Unsets STTS_DEBUG_OUTPUT for one test and puts it back afterwards.
class NoDebugEnv {
public:
    NoDebugEnv() {
        const char* v = std::getenv("STTS_DEBUG_OUTPUT");
        // The value is copied because the pointer from getenv need not survive the unsetenv below.
        // A null old_ means the variable was not set, which differs from set but empty.
        if (v) old_ = std::make_unique<std::string>(v);
        unsetenv("STTS_DEBUG_OUTPUT");
    }
    ~NoDebugEnv() {
        if (old_) setenv("STTS_DEBUG_OUTPUT", old_->c_str(), 1);
        else unsetenv("STTS_DEBUG_OUTPUT");
    }

private:
    std::unique_ptr<std::string> old_;
};

}  // namespace

TEST(MessageBox, DefaultWritesCaptionAndTextToStderr) {
    setMessageBoxSink(nullptr);
    CaptureStderr();
    messageBox("SonaviraTTS Multimedia (STTS v.6.5 Build 20050421)", "Can't open initialization file x.ini");
    EXPECT_EQ(GetCapturedStderr(),
              "SonaviraTTS Multimedia (STTS v.6.5 Build 20050421): Can't open initialization file x.ini\n");
}

TEST(MessageBox, SinkCapturesAndCanBeRestored) {
    Capture cap;
    TextSink old = setMessageBoxSink(cap.sink());
    EXPECT_FALSE(old);  // the default was in place
    messageBox("Caption", "Text\n");
    ASSERT_EQ(cap.got.size(), 1u);
    EXPECT_EQ(cap.got[0].first, "Caption");
    // The newline arrives as given; only the stderr path puts one after the text, as "A: B\n"
    // below shows.
    EXPECT_EQ(cap.got[0].second, "Text\n");
    TextSink mine = setMessageBoxSink(nullptr);
    EXPECT_TRUE(mine);
    CaptureStderr();
    messageBox("A", "B");
    EXPECT_EQ(GetCapturedStderr(), "A: B\n");
    EXPECT_EQ(cap.got.size(), 1u);
}

TEST(MessageBox, SinkMayBeReplacedWhileOtherThreadsShowBoxes) {
    Capture a;
    Capture b;
    std::atomic<bool> stop{false};
    setMessageBoxSink(a.sink());
    Thread shower("shower", [&] {
        while (!stop) messageBox("c", "t");
    });
    for (int i = 0; i < 50; ++i) {
        // Even rounds install b and odd ones a, so the first pass already replaces a sink that may
        // be in use.
        setMessageBoxSink(i % 2 ? a.sink() : b.sink());
        sleepMs(1);
    }
    // The thread is joined before the Captures are read, since the sizes below are taken without
    // their mutex.
    stop = true;
    shower.join();
    setMessageBoxSink(nullptr);
    EXPECT_GT(a.got.size() + b.got.size(), 0u);
}

TEST(DebugOutput, SilentByDefault) {
    NoDebugEnv env;
    setDebugOutputSink(nullptr);
    CaptureStderr();
    debugOutput("(pid:01234) #001 - ");
    debugOutput("nothing\n");
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(DebugOutput, EnvironmentSendsItToStderrAsIs) {
    NoDebugEnv env;
    setDebugOutputSink(nullptr);
    setenv("STTS_DEBUG_OUTPUT", "1", 1);
    CaptureStderr();
    // A prefix and its body come in two calls and must join into one line, so nothing may be added
    // to either.
    debugOutput("(pid:01234) #001 - ");
    debugOutput("body\n");
    EXPECT_EQ(GetCapturedStderr(), "(pid:01234) #001 - body\n");
}

TEST(DebugOutput, SinkCapturesWithEmptyCaption) {
    NoDebugEnv env;
    Capture cap;
    setDebugOutputSink(cap.sink());
    debugOutput("line\n");
    TextSink back = setDebugOutputSink(nullptr);
    EXPECT_TRUE(back);
    ASSERT_EQ(cap.got.size(), 1u);
    EXPECT_EQ(cap.got[0].first, "");
    EXPECT_EQ(cap.got[0].second, "line\n");
    debugOutput("after\n");
    EXPECT_EQ(cap.got.size(), 1u);
}

TEST(Console, AvailableWhileStderrIsOpen) {
    forceConsoleAvailable(-1);
    EXPECT_TRUE(consoleAvailable());
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    close(STDERR_FILENO);
    // The answer is kept and checked only after stderr is back, so a failing check cannot leave
    // the descriptor closed for later tests.
    bool without = consoleAvailable();
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_FALSE(without);
    EXPECT_TRUE(consoleAvailable());
}

TEST(Console, ForcedAnswer) {
    forceConsoleAvailable(0);
    EXPECT_FALSE(consoleAvailable());
    forceConsoleAvailable(1);
    EXPECT_TRUE(consoleAvailable());
    // 0 and 1 fix the answer, while -1 goes back to looking at stderr, which is open here.
    forceConsoleAvailable(-1);
    EXPECT_TRUE(consoleAvailable());
}
