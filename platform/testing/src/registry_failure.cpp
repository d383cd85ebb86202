// A registry write refused by SQLite itself. Every connection opened in this
// process gets an update hook (a row was written), a commit hook (refuses the
// chosen change's commit, which SQLite then rolls back) and a rollback hook.
// The registry sets no hooks of its own, so these replace none.
#include "plat/testing/registry_failure.h"
#include <cstdio>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace plat::reg {

namespace {

struct FailureState {
    std::mutex lock;
    // The changes still to go through before the one to refuse; -1 when
    // none is to fail.
    long changesBeforeFailure = -1;
    // Whether each connection's open transaction has written a row. A
    // closed connection's entry stays until another opens at its address.
    std::map<void*, bool> wroteRows;
};

FailureState& state() {
    static auto* s = new FailureState;  // never destroyed: hooks run until exit
    return *s;
}

void noteRowWritten(void* db, int, const char*, const char*, sqlite3_int64) {
    FailureState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.wroteRows[db] = true;
}

// Nonzero turns the commit into a rollback. Only a transaction that wrote a
// row counts as a change; the count is kept outside the database, so the
// rollback of the refused change cannot take back its firing.
int refuseCommit(void* db) {
    FailureState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!std::exchange(s.wroteRows[db], false) || s.changesBeforeFailure < 0) return 0;
    return s.changesBeforeFailure-- == 0 ? 1 : 0;
}

void forgetRows(void* db) {
    FailureState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.wroteRows[db] = false;
}

int installHooks(sqlite3* db, char**, const sqlite3_api_routines*) {
    forgetRows(db);
    sqlite3_update_hook(db, noteRowWritten, db);
    sqlite3_commit_hook(db, refuseCommit, db);
    sqlite3_rollback_hook(db, forgetRows, db);
    return SQLITE_OK;
}

// Runs before main, so before the registry opens its connection at its
// first call. SQLite takes the entry point as void (*)(void) and calls it
// with the signature above.
const bool kHooksInstalled =
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(installHooks)) == SQLITE_OK;

}  // namespace

void failNextWrite(unsigned skip) {
    if (!kHooksInstalled) std::fputs("failNextWrite: SQLite refused the hooks, no registry write will fail\n", stderr);
    FailureState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.changesBeforeFailure = static_cast<long>(skip);
}

void cancelWriteFailure() {
    FailureState& s = state();
    std::lock_guard<std::mutex> hold(s.lock);
    s.changesBeforeFailure = -1;
}

}  // namespace plat::reg
