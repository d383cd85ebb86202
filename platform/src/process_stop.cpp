// The stop request of a process and its forced exit. The table of files is
// a fixed array of slots, each claimed and given back by one atomic state,
// so that exitNow may run in a signal handler or beside a thread that is
// adding or forgetting a file.
#include "plat/process_stop.h"
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "exit_internal.h"

namespace plat {

namespace {

constexpr int kEntries = 32;
constexpr size_t kPathSize = 1024;

// kFilling: being written by the thread that claimed it; kClaimed: being
// moved by the thread that held it; kTaken: exitNow's.
enum State : int { kFree, kFilling, kHeld, kClaimed, kTaken };

// How long exitNow waits for a claimed file to be moved by its holder.
constexpr int kClaimWaits = 2000;
constexpr long kClaimWaitNs = 1000000;

struct Entry {
    std::atomic<int> state{kFree};
    bool rename = false;
    char unnamed[kPathSize] = {};  // linked to from before the move; empty: from has its name
    char from[kPathSize] = {};
    char to[kPathSize] = {};
};

std::atomic<bool> stopping{false};
Entry entries[kEntries];

// Whether `from` is already a name of the unnamed file: the thread that was
// naming it got there before the exit, which then only has to move it.
bool alreadyLinked(const char* unnamed, const char* from) {
    struct stat file, name;
    return errno == EEXIST && ::stat(unnamed, &file) == 0 && ::lstat(from, &name) == 0 && file.st_dev == name.st_dev &&
           file.st_ino == name.st_ino;
}

bool fits(const char* path) { return !path || std::strlen(path) < kPathSize; }

int hold(const char* from, const char* to, const char* unnamed = nullptr) {
    if (!from || !fits(from) || !fits(to) || !fits(unnamed)) return -1;
    for (int i = 0; i < kEntries; ++i) {
        Entry& e = entries[i];
        int expected = kFree;
        if (!e.state.compare_exchange_strong(expected, kFilling)) continue;
        e.rename = to != nullptr;
        std::strcpy(e.from, from);
        std::strcpy(e.to, to ? to : "");
        std::strcpy(e.unnamed, unnamed ? unnamed : "");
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

int linkAtExit(const char* unnamed, const char* via, const char* to) {
    return unnamed && to ? hold(via, to, unnamed) : -1;
}

void forgetAtExit(int ticket) {
    if (ticket < 0 || ticket >= kEntries) return;
    int expected = kHeld;
    entries[ticket].state.compare_exchange_strong(expected, kFree);
}

bool claimAtExit(int ticket) {
    if (ticket < 0 || ticket >= kEntries) return true;
    int expected = kHeld;
    return entries[ticket].state.compare_exchange_strong(expected, kClaimed) || expected != kTaken;
}

void releaseAtExit(int ticket) {
    if (ticket < 0 || ticket >= kEntries) return;
    int expected = kClaimed;
    entries[ticket].state.compare_exchange_strong(expected, kFree);
}

void exitNow(int status) {
    stopping.store(true);
    finishRiffFilesForExit();
    for (Entry& e : entries) {
        // A file its holder is moving is left to it, for a moment.
        for (int wait = 0; wait < kClaimWaits && e.state.load() == kClaimed; ++wait) {
            const timespec pause{0, kClaimWaitNs};
            ::nanosleep(&pause, nullptr);
        }
        int expected = kHeld;
        if (!e.state.compare_exchange_strong(expected, kTaken)) continue;
        if (e.unnamed[0] && ::linkat(AT_FDCWD, e.unnamed, AT_FDCWD, e.from, AT_SYMLINK_FOLLOW) != 0 &&
            !alreadyLinked(e.unnamed, e.from))
            continue;
        if (e.rename) ::rename(e.from, e.to);
        else ::unlink(e.from);
    }
    _exit(status);
}

}  // namespace plat
