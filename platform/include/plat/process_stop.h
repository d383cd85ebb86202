// What a program that is being stopped (a user's Ctrl-C, the SIGTERM of a
// service manager) asks of the libraries it runs.
//
// requestStop(): waits that could last for ever give up. Opening a FIFO
// that no one reads, writing into a pipe that no one empties and copying an
// address that answers slowly look at stopRequested() at least every
// kStopPollMs milliseconds and then fail as a failed open, write or copy
// does. The request cannot be taken back: the process is ending.
//
// exitNow(status): ends the process at once, leaving the files it writes
// whole. Every RIFF file being written (plat/riff.h) gets the sizes of what
// it holds written into its headers, every registered temporary copy is
// removed and every registered output is moved onto its target (an unnamed
// one first given the name it is moved from). Only
// async-signal-safe calls are made, so a signal handler may call it, and no
// lock is taken, so a thread stuck in a write cannot hold it up.
#pragma once
#include "plat/export.h"

namespace plat {

constexpr int kStopPollMs = 100;

PLAT_API void requestStop();
PLAT_API bool stopRequested();

// Files that exitNow takes care of: a temporary copy to remove, or an output
// to move onto its target. The answer is a ticket for forgetAtExit, or -1
// when the name is too long or too many files are held (exitNow then leaves
// that file as it is). Forget a file before removing or renaming it
// yourself.
PLAT_API int removeAtExit(const char* path);
PLAT_API int renameAtExit(const char* from, const char* to);
// An unnamed file (O_TMPFILE), reached through "/proc/self/fd/N": linked
// to the free name via, then moved onto to.
PLAT_API int linkAtExit(const char* unnamed, const char* via, const char* to);
PLAT_API void forgetAtExit(int ticket);
// Takes a held file from exitNow while the caller moves it itself: exitNow
// waits (a little) for releaseAtExit instead of moving it too. False when
// exitNow has taken it already: it is being moved, and the caller must not.
PLAT_API bool claimAtExit(int ticket);
// Ends a claim: the file is the caller's, exitNow leaves it.
PLAT_API void releaseAtExit(int ticket);

[[noreturn]] PLAT_API void exitNow(int status);

}  // namespace plat
