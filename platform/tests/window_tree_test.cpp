// Child windows and what their parents hear of them, subclassing a window's
// procedure, and each thread's keyboard focus.
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "plat/thread.h"
#include "plat/window.h"

namespace window_tree_test {
using namespace plat;

namespace {

// The WM_PARENTNOTIFY messages a window received: (window, event, lparam).
struct Notice {
    WindowHandle window;
    uintptr_t event;
    intptr_t lparam;
    // Defaulted member-wise equality lets EXPECT_EQ compare whole vectors, so a missing, extra or
    // out-of-order notice fails the test.
    bool operator==(const Notice&) const = default;
};

// The user pointer is read only when a WM_PARENTNOTIFY arrives, and must then point to a live
// vector. The result 7 is a marker: the subclassing test recognises it in its sum.
intptr_t noticeProc(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user) {
    if (msg == kWmParentNotify) static_cast<std::vector<Notice>*>(user)->push_back({w, wparam, lparam});
    return 7;
}

intptr_t silentProc(WindowHandle, uint32_t, uintptr_t, intptr_t, void*) { return 0; }

// Creation and destruction notices carry the child's handle as lparam, while a click carries
// whatever value the notifier passed.
intptr_t childLParam(WindowHandle w) { return reinterpret_cast<intptr_t>(w); }

}  // namespace

// All three windows log into one vector, so the test checks the order across windows as well as
// the content. A notice climbs from the nearest parent to the top, and the window it is about is
// not told.
TEST(WindowTree, ParentsHearOfCreationClicksAndDestruction) {
    std::vector<Notice> heard;
    WindowHandle top = windowCreate(noticeProc, &heard);
    WindowHandle middle = windowCreateChild(top, noticeProc, &heard);
    WindowHandle leaf = windowCreateChild(middle, noticeProc, &heard);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(windowParent(leaf), middle);
    EXPECT_EQ(windowParent(middle), top);
    EXPECT_EQ(windowParent(top), nullptr);

    windowNotifyParents(leaf, kWmLButtonDown, 5);
    // The leaf goes before its parent does, so middle still hears of the leaf's end, and top hears
    // of the leaf first and of middle second.
    ASSERT_TRUE(windowDestroy(middle));  // takes its child with it
    EXPECT_FALSE(windowIsValid(leaf));
    EXPECT_EQ(heard, (std::vector<Notice>{
                         {top, kWmCreate, childLParam(middle)},
                         {middle, kWmCreate, childLParam(leaf)},
                         {top, kWmCreate, childLParam(leaf)},
                         {middle, kWmLButtonDown, 5},
                         {top, kWmLButtonDown, 5},
                         {middle, kWmDestroy, childLParam(leaf)},
                         {top, kWmDestroy, childLParam(leaf)},
                         {top, kWmDestroy, childLParam(middle)},
                     }));
    windowDestroy(top);
}

// A destroyed handle and a null one are refused alike, and asking a destroyed window for its
// parent gives null.
TEST(WindowTree, ChildOfAnInvalidParentIsRefused) {
    WindowHandle gone = windowCreate(silentProc, nullptr);
    windowDestroy(gone);
    EXPECT_EQ(windowCreateChild(gone, silentProc, nullptr), nullptr);
    EXPECT_EQ(windowCreateChild(nullptr, silentProc, nullptr), nullptr);
    EXPECT_EQ(windowParent(gone), nullptr);
}

// The two events fix the order: the child exists before the parent goes, and the child's thread
// looks at its window only after that.
TEST(WindowTree, ChildOfAnotherThreadLosesItsParentInsteadOfItsLife) {
    std::vector<Notice> heard;
    WindowHandle parent = windowCreate(noticeProc, &heard);
    Event made(true, false), parentGone(true, false);
    WindowHandle child = nullptr;
    bool orphaned = false;
    Thread other("child", [&] {
        child = windowCreateChild(parent, silentProc, nullptr);  // its parent hears of it on this thread
        made.set();
        parentGone.wait(kInfinite);
        orphaned = windowIsValid(child) && windowParent(child) == nullptr;
        windowDestroy(child);
    });
    // This wait has to serve messages, because the parent belongs to this thread and its procedure
    // must run here for the creation notice to be in heard when it is compared.
    ASSERT_EQ(waitPumping(made), WaitResult::Signalled);
    EXPECT_EQ(heard, (std::vector<Notice>{{parent, kWmCreate, childLParam(child)}}));
    windowDestroy(parent);
    parentGone.set();
    other.join();
    // Read after the join, so the other thread's write is complete.
    EXPECT_TRUE(orphaned);
}

namespace {

// A procedure that wraps the one before it: it counts what it sees and
// hands every message on.
struct Wrapper {
    WindowProcedure before;
    int seen = 0;
    static intptr_t proc(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user) {
        auto& self = *static_cast<Wrapper*>(user);
        ++self.seen;
        // The saved pair carries its own user pointer, so the wrapped procedure gets its own data
        // and not the Wrapper. The added 100 shows that the result passed through here.
        return callWindowProc(self.before, w, msg, wparam, lparam) + 100;
    }
};

}  // namespace

TEST(WindowTree, SubclassingWrapsTheProcedureBefore) {
    std::vector<Notice> heard;
    WindowHandle w = windowCreate(noticeProc, &heard);
    Wrapper wrapper;
    // The call returns the former procedure together with its user pointer; both are needed to
    // hand messages on.
    wrapper.before = windowSubclass(w, {Wrapper::proc, &wrapper});
    EXPECT_EQ(wrapper.before.proc, &noticeProc);
    EXPECT_EQ(wrapper.before.user, &heard);
    EXPECT_EQ(windowProcedure(w).proc, &Wrapper::proc);

    // noticeProc answers 7 and the wrapper adds 100, so 107 proves that both ran, in that nesting.
    EXPECT_EQ(sendMessage(w, kWmParentNotify, kWmLButtonDown, 0), 107);
    EXPECT_EQ(wrapper.seen, 1);
    EXPECT_EQ(heard.size(), 1u);

    EXPECT_EQ(windowSubclass(w, {nullptr, nullptr}).proc, nullptr) << "a null procedure changes nothing";
    EXPECT_EQ(windowProcedure(w).proc, &Wrapper::proc);
    windowDestroy(w);
    // Once the window is destroyed, even a valid procedure is refused and there is none left to
    // query.
    EXPECT_EQ(windowSubclass(w, {silentProc, nullptr}).proc, nullptr);
    EXPECT_EQ(windowProcedure(w).proc, nullptr);
}

TEST(WindowTree, OnlyTheOwnerSubclassesOrTakesTheFocus) {
    WindowHandle mine = windowCreate(silentProc, nullptr);
    WindowProcedure fromOther;
    // Starts as true so that only the refused call on the other thread can make it false.
    bool focusFromOther = true;
    Thread other("other", [&] {
        fromOther = windowSubclass(mine, {noticeProc, nullptr});
        focusFromOther = windowSetFocus(mine);
    });
    other.join();
    EXPECT_EQ(fromOther.proc, nullptr);
    EXPECT_FALSE(focusFromOther);
    EXPECT_EQ(windowProcedure(mine).proc, &silentProc);
    windowDestroy(mine);
}

TEST(WindowTree, FocusIsPerThreadAndGoesWithItsWindow) {
    WindowHandle a = windowCreate(silentProc, nullptr);
    WindowHandle b = windowCreate(silentProc, nullptr);
    EXPECT_EQ(windowFocus(), nullptr);
    ASSERT_TRUE(windowSetFocus(a));
    EXPECT_EQ(windowFocus(), a);
    // Starts as a non-null handle, so the null checked below must come from the other thread's own
    // query.
    WindowHandle seenByOther = a;
    Thread other("other", [&] { seenByOther = windowFocus(); });
    other.join();
    EXPECT_EQ(seenByOther, nullptr);

    ASSERT_TRUE(windowSetFocus(b));
    EXPECT_EQ(windowFocus(), b);
    // Destroying the focused window leaves the thread without focus; it does not fall back to a,
    // which had it before.
    windowDestroy(b);
    EXPECT_EQ(windowFocus(), nullptr);
    EXPECT_FALSE(windowSetFocus(b));
    windowDestroy(a);
}
}  // namespace window_tree_test
