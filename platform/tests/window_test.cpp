// Windows, sent and posted messages, and the pumping waits.
#include "plat/window.h"
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>
#include "plat/thread.h"
#include "testsupport/wait.h"

using namespace plat;

namespace {

// What a window's procedure saw.
struct Log {
    // Guards calls, since the procedure may run on one thread while the test looks at the log from
    // another.
    std::mutex m;
    struct Call {
        uint32_t msg;
        uintptr_t wparam;
        intptr_t lparam;
        // The thread the procedure ran on, so tests can check that a message was handled by the
        // window's owner and not by its sender.
        uint64_t thread;
    };
    std::vector<Call> calls;
    size_t size() {
        std::lock_guard<std::mutex> lk(m);
        return calls.size();
    }
    // Returns a copy, so the result stays valid when a later call makes the vector grow. An index
    // past the end throws.
    Call at(size_t i) {
        std::lock_guard<std::mutex> lk(m);
        return calls.at(i);
    }
};

// Records the call and answers wparam + lparam.
intptr_t loggingProc(WindowHandle, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user) {
    // The pointer given to windowCreate comes back here, so the Log must live as long as its
    // window can receive messages.
    auto* log = static_cast<Log*>(user);
    std::lock_guard<std::mutex> lk(log->m);
    log->calls.push_back({msg, wparam, lparam, currentThreadId()});
    return static_cast<intptr_t>(wparam) + lparam;
}

constexpr uint32_t kEventMessage = kWmUser + 100;  // the engine's event messages

}  // namespace

TEST(Window, CreateOwnerValidDestroy) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(windowIsValid(w));
    EXPECT_EQ(windowOwner(w), currentThreadId());
    EXPECT_TRUE(windowDestroy(w));
    EXPECT_FALSE(windowIsValid(w));
    // 0 stands for no owner, which no live thread's id can be mistaken for.
    EXPECT_EQ(windowOwner(w), 0u);
    EXPECT_FALSE(windowDestroy(w));
    // A window without a procedure is refused at creation.
    EXPECT_EQ(windowCreate(nullptr, nullptr), nullptr);
}

TEST(Window, NumberNamesTheWindowWhileItLives) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    const uint64_t number = windowNumber(w);
    EXPECT_NE(number, 0u);
    EXPECT_EQ(windowOfNumber(number), w);
    EXPECT_EQ(windowOfNumber(number + 1), nullptr);
    EXPECT_EQ(windowNumber(nullptr), 0u);
    EXPECT_EQ(windowOfNumber(0), nullptr);
    windowDestroy(w);
    // The number must stop resolving once the window is gone, so a holder of an old number gets
    // nullptr and not another window.
    EXPECT_EQ(windowOfNumber(number), nullptr) << "a destroyed window's number names nothing";
}

TEST(Window, InvalidWindowRefusesMessages) {
    EXPECT_EQ(sendMessage(nullptr, kWmUser, 1, 2), 0);
    EXPECT_FALSE(postMessage(nullptr, kWmUser, 1, 2));
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    windowDestroy(w);
    // The procedure would have answered 1 + 2 = 3, so 0 shows that it did not run; the empty log
    // below confirms it.
    EXPECT_EQ(sendMessage(w, kWmUser, 1, 2), 0);
    EXPECT_FALSE(postMessage(w, kWmUser, 1, 2));
    EXPECT_EQ(log.size(), 0u);
}

TEST(Window, OnlyTheOwnerDestroys) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    // Starts as true so that the false checked below must come from the refused call.
    bool destroyed = true;
    Thread t("other", [&] { destroyed = windowDestroy(w); });
    t.join();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(windowIsValid(w));
    // Back on the owner's thread, where the destroy is accepted.
    windowDestroy(w);
}

TEST(Window, SendFromOwnerRunsAtOnce) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    // No dispatch is needed when sender and owner are the same thread; the procedure runs inside
    // the call and answers 40 + 2.
    EXPECT_EQ(sendMessage(w, kWmUser + 1, 40, 2), 42);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.at(0).msg, kWmUser + 1);
    EXPECT_EQ(log.at(0).thread, currentThreadId());
    windowDestroy(w);
}

TEST(Window, SentMessageWaitsForTheOwnerToDispatch) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    // -1 marks that no answer has come yet; the procedure's answer here is 107.
    std::atomic<intptr_t> answer{-1};
    Thread sender("sender", [&] { answer = sendMessage(w, kEventMessage + 3, 7, 100); });
    // Gives the sender time to queue its message. Nothing may be handled meanwhile, because this
    // thread neither pumps nor dispatches.
    sleepMs(50);
    EXPECT_EQ(log.size(), 0u) << "handled before the owner dispatched";
    EXPECT_EQ(answer.load(), -1) << "the sender did not wait";
    // Runs the procedure on this thread and so releases the sender. Joining the sender before this
    // would block, as it is still waiting for its answer.
    EXPECT_TRUE(dispatchOne(kInfinite));
    ASSERT_EQ(sender.join(), WaitResult::Signalled);
    EXPECT_EQ(answer.load(), 107);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.at(0).msg, kEventMessage + 3);
    EXPECT_EQ(log.at(0).wparam, 7u);
    EXPECT_EQ(log.at(0).lparam, 100);
    EXPECT_EQ(log.at(0).thread, currentThreadId());
    windowDestroy(w);
}

TEST(Window, PumpMessagesServesSentMessages) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    std::atomic<intptr_t> answer{-1};
    Thread sender("sender", [&] { answer = sendMessage(w, kWmUser, 1, 1); });
    // Pumps repeatedly because the first passes may come before the sender has queued anything,
    // and a pump does not wait for messages.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        pumpMessages();
        return answer.load() != -1;
    }));
    EXPECT_EQ(answer.load(), 2);
    EXPECT_EQ(log.at(0).thread, currentThreadId());
    windowDestroy(w);
}

TEST(Window, PostedMessagesWaitForThePump) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    EXPECT_TRUE(postMessage(w, kWmUser + 1, 1, 0));
    EXPECT_TRUE(postMessage(w, kWmUser + 2, 2, 0));
    EXPECT_EQ(log.size(), 0u);
    // The result is the number of messages handled. They run in the order posted, and the next
    // pump finds none.
    EXPECT_EQ(pumpMessages(), 2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.at(0).msg, kWmUser + 1);
    EXPECT_EQ(log.at(1).msg, kWmUser + 2);
    EXPECT_EQ(pumpMessages(), 0);
    windowDestroy(w);
}

TEST(Window, PostFromAnotherThreadRunsOnTheOwner) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    Thread poster("poster", [&] { EXPECT_TRUE(postMessage(w, kWmUser + 5, 0, 0)); });
    // Posting does not wait for the owner, so the poster can be joined before its message is
    // dispatched.
    poster.join();
    EXPECT_TRUE(dispatchOne(1000));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.at(0).thread, currentThreadId());
    windowDestroy(w);
}

TEST(Window, DispatchOneTimesOut) {
    uint64_t t0 = clockMs();
    EXPECT_FALSE(dispatchOne(0));
    EXPECT_FALSE(dispatchOne(40));
    // Only the second call waits; the limit is 5 ms under its 40 ms to allow for clock rounding.
    EXPECT_GE(clockMs() - t0, 35u);
}

TEST(Window, DestroyedWindowDropsItsPostedMessages) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    postMessage(w, kWmUser, 0, 0);
    windowDestroy(w);
    EXPECT_EQ(pumpMessages(), 0);
    EXPECT_EQ(log.size(), 0u);
}

TEST(Window, DestroyReleasesAWaitingSender) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    // Set just before the send, so it shows that the thread is running but not yet that it waits
    // in sendMessage; the short sleep below covers the rest.
    Event sending(true, false);
    std::atomic<intptr_t> answer{-1};
    Thread sender("sender", [&] {
        sending.set();
        answer = sendMessage(w, kWmUser, 5, 5);
    });
    sending.wait(kInfinite);
    sleepMs(30);  // most likely waiting in sendMessage by now
    EXPECT_TRUE(windowDestroy(w));
    EXPECT_EQ(sender.join(5000), WaitResult::Signalled);
    // A handled message would have answered 5 + 5 = 10. Should the destroy come before the send,
    // the result is the same, since a send to an invalid window also answers 0.
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(log.size(), 0u);
}

TEST(Window, OwnerEndingReleasesSendersAndInvalidatesItsWindows) {
    // Written by the owner thread and read here only after created is set.
    Log log;
    WindowHandle w = nullptr;
    Event created(true, false);
    Event quit(true, false);
    Thread owner("owner", [&] {
        w = windowCreate(loggingProc, &log);
        created.set();
        quit.wait(kInfinite);  // never dispatches
    });
    created.wait(kInfinite);
    EXPECT_EQ(windowOwner(w), owner.id());
    std::atomic<intptr_t> answer{-1};
    Thread sender("sender", [&] { answer = sendMessage(w, kWmUser, 1, 1); });
    sleepMs(30);
    // Ends the owner without it ever having dispatched. The waiting sender must then be released
    // with 0, or the join below runs out of time.
    quit.set();
    EXPECT_EQ(owner.join(5000), WaitResult::Signalled);
    EXPECT_EQ(sender.join(5000), WaitResult::Signalled);
    EXPECT_EQ(answer.load(), 0);
    EXPECT_FALSE(windowIsValid(w));
    EXPECT_FALSE(postMessage(w, kWmUser, 0, 0));
    EXPECT_EQ(log.size(), 0u);
}

TEST(Window, WaitPumpingForEventServesSentMessages) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    Event done(false, false);
    Thread worker("worker", [&] {
        // Each send waits for its answer before the next begins, so the log order is fixed and
        // done is set only after all five have been served.
        for (int i = 0; i < 5; ++i) sendMessage(w, kEventMessage + i, i, 0);
        done.set();
    });
    // This one call has to do both jobs: serve the messages the worker is blocked on, then notice
    // the event.
    EXPECT_EQ(waitPumping(done, 10000), WaitResult::Signalled);
    EXPECT_FALSE(done.isSignalled());  // automatic reset: the wait took it
    ASSERT_EQ(log.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(log.at(i).msg, kEventMessage + i);
        EXPECT_EQ(log.at(i).thread, currentThreadId());
    }
    worker.join();
    windowDestroy(w);
}

TEST(Window, WaitPumpingTimesOutAndFails) {
    // Manual reset, so once set it satisfies both of the last two waits.
    Event e(true, false);
    EXPECT_EQ(waitPumping(e, 0), WaitResult::TimedOut);
    uint64_t t0 = clockMs();
    EXPECT_EQ(waitPumping(e, 40), WaitResult::TimedOut);
    EXPECT_GE(clockMs() - t0, 35u);
    // A negative timeout other than kInfinite is refused, as in Event::wait.
    EXPECT_EQ(waitPumping(e, -5), WaitResult::Failed);
    e.set();
    EXPECT_EQ(waitPumping(e, 0), WaitResult::Signalled);
    EXPECT_EQ(waitPumping(e, kInfinite), WaitResult::Signalled);
}

TEST(Window, WaitPumpingWakesForASetFromAnotherThread) {
    Event e(false, false);
    Thread setter("setter", [&] {
        sleepMs(20);
        e.set();
    });
    EXPECT_EQ(waitPumping(e, kInfinite), WaitResult::Signalled);
}

// Deleting an engine instance: the deleting thread waits for the synthesis
// thread while that thread is blocked sending an event message to a window of
// the deleting thread. The wait must serve the message and then finish.
TEST(Window, WaitPumpingForAThreadBlockedSendingToUs) {
    // Repeated to meet different timings, as the message may arrive before the wait begins or
    // during it.
    for (int round = 0; round < 50; ++round) {
        // Made anew each round and declared before the thread, so it is still there whenever the
        // procedure writes to it.
        Log log;
        WindowHandle w = windowCreate(loggingProc, &log);
        Event kill(false, false);
        Thread synthesis("Sintesi", [&] {
            kill.wait(kInfinite);
            // The end-of-speech event raised while the thread ends.
            sendMessage(w, kEventMessage + 3, 0, 77);
        });
        kill.set();
        ASSERT_EQ(waitPumping(synthesis, 10000), WaitResult::Signalled) << "round " << round;
        EXPECT_TRUE(synthesis.finished());
        // The thread could end only after its send was answered, so the message is in the log by
        // the time the wait returns.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log.at(0).msg, kEventMessage + 3);
        EXPECT_EQ(log.at(0).lparam, 77);
        EXPECT_EQ(log.at(0).thread, currentThreadId());
        windowDestroy(w);
    }
}

TEST(Window, WaitPumpingForThreadTimesOut) {
    Event go(true, false);
    Thread t("slow", [&] { go.wait(kInfinite); });
    // The timeout gives up the wait only; the thread runs on and can be waited for again.
    EXPECT_EQ(waitPumping(t, 30), WaitResult::TimedOut);
    go.set();
    EXPECT_EQ(waitPumping(t), WaitResult::Signalled);
}

TEST(Window, WaitPumpingLeavesPostedMessagesQueued) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    Event e(true, false);
    Thread t("poster", [&] {
        postMessage(w, kWmUser, 0, 0);
        sleepMs(20);
        e.set();
    });
    EXPECT_EQ(waitPumping(e), WaitResult::Signalled);
    // The message was posted before the event was set, yet the wait passed it over: pumping waits
    // serve sent messages and leave posted ones to pumpMessages.
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(pumpMessages(), 1);
    t.join();
    windowDestroy(w);
}

// Two threads sending to each other's windows at the same time: each serves
// the other's message while waiting for its own answer.
TEST(Window, CrossSendsDoNotDeadlock) {
    Log mainLog;
    Log otherLog;
    WindowHandle mine = windowCreate(loggingProc, &mainLog);
    // Written by the other thread before it sets created, and read here only after that.
    WindowHandle theirs = nullptr;
    Event created(true, false);
    Event go(true, false);
    std::atomic<intptr_t> theirAnswer{-1};
    Thread other("other", [&] {
        theirs = windowCreate(loggingProc, &otherLog);
        created.set();
        go.wait(kInfinite);
        theirAnswer = sendMessage(mine, kWmUser, 1, 2);
        // The main thread's message reached this queue before our answer
        // came back (it answers only while waiting for its own): serve it.
        pumpMessages();
        windowDestroy(theirs);
    });
    created.wait(kInfinite);
    go.set();
    // While this thread waits for 3 + 4 = 7 it may be handed the other thread's message to mine,
    // which it has to serve or both would wait for ever.
    EXPECT_EQ(sendMessage(theirs, kWmUser, 3, 4), 7);
    // If the other thread's message was not served during the send above, it is served here.
    EXPECT_EQ(waitPumping(other, 10000), WaitResult::Signalled);
    EXPECT_EQ(theirAnswer.load(), 3);
    ASSERT_EQ(mainLog.size(), 1u);
    EXPECT_EQ(mainLog.at(0).thread, currentThreadId());
    ASSERT_EQ(otherLog.size(), 1u);
    EXPECT_EQ(otherLog.at(0).thread, other.id());
    windowDestroy(mine);
}

// Many threads sending at once to one owner that pumps while waiting.
TEST(Window, ManySendersOneOwner) {
    Log log;
    WindowHandle w = windowCreate(loggingProc, &log);
    std::atomic<long> sum{0};
    std::vector<std::unique_ptr<Thread>> senders;
    for (int i = 0; i < 4; ++i) {
        // i is copied because the loop goes on changing it while the thread runs; the rest is
        // captured by reference and outlives the threads.
        senders.push_back(std::make_unique<Thread>("sender", [&, i] {
            for (int k = 0; k < 100; ++k) sum += sendMessage(w, kWmUser, i, k);
        }));
    }
    // While waiting for the first sender this thread serves the messages of all four, so the later
    // waits may find their threads already finished.
    for (auto& s : senders) EXPECT_EQ(waitPumping(*s, 20000), WaitResult::Signalled);
    // sum over i of sum over k of (i + k) = 100 * (0+1+2+3) + 4 * 4950
    EXPECT_EQ(sum.load(), 100L * 6 + 4L * 4950);
    // 4 senders times 100 messages, with none lost or handled twice.
    EXPECT_EQ(log.size(), 400u);
    windowDestroy(w);
}

// A procedure that waits for its own sender must answer it first: the sender
// gets the early answer, goes on, and the procedure's later return is dropped.
TEST(Window, AnEarlyReplyReleasesTheSenderWhileTheProcedureRuns) {
    struct Serving {
        uint64_t sender = 0;
        // Each flag starts as the opposite of what the test expects, so the procedure must have
        // written all three.
        bool beforeReply = false, replied = false, afterReply = true;
        Thread* thread = nullptr;
    } s;
    EXPECT_FALSE(servingSentMessage());
    WindowHandle w = windowCreate(
        [](WindowHandle, uint32_t, uintptr_t, intptr_t, void* user) -> intptr_t {
            auto* seen = static_cast<Serving*>(user);
            // Asked with the sender's id before the reply, and again after it, when the message no
            // longer counts as being served.
            seen->beforeReply = servingSentMessage(seen->sender);
            // Hands 42 to the sender at once. Without it the wait below could not succeed: the
            // sender would be waiting for this procedure and the procedure for the sender.
            seen->replied = replyMessage(seen->sender, 42);
            seen->afterReply = servingSentMessage();
            // The sender has its answer and can end while this procedure waits for it.
            waitPumping(*seen->thread, 10000);
            // Comes after the answer was given and is dropped, so the sender keeps 42.
            return 7;
        },
        &s);
    intptr_t answer = 0;
    Event go(true, false);
    Thread sender("sender", [&] {
        // Holds the send back until s.sender and s.thread are filled in, since the procedure reads
        // both.
        go.wait(kInfinite);
        answer = sendMessage(w, kWmUser, 0, 0);
    });
    s.sender = sender.id();
    s.thread = &sender;
    go.set();
    ASSERT_TRUE(dispatchOne(10000));
    EXPECT_TRUE(s.beforeReply);
    EXPECT_TRUE(s.replied);
    EXPECT_FALSE(s.afterReply);
    // A plain variable can be read here because the procedure has already waited for the sender to
    // finish.
    EXPECT_EQ(answer, 42);
    EXPECT_FALSE(servingSentMessage());
    EXPECT_FALSE(replyMessage(0, 0)) << "nothing is served outside a procedure";
    windowDestroy(w);
}
