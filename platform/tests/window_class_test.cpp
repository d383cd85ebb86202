// Window classes and the search of a window tree, registered messages, and
// sending with a time-out.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "plat/thread.h"
#include "plat/window.h"

using namespace plat;

namespace {

// Tests the walk through a window tree, the registering of message names and the send with a
// time-out. The shared procedure answers message plus wparam, so a result shows that the procedure
// ran and with which arguments. Tests that need a window of another thread create it there, signal
// an event once the handle is stored, and keep that thread pumping or deliberately idle until a
// second event lets it end.
intptr_t answerProc(WindowHandle, uint32_t msg, uintptr_t wparam, intptr_t, void*) {
    return static_cast<intptr_t>(msg + wparam);
}

}  // namespace

TEST(WindowClass, DescendantsAreVisitedChildFirstInTheOrderMadeUntilTheVisitorStops) {
    WindowHandle top = windowCreate(answerProc, nullptr, "Frame");
    WindowHandle a = windowCreateChild(top, answerProc, nullptr, "A");
    WindowHandle b = windowCreateChild(top, answerProc, nullptr, "B");
    WindowHandle a1 = windowCreateChild(a, answerProc, nullptr, "A1");
    WindowHandle b1 = windowCreateChild(b, answerProc, nullptr, "B1");
    windowBringToTop(a);  // the order on screen does not count
    EXPECT_EQ(windowClassName(top), "Frame");
    EXPECT_EQ(windowClassName(windowCreate(answerProc, nullptr)), "");

    std::vector<std::string> seen;
    windowEnumChildren(top, [&](WindowHandle w) {
        seen.push_back(windowClassName(w));
        return true;
    });
    // Each child is followed by its own children before the next sibling: A, then A1 under it,
    // then B and B1.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A1", "B", "B1"}));

    seen.clear();
    windowEnumChildren(top, [&](WindowHandle w) {
        seen.push_back(windowClassName(w));
        // Returning false ends the whole walk and not just this branch, so B is not reached.
        return w != a1;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A1"}));

    // A window the visitor destroys is not visited after.
    seen.clear();
    windowEnumChildren(top, [&](WindowHandle w) {
        seen.push_back(windowClassName(w));
        // Destroyed while its parent is being visited, so the walk must notice that B1 is gone
        // before it gets there.
        if (w == b) windowDestroy(b1);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A1", "B"}));

    windowEnumChildren(a1, [&](WindowHandle) { return ADD_FAILURE(), true; });  // no children
    windowDestroy(top);
    // Destroying the top window took its descendants with it, so the old handle has no class name
    // any more.
    EXPECT_EQ(windowClassName(a), "");
    windowEnumChildren(top, [&](WindowHandle) { return ADD_FAILURE(), true; });  // invalid
}

TEST(WindowClass, ANameIsRegisteredOnceForTheWholeProcess) {
    const uint32_t first = registerWindowMessage("STTS_TEST_MESSAGE");
    EXPECT_GE(first, kFirstRegisteredMessage);
    EXPECT_LE(first, kLastRegisteredMessage);
    // Names are compared without regard to case, here and from the other thread below.
    EXPECT_EQ(registerWindowMessage("stts_test_message"), first);
    EXPECT_NE(registerWindowMessage("STTS_OTHER_MESSAGE"), first);
    EXPECT_EQ(registerWindowMessage(""), 0u);
    uint32_t onOtherThread = 0;
    Thread other("other", [&] { onOtherThread = registerWindowMessage("Stts_Test_Message"); });
    other.join();
    EXPECT_EQ(onOtherThread, first);
}

TEST(WindowClass, ATimedSendAnswersWhatTheOwnerAnswered) {
    // Starts at -1, a value no send here produces, so both an answer and a cleared result can be
    // told apart from an untouched one.
    intptr_t result = -1;
    WindowHandle mine = windowCreate(answerProc, nullptr);
    // A time-out of 0 is enough because the procedure runs directly on the owner's thread: 10 + 5
    // = 15.
    EXPECT_TRUE(sendMessageTimeout(mine, 10, 5, 0, kSendAbortIfHung, 0, &result));  // at once on the owner
    EXPECT_EQ(result, 15);

    // Another thread that pumps answers within the time.
    WindowHandle theirs = nullptr;
    Event made(true, false), done(true, false);
    Thread owner("owner", [&] {
        theirs = windowCreate(answerProc, nullptr);
        made.set();
        // Serves the sent message while waiting; a plain wait here would leave the sender without
        // an answer.
        waitPumping(done);
    });
    made.wait(kInfinite);
    EXPECT_TRUE(sendMessageTimeout(theirs, 20, 2, 0, kSendAbortIfHung, kInfinite, &result));
    EXPECT_EQ(result, 22);
    done.set();
    owner.join();

    windowDestroy(mine);
    result = -1;
    EXPECT_FALSE(sendMessageTimeout(mine, 10, 5, 0, 0, 1000, &result));
    // A refused send sets the result to 0 and does not leave the earlier -1.
    EXPECT_EQ(result, 0);
}

TEST(WindowClass, AMessageNotServedInTimeIsWithdrawn) {
    int served = 0;
    WindowHandle theirs = nullptr;
    Event made(true, false), timedOut(true, false);
    Thread owner("owner", [&] {
        theirs = windowCreate([](WindowHandle, uint32_t, uintptr_t, intptr_t,
                                 void* user) -> intptr_t { return ++*static_cast<int*>(user); },
                              &served);
        made.set();
        timedOut.wait(kInfinite);  // not pumping meanwhile
        // Pumps only after the sender has given up. Had the message stayed in the queue, it would
        // be served now and the count would be 1.
        pumpMessages();
    });
    made.wait(kInfinite);
    intptr_t result = -1;
    EXPECT_FALSE(sendMessageTimeout(theirs, 30, 0, 0, kSendAbortIfHung, 20, &result));
    EXPECT_EQ(result, 0);
    timedOut.set();
    owner.join();
    EXPECT_EQ(served, 0);
}
