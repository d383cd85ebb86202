// Threads, recursive locks, events and time.
#include <atomic>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include "plat/thread.h"

using namespace plat;

namespace {

// Tests events, the recursive lock, threads, and the process and time calls against real threads
// and short real waits. Events serve both as the thing under test and as gates that hold a thread
// at a known point until the test has looked at it. Results are collected in locals captured by
// reference, so a body must have ended, or have signalled, before they are read. Lower time limits
// sit a little under the wait asked for, to allow for clock rounding.
std::string threadComm(uint64_t tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

char letter(WaitResult r) {
    switch (r) {
        case WaitResult::Signalled: return 'S';
        case WaitResult::TimedOut: return 'T';
        case WaitResult::Failed: return 'F';
    }
    // Reached only by a value outside the three enumerators; no expected string holds it, so such
    // a case fails.
    return '?';
}

}  // namespace

// ---- events -----------------------------------------------------------------

// Operations: s set, r reset, w wait(0), W wait(20), i isSignalled (1 or 0).
struct EventCase {
    const char* name;
    bool manual;
    bool initial;
    const char* ops;
    const char* expected;  // one letter per w, W and i
};

// GoogleTest finds this by overload and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class EventTable : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventTable, Behaves) {
    const EventCase& c = GetParam();
    Event e(c.manual, c.initial);
    std::string got;
    for (const char* p = c.ops; *p; ++p) {
        switch (*p) {
            case 's': e.set(); break;
            case 'r': e.reset(); break;
            case 'w': got += letter(e.wait(0)); break;
            case 'W': got += letter(e.wait(20)); break;
            // Looking must not use up an automatic event. For "siiwi" both looks give 1, the wait
            // gives S and clears the event, and the last look gives 0, so the result is "11S0".
            case 'i': got += e.isSignalled() ? '1' : '0'; break;
        }
    }
    EXPECT_EQ(got, c.expected) << c.name;
}

// Sets are not counted. With "ssWW" on an automatic event the second set changes nothing, the
// first wait takes the signal and the second runs out after 20 ms, giving "ST"; a manual event
// answers "SS" to "ssww" because waits leave it set.
INSTANTIATE_TEST_SUITE_P(Events, EventTable,
                         ::testing::Values(EventCase{"manual_initially_set_stays_set", true, true, "ww", "SS"},
                                           EventCase{"auto_initially_set_releases_once", false, true, "ww", "ST"},
                                           EventCase{"manual_initially_clear", true, false, "w", "T"},
                                           EventCase{"auto_initially_clear", false, false, "w", "T"},
                                           EventCase{"manual_set_twice_wait_twice", true, false, "ssww", "SS"},
                                           EventCase{"auto_set_twice_wait_twice", false, false, "ssww", "ST"},
                                           EventCase{"auto_set_twice_timed_waits", false, false, "ssWW", "ST"},
                                           EventCase{"manual_reset_clears", true, true, "rw", "T"},
                                           EventCase{"auto_reset_clears", false, false, "srw", "T"},
                                           EventCase{"manual_set_after_reset", true, false, "srsw", "S"},
                                           EventCase{"auto_look_does_not_consume", false, false, "siiwi", "11S0"},
                                           EventCase{"manual_look_after_wait", true, false, "swi", "S1"},
                                           EventCase{"timed_wait_times_out", true, false, "W", "T"}),
                         [](const ::testing::TestParamInfo<EventCase>& i) { return std::string(i.param.name); });

TEST(Event, TimedWaitTakesItsTime) {
    Event e(false, false);
    uint64_t t0 = clockMs();
    EXPECT_EQ(e.wait(60), WaitResult::TimedOut);
    // The limit is 5 ms under the 60 ms asked for, to allow for rounding between the two clocks.
    EXPECT_GE(clockMs() - t0, 55u);
}

TEST(Event, NegativeTimeoutOtherThanInfiniteFails) {
    // The event is set, so a failure can come only from the timeout value and not from the event's
    // state.
    Event e(true, true);
    EXPECT_EQ(e.wait(-2), WaitResult::Failed);
}

TEST(Event, SetFromAnotherThreadWakesInfiniteWait) {
    Event e(false, false);
    Thread t("setter", [&] {
        sleepMs(20);
        e.set();
    });
    EXPECT_EQ(e.wait(kInfinite), WaitResult::Signalled);
    // The wait that woke also cleared the event, as automatic reset requires.
    EXPECT_FALSE(e.isSignalled());
}

TEST(Event, ThreeSetsThenOneWaitWakesOnce) {
    // A producer queues three codes and sets the event for each before the
    // consumer waits: the consumer wakes once and finds all three codes.
    Event wake(false, false);
    // Holds the consumer back until all three codes are queued. It is also what lets the plain
    // vector be shared without a lock: the producer writes only before this is set, the consumer
    // touches it only after.
    Event produced(true, false);
    std::vector<int> codes;
    std::atomic<int> wakeups{0};
    std::vector<int> seen;
    Thread consumer("consumer", [&] {
        produced.wait(kInfinite);
        // The first wait takes the single signal; the second finds none, times out after 100 ms
        // and ends the loop, so the thread can be joined.
        while (wake.wait(100) == WaitResult::Signalled) {
            ++wakeups;
            for (int c : codes) seen.push_back(c);
            codes.clear();
        }
    });
    for (int c = 1; c <= 3; ++c) {
        codes.push_back(c);
        wake.set();
    }
    produced.set();
    ASSERT_EQ(consumer.join(), WaitResult::Signalled);
    EXPECT_EQ(wakeups.load(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(Event, AutomaticResetReleasesOneOfTwoWaiters) {
    Event e(false, false);
    std::atomic<int> woken{0};
    auto body = [&] {
        // The wait is bounded because one of the two threads is never released and must time out
        // before it can be joined.
        if (e.wait(300) == WaitResult::Signalled) ++woken;
    };
    Thread a("waiter-a", body);
    Thread b("waiter-b", body);
    // Gives both threads time to start waiting. If one is late the count still comes to one, since
    // an untaken signal stays until a wait takes it.
    sleepMs(30);
    e.set();
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 1);
}

TEST(Event, ManualResetReleasesEveryWaiter) {
    Event e(true, false);
    std::atomic<int> woken{0};
    auto body = [&] {
        if (e.wait(kInfinite) == WaitResult::Signalled) ++woken;
    };
    // Threads are held by pointer, so the vector can grow without moving a Thread.
    std::vector<std::unique_ptr<Thread>> ts;
    for (int i = 0; i < 4; ++i) ts.push_back(std::make_unique<Thread>("waiter", body));
    sleepMs(20);
    e.set();
    for (auto& t : ts) EXPECT_EQ(t->join(), WaitResult::Signalled);
    EXPECT_EQ(woken.load(), 4);
}

// ---- recursive lock ---------------------------------------------------------

TEST(RecursiveLock, OwnerEntersAgainOthersWait) {
    RecursiveLock lock;
    lock.enter();
    lock.enter();
    // The third entry by the owner; three leaves are needed below before another thread can get
    // in.
    EXPECT_TRUE(lock.tryEnter());
    // Tries the lock from a fresh thread, because the owner's own try would succeed at any depth.
    // A successful try is left again at once, so the probe does not change the lock's state.
    auto otherTry = [&] {
        std::atomic<bool> got{false};
        Thread t("locker", [&] {
            if (lock.tryEnter()) {
                got = true;
                lock.leave();
            }
        });
        t.join();
        return got.load();
    };
    EXPECT_FALSE(otherTry());
    lock.leave();
    lock.leave();
    EXPECT_FALSE(otherTry());  // still entered once
    lock.leave();
    EXPECT_TRUE(otherTry());
}

TEST(RecursiveLock, GuardSerialisesThreads) {
    RecursiveLock lock;
    long counter = 0;
    auto body = [&] {
        for (int i = 0; i < 10000; ++i) {
            LockGuard g(lock);
            // The second guard enters a lock this thread already holds, so a lock that was not
            // recursive would hang here.
            LockGuard again(lock);
            // A plain long, so without the lock increments could be lost and the total fall short
            // of 2 * 10000.
            ++counter;
        }
    };
    {
        // Both threads are joined by their destructors at the end of this block, before the
        // counter is read.
        Thread a("add-a", body);
        Thread b("add-b", body);
    }
    EXPECT_EQ(counter, 20000);
}

// ---- threads ----------------------------------------------------------------

TEST(Thread, NameShowsInProc) {
    // Keeps the thread alive while its entry under /proc is read; the entry disappears when the
    // thread ends.
    Event go(true, false);
    uint64_t inside = 0;
    Thread t("Sintesi", [&] {
        inside = currentThreadId();
        go.wait(kInfinite);
    });
    ASSERT_TRUE(t.started());
    EXPECT_NE(t.id(), 0u);
    EXPECT_NE(t.id(), currentThreadId());
    EXPECT_EQ(threadComm(t.id()), "Sintesi");
    go.set();
    EXPECT_EQ(t.join(), WaitResult::Signalled);
    // Read only after the join, since the thread writes it without a lock.
    EXPECT_EQ(inside, t.id());
}

TEST(Thread, LongNameIsCutTo15Characters) {
    Event go(true, false);
    Thread t("a-very-long-thread-name", [&] { go.wait(kInfinite); });
    // Linux keeps at most 15 characters of a thread name, so the 23 given here lose their last 8.
    EXPECT_EQ(threadComm(t.id()), "a-very-long-thr");
    // The Thread's destructor joins, so without this set the test would hang on leaving. The event
    // is declared first and so outlives the thread that waits on it.
    go.set();
}

TEST(Thread, JoinWithTimeout) {
    Event go(true, false);
    Thread t("joiner", [&] { go.wait(kInfinite); });
    EXPECT_FALSE(t.finished());
    // A timeout of 0 only asks whether the thread has ended. A join that timed out leaves the
    // thread joinable.
    EXPECT_EQ(t.join(0), WaitResult::TimedOut);
    EXPECT_EQ(t.join(30), WaitResult::TimedOut);
    EXPECT_FALSE(t.finishedEvent().isSignalled());
    go.set();
    EXPECT_EQ(t.join(kInfinite), WaitResult::Signalled);
    EXPECT_TRUE(t.finished());
    EXPECT_TRUE(t.finishedEvent().isSignalled());
    EXPECT_EQ(t.join(0), WaitResult::Signalled);  // joining again is harmless
}

TEST(Thread, FinishedEventStaysSet) {
    Thread t("quick", [] {});
    EXPECT_EQ(t.finishedEvent().wait(kInfinite), WaitResult::Signalled);
    EXPECT_EQ(t.finishedEvent().wait(0), WaitResult::Signalled);
}

TEST(Thread, JoinFromItselfFails) {
    // Starts as Signalled so that Failed can only have been written by the join inside the thread.
    WaitResult r = WaitResult::Signalled;
    Thread* self = nullptr;
    Event ready(true, false);
    Thread t("self-join", [&] {
        // Without this wait the body could use self before the assignment below has given it a
        // value.
        ready.wait(kInfinite);
        r = self->join(0);
    });
    self = &t;
    ready.set();
    t.join();
    EXPECT_EQ(r, WaitResult::Failed);
}

TEST(Thread, DestructorJoins) {
    std::atomic<bool> done{false};
    {
        Thread t("late", [&] {
            sleepMs(30);
            done = true;
        });
    }
    EXPECT_TRUE(done.load());
}

TEST(Thread, DestroyedFromItsOwnBody) {
    // The slot lives on the heap so the body can reach, through a plain pointer, the very
    // unique_ptr that owns its Thread.
    auto holder = std::make_unique<std::unique_ptr<Thread>>();
    Event ready(true, false);
    Event gone(true, false);
    auto* slot = holder.get();
    *slot = std::make_unique<Thread>("self-delete", [slot, &ready, &gone] {
        // Waits until the assignment to the slot is complete; resetting it earlier could find it
        // still empty.
        ready.wait(kInfinite);
        slot->reset();  // the destructor runs on the thread itself
        gone.set();
    });
    ready.set();
    EXPECT_EQ(gone.wait(5000), WaitResult::Signalled);
    sleepMs(20);  // let the detached thread finish its exit
}

// ---- process and time -------------------------------------------------------

TEST(Time, ProcessAndThreadIds) {
    EXPECT_EQ(processId(), static_cast<uint32_t>(getpid()));
    EXPECT_EQ(currentThreadId(), static_cast<uint64_t>(gettid()));
    EXPECT_NE(currentThreadId(), 0u);
}

TEST(Time, SleepAndMonotonicClock) {
    uint64_t a = clockMs();
    sleepMs(40);
    uint64_t b = clockMs();
    // One millisecond of slack, since both readings are cut to whole milliseconds.
    EXPECT_GE(b - a, 39u);
    EXPECT_LT(b - a, 5000u);
}

TEST(Time, AnInjectedSleeperReplacesSleepingUntilRemoved) {
    std::vector<uint32_t> asked;
    setSleeper([&](uint32_t ms) { asked.push_back(ms); });
    // Would take a minute if really slept; the injected sleeper only notes the number.
    sleepMs(60000);
    sleepMs(250);
    setSleeper(nullptr);
    EXPECT_EQ(asked, (std::vector<uint32_t>{60000, 250}));
    // A real sleep again, so the list must not grow.
    sleepMs(1);
    EXPECT_EQ(asked.size(), 2u);
}

TEST(Time, WallClockAndLocalTime) {
    time_t now = time(nullptr);
    WallTime w = wallClock();
    EXPECT_LE(w.milliseconds, 999u);
    // The two clocks are read one after the other and a second may turn over between them, so a
    // small difference is allowed.
    EXPECT_LE(std::llabs(w.seconds - static_cast<int64_t>(now)), 2);
    LocalTime l = localTime();
    struct tm t {};
    localtime_r(&now, &t);
    EXPECT_EQ(l.year, t.tm_year + 1900);
    EXPECT_GE(l.month, 1);
    EXPECT_LE(l.month, 12);
    EXPECT_GE(l.day, 1);
    EXPECT_LE(l.day, 31);
    EXPECT_LE(l.hour, 23);
    EXPECT_LE(l.minute, 59);
    // The C library's tm_sec allows 60 for a leap second.
    EXPECT_LE(l.second, 60);
}
