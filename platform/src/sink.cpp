// Message boxes, debugger output and the console test. Nothing here ever
// waits for a person: a message box is text handed to a sink.
#include "plat/sink.h"
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace plat {

namespace {

struct Sinks {
    std::mutex m;
    TextSink box;    // empty: the default (stderr)
    TextSink debug;  // empty: the default (stderr when STTS_DEBUG_OUTPUT is set)
};

// Never destroyed: threads may still report while the process exits.
Sinks& sinks() {
    static Sinks* s = new Sinks;
    return *s;
}

std::atomic<int> forcedConsole{-1};

// One write per message, so that lines of several threads do not mix.
void writeStderr(const std::string& line) {
    std::string out = line;
    if (out.empty() || out.back() != '\n') out += '\n';
    fwrite(out.data(), 1, out.size(), stderr);
    fflush(stderr);
}

TextSink swapSink(TextSink Sinks::*which, TextSink sink) {
    Sinks& s = sinks();
    std::lock_guard<std::mutex> lk(s.m);
    TextSink old = std::move(s.*which);
    s.*which = std::move(sink);
    return old;
}

TextSink current(TextSink Sinks::*which) {
    Sinks& s = sinks();
    std::lock_guard<std::mutex> lk(s.m);
    return s.*which;
}

}  // namespace

void messageBox(const std::string& caption, const std::string& text) {
    // The sink runs outside the lock, so it may show a box itself.
    TextSink sink = current(&Sinks::box);
    if (sink) sink(caption, text);
    else writeStderr(caption + ": " + text);
}

TextSink setMessageBoxSink(TextSink sink) { return swapSink(&Sinks::box, std::move(sink)); }

void debugOutput(const std::string& text) {
    TextSink sink = current(&Sinks::debug);
    if (sink) {
        sink(std::string(), text);
    } else if (std::getenv("STTS_DEBUG_OUTPUT") != nullptr) {
        fwrite(text.data(), 1, text.size(), stderr);
        fflush(stderr);
    }
}

TextSink setDebugOutputSink(TextSink sink) { return swapSink(&Sinks::debug, std::move(sink)); }

bool consoleAvailable() {
    int forced = forcedConsole.load();
    if (forced >= 0) return forced != 0;
    int flags = fcntl(STDERR_FILENO, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

void forceConsoleAvailable(int answer) { forcedConsole.store(answer < 0 ? -1 : (answer ? 1 : 0)); }

}  // namespace plat
