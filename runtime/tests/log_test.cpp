// The message log: body formatting, levels and masks, targets, callback and
// last error.
#include "snv/log.h"
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "plat/sink.h"
#include "testsupport/tempdir.h"

namespace {

using testsupport::TempDir;

// A null text the compiler cannot see through (it warns about a literal one).
const char* volatile kNullText = nullptr;

struct Captured {
    std::vector<std::pair<uint32_t, std::string>> events;
};

// The context hands its user pointer back with every event, which is how a plain function reaches
// the fixture's list. The message is copied, so tests can look at it after the report has
// returned.
void capture(uint32_t event, const char* message, void* user) {
    static_cast<Captured*>(user)->events.emplace_back(event, message);
}

// A context as its owner sets it up: process 1234, instance 1.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Zeroing leaves the lock null and the last error empty. The serialise bit is set below,
        // yet reports work without a lock; a test with several threads creates one.
        std::memset(&ctx, 0, sizeof ctx);
        ctx.levelMask = SNV_LOG_SERIALISE | SNV_LOG_ERROR | SNV_LOG_TRACE | SNV_LOG_EXTERNAL | SNV_LOG_RESERVED;
        ctx.processId = 1234;
        ctx.instance = 1;
        ctx.callback = capture;
        ctx.user = &captured;
        // The null device takes a line and reports its full length, so results can be checked
        // without a file.
        std::strcpy(ctx.target, "nul:");
        std::strcpy(ctx.traceTarget, "nul:");
        // Threads reporting at once reach the sink at once: it takes one
        // line at a time.
        oldDebug = plat::setDebugOutputSink([this](const std::string&, const std::string& text) {
            std::lock_guard<std::mutex> hold(debugLock);
            debug.push_back(text);
        });
        oldBox = plat::setMessageBoxSink(
            [this](const std::string& caption, const std::string& text) { boxes.push_back(caption + "|" + text); });
    }
    // Both sinks hold a pointer to this fixture. They are put back before it is destroyed, or a
    // later report would call into a dead object.
    void TearDown() override {
        plat::setDebugOutputSink(oldDebug);
        plat::setMessageBoxSink(oldBox);
    }
    std::string lastBody() const { return captured.events.empty() ? "<none>" : captured.events.back().second; }

    SNVLogContext ctx;
    Captured captured;
    std::mutex debugLock;
    std::vector<std::string> debug, boxes;
    plat::TextSink oldDebug, oldBox;
};

// %hhu given an int wider than a char, which C allows: the value is cut to an
// unsigned char. clang warns of the int, which is the point of the case.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat"
#endif
// 257 is 0x101, and its low eight bits leave 1, so the expected body is "-1 1".
void reportShortAndWide(SNVLogContext* c) { SNVReport(1, c, "%hd %hhu", static_cast<short>(-1), 257); }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// A body holds at most 511 characters. Text that is too long is cut to the room left: "xy" leaves
// 509, and the "z" after it is lost. A number is written whole or not at all, and it needs one
// character to spare: after 505 characters "123456" is dropped together with the tail, while after
// 504 it fits and gives 510.
TEST_F(LogTest, BodyFormatting) {
    const std::string longText(600, 'a');
    // Cases such as "%lld %d" and "%zu %s" put a second argument behind a wide one. It comes out
    // right only if the wide one was taken from the argument list at its full size.
    struct Case {
        const char* what;
        std::function<void(SNVLogContext*)> report;
        std::string body;
    } cases[] = {
        {"pads", [](SNVLogContext* c) { SNVReport(1, c, "[%-4s]\n", "ab"); }, "[ab  ]\n"},
        {"hex", [](SNVLogContext* c) { SNVReport(1, c, "%x %X %08x", 0xBEEFu, 0xBEEFu, 255u); }, "beef BEEF 000000ff"},
        {"ints", [](SNVLogContext* c) { SNVReport(1, c, "%d %i %u %o %c", -7, 42, 4000000000u, 8u, 'z'); },
         "-7 42 4000000000 10 z"},
        {"long", [](SNVLogContext* c) { SNVReport(1, c, "%ld|%lu", LONG_MIN, ULONG_MAX); },
         std::to_string(LONG_MIN) + "|" + std::to_string(ULONG_MAX)},
        {"long long", [](SNVLogContext* c) { SNVReport(1, c, "%lld %d", LLONG_MAX, 5); },
         std::to_string(LLONG_MAX) + " 5"},
        {"size", [](SNVLogContext* c) { SNVReport(1, c, "%zu %s", SIZE_MAX, "after"); },
         std::to_string(SIZE_MAX) + " after"},
        {"short", reportShortAndWide, "-1 1"},
        {"percent", [](SNVLogContext* c) { SNVReport(1, c, "100%% of %d", 3); }, "100% of 3"},
        {"null text", [](SNVLogContext* c) { SNVReport(1, c, "[%s]", kNullText); }, "[(null)]"},
        {"precision", [](SNVLogContext* c) { SNVReport(1, c, "[%5.2s]", "abc"); }, "[   ab]"},
        {"star width", [](SNVLogContext* c) { SNVReport(1, c, "[%*d|%-*d]", 4, 7, 3, 8); }, "[   7|8  ]"},
        {"latin-1", [](SNVLogContext* c) { SNVReport(1, c, "d\xF3lar %s", "\x80"); }, "d\xF3lar \x80"},
        {"cut text", [&](SNVLogContext* c) { SNVReport(1, c, "%s", longText.c_str()); }, std::string(511, 'a')},
        {"cut after text", [&](SNVLogContext* c) { SNVReport(1, c, "xy%sz", longText.c_str()); },
         "xy" + std::string(509, 'a')},
        {"wide field cut", [](SNVLogContext* c) { SNVReport(1, c, "ab%-600s|", "c"); }, "abc" + std::string(508, ' ')},
        {"number dropped",
         [](SNVLogContext* c) { SNVReport(1, c, "%s%d tail", std::string(505, 'b').c_str(), 123456); },
         std::string(505, 'b')},
        {"number fits", [](SNVLogContext* c) { SNVReport(1, c, "%s%d", std::string(504, 'b').c_str(), 123456); },
         std::string(504, 'b') + "123456"},
        {"plain text cut", [](SNVLogContext* c) { SNVReport(1, c, "%s", (std::string(510, 'p') + "qr").c_str()); },
         std::string(510, 'p') + "q"},
    };
    for (const auto& c : cases) {
        c.report(&ctx);
        EXPECT_EQ(lastBody(), c.body) << c.what;
    }
}

TEST_F(LogTest, ReturnsBodyLengthOfWhatWasWritten) {
    // The result is the length after cutting, 511 and not the 600 asked for. A line end counts, so
    // "four\n" gives 5.
    EXPECT_EQ(SNVReport(1, &ctx, "%s", std::string(600, 'a').c_str()), 511);
    EXPECT_EQ(SNVReport(4, &ctx, "four\n"), 5);
}

TEST_F(LogTest, LevelsMasksCallbackAndLastError) {
    // Only serialising and errors are switched on, so the trace report below must stop before
    // formatting has any visible effect: no callback, no debug output, result 0.
    ctx.levelMask = 0x80000001;
    EXPECT_EQ(SNVReport(2, &ctx, "* SYSTEM: trace\n"), 0);
    EXPECT_TRUE(captured.events.empty());
    EXPECT_TRUE(debug.empty());

    // 13 is the length of "Op: failed 3\n" alone. The prefix that the debug output shows is not
    // part of the result, the callback's message or the last error.
    EXPECT_EQ(SNVReport(1, &ctx, "Op: failed %d\n", 3), 13);
    ASSERT_EQ(captured.events.size(), 1u);
    EXPECT_EQ(captured.events[0], std::make_pair(SNV_LOG_EVENT_ERROR, std::string("Op: failed 3\n")));
    EXPECT_STREQ(ctx.lastError, "Op: failed 3\n");
    ASSERT_EQ(debug.size(), 1u);
    // The process number is padded to five digits and the instance to three, so 1234 and 1 become
    // 01234 and 001.
    EXPECT_EQ(debug[0], "(pid:01234) #001 - Op: failed 3\n");

    EXPECT_EQ(SNVReport(4, &ctx, "external\n"), 0);  // not in the mask
    ctx.levelMask = SNV_LOG_TRACE | SNV_LOG_RESERVED;
    EXPECT_EQ(SNVReport(2, &ctx, "t\n"), 2);
    EXPECT_EQ(captured.events.back().first, SNV_LOG_EVENT_TRACE);
    EXPECT_EQ(SNVReport(1, &ctx, "not kept\n"), 0);  // error bit clear: no last error either
    EXPECT_STREQ(ctx.lastError, "Op: failed 3\n");
    // A level 8 report reaches the callback as an error event, although the error bit is clear in
    // the mask.
    EXPECT_EQ(SNVReport(8, &ctx, "reserved\n"), 9);
    EXPECT_EQ(captured.events.back().first, SNV_LOG_EVENT_ERROR);
    EXPECT_EQ(debug.back(), "reserved\n");  // level 8: no prefix
    EXPECT_EQ(SNVReport(16, &ctx, "odd level\n"), 0);
}

TEST_F(LogTest, NullContextAndEmptyTargetWriteNothing) {
    EXPECT_EQ(SNVReport(1, nullptr, "x%d\n", 1), 0);
    ctx.target[0] = 0;
    // The result tells what the target took, so it is 0 here even though the body was formatted
    // and passed to the callback.
    EXPECT_EQ(SNVReport(1, &ctx, "nowhere\n"), 0);
    EXPECT_EQ(lastBody(), "nowhere\n");  // the callback still hears it
}

TEST_F(LogTest, FileTargetLineHasStampAndPrefix) {
    TempDir dir;
    std::strcpy(ctx.target, dir.file("engine.log").c_str());
    // Both lines get a time stamp in a file, but only the level 1 line carries the process and
    // instance prefix.
    SNVReport(1, &ctx, "first\n");
    SNVReport(8, &ctx, "second\n");
    std::regex line(R"(\d\d/\d\d/\d{4} - \d\d:\d\d:\d\d - \(pid:01234\) #001 - first\n)"
                    R"(\d\d/\d\d/\d{4} - \d\d:\d\d:\d\d - second\n)");
    EXPECT_TRUE(std::regex_match(dir.read("engine.log"), line)) << dir.read("engine.log");

    // The folder does not exist, so the file cannot be opened. The report answers 0 and the caller
    // gets no other sign of it.
    std::strcpy(ctx.target, dir.file("no-such-dir/engine.log").c_str());
    EXPECT_EQ(SNVReport(1, &ctx, "lost\n"), 0);
}

// Runs a body with the working directory in a temporary folder.
class InDirectory {
public:
    // The old folder is remembered in the initialiser, before the body changes it. The working
    // directory belongs to the whole process, so nothing else may depend on it while such an
    // object lives.
    explicit InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

TEST_F(LogTest, NullDeviceCreatesNoFileAndUpperCaseStderrIsAFile) {
    TempDir dir;
    // Declared after the temporary folder and so destroyed before it: the process has left the
    // folder by the time its owner goes away.
    InDirectory here(dir.path());
    for (const char* target : {"nul:", "NUL:", "Nul:"}) {
        std::strcpy(ctx.target, target);
        EXPECT_EQ(SNVReport(1, &ctx, "gone\n"), 5) << target;
    }
    // The report compares console names by exact case, unlike the null device above, so this one
    // is a relative file name and lands in the working directory.
    std::strcpy(ctx.target, "STDERR");
    SNVReport(1, &ctx, "to a file\n");
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) made.push_back(e.path().filename());
    // Exactly one entry also proves that none of the three spellings of the null device created a
    // file.
    EXPECT_EQ(made, std::vector<std::string>{"STDERR"});
}

TEST_F(LogTest, MessageBoxTargetShowsBodyWithoutPrefix) {
    std::strcpy(ctx.target, "messagebox");
    EXPECT_EQ(SNVReport(1, &ctx, "Boom: %d\n", 7), 8);
    // The caption is a literal joined to the text at compile time. Comparing the whole list also
    // shows that a single box came up.
    EXPECT_EQ(boxes, std::vector<std::string>{SNV_LOG_BOX_CAPTION "|Boom: 7\n"});
}

// Level 1 goes to the target and level 2 to the trace target. Console lines carry the prefix but,
// unlike lines in a file, no time stamp.
TEST_F(LogTest, ConsoleTargetsGoToTheirStreams) {
    std::strcpy(ctx.target, "stderr");
    testing::internal::CaptureStderr();
    SNVReport(1, &ctx, "on stderr\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "(pid:01234) #001 - on stderr\n");
    std::strcpy(ctx.traceTarget, "stdout");
    testing::internal::CaptureStdout();
    SNVReport(2, &ctx, "* API CALL: ttsRead\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(pid:01234) #001 - * API CALL: ttsRead\n");
}

TEST_F(LogTest, SerialisedLinesFromThreadsStayWhole) {
    TempDir dir;
    std::strcpy(ctx.target, dir.file("shared.log").c_str());
    ctx.lock = SNVCreateCriticalSection();
    // The capturing callback appends to a list that has no lock, so four threads reporting at once
    // would corrupt it.
    ctx.callback = nullptr;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i)
                SNVReport(1, &ctx, "thread %d line %d %s\n", t, i, std::string(100, 'x').c_str());
        });
    // Every thread must be done before the lock they share is deleted.
    for (auto& th : threads) th.join();
    SNVDeleteCriticalSection(ctx.lock);

    // The pattern has to match a whole line, so a line with a piece of another inside it fails.
    // The count then catches lost lines: 4 threads with 50 reports each make 200.
    std::regex line(R"(\d\d/\d\d/\d{4} - \d\d:\d\d:\d\d - \(pid:01234\) #001 - thread \d line \d+ x{100})");
    std::string text = dir.read("shared.log");
    size_t lines = 0, start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1, ++lines)
        EXPECT_TRUE(std::regex_match(text.substr(start, end - start), line)) << text.substr(start, end - start);
    EXPECT_EQ(lines, 200u);
}

// Two instances of a session share its log lock. One of them reporting into
// a debug sink or a file that is slow holds back no other: the lock is not
// held while a line goes out.
TEST(LogThreadsTest, ASlowSinkHoldsBackNoOtherReport) {
    SNVCriticalSection* sessionLock = SNVCreateCriticalSection();
    SNVLogContext first{}, second{};
    for (SNVLogContext* ctx : {&first, &second}) {
        ctx->levelMask = SNV_LOG_SERIALISE | SNV_LOG_ERROR;
        ctx->lock = sessionLock;
        std::strcpy(ctx->target, "nul:");
        std::strcpy(ctx->traceTarget, "nul:");
    }
    std::mutex m;
    std::condition_variable changed;
    bool slowInSink = false, secondDone = false, firstWaited = false;
    const plat::TextSink old = plat::setDebugOutputSink([&](const std::string&, const std::string& text) {
        // Other lines leave before touching the mutex, so the quick report is never delayed by the
        // sink itself.
        if (text.find("slow") == std::string::npos) return;
        std::unique_lock<std::mutex> hold(m);
        slowInSink = true;
        changed.notify_all();
        // Waiting releases the mutex, which lets the quick thread set its flag. If the session
        // lock were held during output, the quick report could not finish; the wait would then end
        // after ten seconds with false, and the test would fail instead of hanging.
        firstWaited = changed.wait_for(hold, std::chrono::seconds(10), [&] { return secondDone; });
    });
    std::thread slow([&] { SNVReport(SNV_LOG_ERROR, &first, "slow line\n"); });
    std::thread quick([&] {
        {
            std::unique_lock<std::mutex> hold(m);
            // Starts the quick report only once the slow one is known to be inside the sink, so
            // the two overlap on every run. The inner block gives the mutex back before reporting.
            changed.wait(hold, [&] { return slowInSink; });
        }
        SNVReport(SNV_LOG_ERROR, &second, "quick line\n");
        std::lock_guard<std::mutex> hold(m);
        secondDone = true;
        changed.notify_all();
    });
    slow.join();
    quick.join();
    // The sink refers to local variables, so it is replaced before they go out of scope, and only
    // after both threads have ended.
    plat::setDebugOutputSink(old);
    SNVDeleteCriticalSection(sessionLock);
    EXPECT_TRUE(firstWaited) << "the quick line waited for the slow one to leave the sink";
}

class CheckTargetTest : public ::testing::Test {
protected:
    // The forced answer outlives a test, so -1 replaces the 0 or 1 that the test has set.
    void TearDown() override { plat::forceConsoleAvailable(-1); }
};

// The check ignores case in console names, so "STDERR" is replaced as well. With a console
// present, nothing changes.
TEST_F(CheckTargetTest, ConsoleTargetsBecomeMessageBoxWithoutConsole) {
    SNVLogContext ctx{};
    std::strcpy(ctx.target, "STDERR");
    std::strcpy(ctx.traceTarget, "stdout");
    ctx.levelMask = SNV_LOG_ERROR;
    plat::forceConsoleAvailable(1);
    SNVLogCheckTarget(&ctx);
    EXPECT_STREQ(ctx.target, "STDERR");

    plat::forceConsoleAvailable(0);
    SNVLogCheckTarget(&ctx);
    EXPECT_STREQ(ctx.target, "MessageBox");
    EXPECT_STREQ(ctx.traceTarget, "stdout");  // looked at only with the trace bit

    ctx.levelMask |= SNV_LOG_TRACE;
    SNVLogCheckTarget(&ctx);
    EXPECT_STREQ(ctx.traceTarget, "MessageBox");

    // A file name does not depend on a console and stays as it is, although none is available at
    // this point.
    std::strcpy(ctx.target, "engine.log");
    ctx.levelMask = SNV_LOG_ERROR;
    SNVLogCheckTarget(&ctx);
    EXPECT_STREQ(ctx.target, "engine.log");
    SNVLogCheckTarget(nullptr);
}

TEST_F(CheckTargetTest, InitSetsDefaultsAndKeepsUserAndTraceTarget) {
    SNVLogContext ctx;
    // Fills the context with a pattern, so that a field the initialiser forgets keeps a value that
    // fails the comparisons. The user pointer and trace target are set afterwards, because they
    // must come through unchanged.
    std::memset(&ctx, 0x5A, sizeof ctx);
    int user = 0;
    ctx.user = &user;
    std::strcpy(ctx.traceTarget, "trace.log");
    plat::forceConsoleAvailable(1);
    SNVLogInit(&ctx);
    EXPECT_EQ(ctx.levelMask, 0x80000001u);
    EXPECT_STREQ(ctx.target, "stderr");
    EXPECT_EQ(ctx.instance, 0);
    EXPECT_EQ(ctx.processId, static_cast<uint32_t>(getpid()));
    EXPECT_EQ(ctx.callback, nullptr);
    EXPECT_EQ(ctx.lock, nullptr);
    EXPECT_EQ(ctx.user, &user);
    EXPECT_STREQ(ctx.traceTarget, "trace.log");

    // Initialising also applies the console check: the default "stderr" turns into the message box
    // when there is no console.
    plat::forceConsoleAvailable(0);
    SNVLogInit(&ctx);
    EXPECT_STREQ(ctx.target, "MessageBox");
}

// The ranges tell the order only on days after the 12th: 25 December written month first, as
// 12/25, has no valid month and fails.
TEST(TimeStamp, DayFirstWithFourDigitYear) {
    char stamp[SNV_TIME_STAMP_SIZE];
    EXPECT_TRUE(std::regex_match(SNVTimeStamp(stamp),
                                 std::regex(R"((0[1-9]|[12]\d|3[01])/(0[1-9]|1[0-2])/\d{4} - \d\d:\d\d:\d\d)")))
        << stamp;
}

}  // namespace
