// Threads, recursive locks, events and time: what the engine's threads need to
// meet. Every component uses these instead of calling the system directly.
#pragma once
#include <cstdint>
#include <functional>
#include "plat/export.h"

namespace plat {

// ---- process and time -------------------------------------------------------
PLAT_API uint32_t processId();
PLAT_API uint64_t currentThreadId();  // unique per live thread, never 0
PLAT_API void sleepMs(uint32_t ms);
// Makes sleepMs call sleeper instead of sleeping, for the whole process (tests
// count the waits of a polling loop so, and let it go on at once); an empty
// sleeper restores real sleeping.
PLAT_API void setSleeper(std::function<void(uint32_t ms)> sleeper);
PLAT_API uint64_t clockMs();  // monotonic milliseconds
struct WallTime {
    int64_t seconds;
    uint32_t milliseconds;
};
PLAT_API WallTime wallClock();  // system clock, since 1 January 1970
struct LocalTime {
    int year, month, day, hour, minute, second;
};
PLAT_API LocalTime localTime();
// Makes localTime() answer from source instead of the system clock, for the
// whole process (tests fix the time so); an empty source restores the clock.
PLAT_API void setLocalTimeSource(std::function<LocalTime()> source);

// ---- recursive lock ---------------------------------------------------------
// A lock the owning thread may enter again; each enter needs one leave.
class PLAT_API RecursiveLock {
public:
    RecursiveLock();
    ~RecursiveLock();
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;
    void enter();
    void leave();
    bool tryEnter();

private:
    struct Impl;
    Impl* impl_;
};

// Scoped holder of a RecursiveLock.
class LockGuard {
public:
    explicit LockGuard(RecursiveLock& l) : l_(l) { l_.enter(); }
    ~LockGuard() { l_.leave(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    RecursiveLock& l_;
};

// ---- events -----------------------------------------------------------------
enum class WaitResult { Signalled, TimedOut, Failed };
constexpr int32_t kInfinite = -1;

// A manual-reset event stays signalled until reset; an automatic-reset event
// releases one waiter and resets itself. Several sets before a wait leave it
// signalled once.
class PLAT_API Event {
public:
    Event(bool manualReset, bool initiallySignalled);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void set();
    void reset();
    bool isSignalled() const;  // a look that does not consume the signal
    // Waits up to timeoutMs (kInfinite for no limit; 0 only looks, taking
    // the signal of an automatic-reset event). Any other negative time-out
    // answers Failed.
    WaitResult wait(int32_t timeoutMs);

private:
    friend struct Waitable;
    struct Impl;
    Impl* impl_;
};

// ---- threads ----------------------------------------------------------------
// A named thread (the name shows in /proc/<pid>/task/<tid>/comm, cut to 15
// characters). The body runs once; the thread ends when it returns.
class PLAT_API Thread {
public:
    Thread(const char* name, std::function<void()> body);
    ~Thread();  // joins when the thread was never joined (never from itself)
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    bool started() const;  // false when the system refused the thread
    uint64_t id() const;   // the thread's currentThreadId(); 0 when not started
    bool finished() const;
    // Waits for the body to return and then for the thread to end. Failed
    // when the thread never started or when called from the thread itself.
    WaitResult join(int32_t timeoutMs = kInfinite);
    Event& finishedEvent();  // manual reset, set when the body returned
private:
    struct Impl;
    Impl* impl_;
};

}  // namespace plat
