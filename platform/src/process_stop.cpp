// The stop request of a process and its forced exit. The table of files is
// a fixed array of slots, each claimed and given back by one atomic state,
// so that exitNow may run in a signal handler or beside a thread that is
// adding or forgetting a file.
#include "plat/process_stop.h"
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include "exit_internal.h"

namespace plat {

namespace {

constexpr int kEntries = 32;
constexpr size_t kPathSize = 1024;

// kFilling: being written by the thread that claimed it; kTaken: exitNow's.
enum State : int { kFree, kFilling, kHeld, kTaken };

struct Entry {
    std::atomic<int> state{kFree};
    bool rename = false;
    char from[kPathSize] = {};
    char to[kPathSize] = {};
};

std::atomic<bool> stopping{false};
Entry entries[kEntries];

int hold(const char* from, const char* to) {
    if (!from || std::strlen(from) >= kPathSize || (to && std::strlen(to) >= kPathSize)) return -1;
    for (int i = 0; i < kEntries; ++i) {
        Entry& e = entries[i];
        int expected = kFree;
        if (!e.state.compare_exchange_strong(expected, kFilling)) continue;
        e.rename = to != nullptr;
        std::strcpy(e.from, from);
        std::strcpy(e.to, to ? to : "");
        e.state.store(kHeld);
        return i;
    }
    return -1;
}

}  // namespace

void requestStop() { stopping.store(true); }

bool stopRequested() { return stopping.load(); }

int removeAtExit(const char* path) { return hold(path, nullptr); }

int renameAtExit(const char* from, const char* to) { return to ? hold(from, to) : -1; }

void forgetAtExit(int ticket) {
    if (ticket < 0 || ticket >= kEntries) return;
    int expected = kHeld;
    entries[ticket].state.compare_exchange_strong(expected, kFree);
}

void exitNow(int status) {
    stopping.store(true);
    finishRiffFilesForExit();
    for (Entry& e : entries) {
        int expected = kHeld;
        if (!e.state.compare_exchange_strong(expected, kTaken)) continue;
        if (e.rename) ::rename(e.from, e.to);
        else ::unlink(e.from);
    }
    _exit(status);
}

}  // namespace plat
