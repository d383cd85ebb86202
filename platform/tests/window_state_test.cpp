// Titles, minimising and the order of windows on screen.
#include <gtest/gtest.h>
#include <string>
#include "plat/thread.h"
#include "plat/window.h"

namespace window_state_test {
using namespace plat;

namespace {

// Tests titles, lookup by title, minimising and the stacking order. The order on screen is shared
// by the windows of all threads and decides both which window is on top and which of two equal
// titles is found. It outlives a test, so TestWindow destroys its window on leaving, and tests
// compare only windows they made themselves.
intptr_t silentProc(WindowHandle, uint32_t, uintptr_t, intptr_t, void*) { return 0; }

// A window destroyed with the test.
struct TestWindow {
    WindowHandle w = windowCreate(silentProc, nullptr);
    ~TestWindow() { windowDestroy(w); }
};

}  // namespace

TEST(WindowState, TitleAndLookupByTitle) {
    TestWindow a, b;
    EXPECT_EQ(windowTitle(a.w), "");
    ASSERT_TRUE(windowSetTitle(a.w, "Parlatrix Options"));
    ASSERT_TRUE(windowSetTitle(b.w, "About Parlatrix"));
    EXPECT_EQ(windowTitle(a.w), "Parlatrix Options");
    EXPECT_EQ(windowFindByTitle("Parlatrix Options"), a.w);
    EXPECT_EQ(windowFindByTitle("About Parlatrix"), b.w);
    // The lookup needs the whole title in the same case.
    EXPECT_EQ(windowFindByTitle("parlatrix options"), nullptr);
    EXPECT_EQ(windowFindByTitle("Voices and File Options"), nullptr);

    // Two windows of one title: the one nearer the top.
    ASSERT_TRUE(windowSetTitle(b.w, "Parlatrix Options"));
    // b was created after a and so lies above it; changing a title does not move a window.
    EXPECT_EQ(windowFindByTitle("Parlatrix Options"), b.w);
    windowBringToTop(a.w);
    EXPECT_EQ(windowFindByTitle("Parlatrix Options"), a.w);
}

TEST(WindowState, MinimiseRestoreAndBringToTop) {
    TestWindow a, b;
    EXPECT_EQ(windowOnTop(), b.w);  // the newest comes first
    EXPECT_FALSE(windowIsMinimised(a.w));
    ASSERT_TRUE(windowMinimise(a.w));
    EXPECT_TRUE(windowIsMinimised(a.w));
    // Minimising a window that is not on top leaves the top one where it is.
    EXPECT_EQ(windowOnTop(), b.w);
    ASSERT_TRUE(windowRestore(a.w));
    EXPECT_FALSE(windowIsMinimised(a.w));
    // Restoring also brings the window to the top, above b.
    EXPECT_EQ(windowOnTop(), a.w);
    ASSERT_TRUE(windowBringToTop(b.w));
    EXPECT_EQ(windowOnTop(), b.w);
}

TEST(WindowState, DestroyedWindowIsRefusedAndNotFound) {
    WindowHandle w = windowCreate(silentProc, nullptr);
    windowSetTitle(w, "Gone");
    ASSERT_TRUE(windowDestroy(w));
    // The handle is used after the destroy on purpose: setters must answer false and getters an
    // empty title, no window or not minimised.
    EXPECT_FALSE(windowSetTitle(w, "x"));
    EXPECT_EQ(windowTitle(w), "");
    EXPECT_FALSE(windowMinimise(w));
    EXPECT_FALSE(windowIsMinimised(w));
    EXPECT_FALSE(windowRestore(w));
    EXPECT_FALSE(windowBringToTop(w));
    EXPECT_EQ(windowFindByTitle("Gone"), nullptr);
    EXPECT_NE(windowOnTop(), w);
}

TEST(WindowState, AWindowOfAnotherThreadIsFoundAndActivated) {
    Event made(true, false), done(true, false);
    WindowHandle other = nullptr;
    Thread owner("titled", [&] {
        other = windowCreate(silentProc, nullptr);
        windowSetTitle(other, "Voices and File Options");
        windowMinimise(other);
        made.set();
        // The owner has to stay alive while the test uses the window, since a thread's windows
        // become invalid when it ends. It also destroys the window itself, as only the owner may.
        done.wait(kInfinite);
        windowDestroy(other);
    });
    ASSERT_EQ(made.wait(10000), WaitResult::Signalled);
    EXPECT_EQ(windowFindByTitle("Voices and File Options"), other);
    // Called from a thread that does not own the window: unlike destroying, restoring is open to
    // any thread.
    EXPECT_TRUE(windowRestore(other));
    EXPECT_FALSE(windowIsMinimised(other));
    EXPECT_EQ(windowOnTop(), other);
    done.set();
    owner.join();
}
}  // namespace window_state_test
