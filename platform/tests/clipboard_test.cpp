// The clipboard: its text, and who may use it while it is open.
#include "plat/clipboard.h"
#include <gtest/gtest.h>
#include "plat/thread.h"

using namespace plat;

namespace {

// The windows in these tests only serve to tell one clipboard user from another, so they need no
// behaviour.
intptr_t silentProc(WindowHandle, uint32_t, uintptr_t, intptr_t, void*) { return 0; }

}  // namespace

TEST(Clipboard, HoldsOneTextUntilEmptied) {
    std::u16string text = u"before";
    // The clipboard outlives a single test, so text left by another is removed first.
    ASSERT_TRUE(clipboardEmpty());
    // Reading an empty clipboard succeeds and overwrites the caller's string with empty text; the
    // initial "before" makes that visible.
    EXPECT_TRUE(clipboardText(&text));
    EXPECT_EQ(text, u"");
    EXPECT_TRUE(clipboardSetText(u"uno"));
    EXPECT_TRUE(clipboardSetText(u"dos"));
    EXPECT_TRUE(clipboardText(&text));
    EXPECT_EQ(text, u"dos");
    EXPECT_TRUE(clipboardEmpty());
    EXPECT_TRUE(clipboardText(&text));
    EXPECT_EQ(text, u"");
}

TEST(Clipboard, WhileOneHasItOpenEveryoneElseFails) {
    WindowHandle holder = windowCreate(silentProc, nullptr);
    WindowHandle other = windowCreate(silentProc, nullptr);
    ASSERT_TRUE(clipboardOpen(holder));
    EXPECT_TRUE(clipboardOpen(holder));  // again, for the same window
    EXPECT_TRUE(clipboardSetText(u"copiado", holder));

    std::u16string text = u"unchanged";
    EXPECT_FALSE(clipboardOpen(other));
    // Calls that name no window fail even on the thread that opened the clipboard, because it is
    // open for the holder window and not for the thread.
    EXPECT_FALSE(clipboardEmpty());
    EXPECT_FALSE(clipboardSetText(u"mine"));
    EXPECT_FALSE(clipboardText(&text));
    // A refused read still clears the caller's string.
    EXPECT_EQ(text, u"");
    EXPECT_FALSE(clipboardClose(other));
    // Starts as true so that false can only come from the thread's own attempt.
    bool fromThread = true;
    Thread thread("other", [&] { fromThread = clipboardOpen(nullptr); });
    thread.join();
    EXPECT_FALSE(fromThread);

    // One close is enough after two opens for the same window: opens are not counted. The text set
    // meanwhile stays.
    EXPECT_TRUE(clipboardClose(holder));
    EXPECT_TRUE(clipboardText(&text));
    EXPECT_EQ(text, u"copiado");
    // Open for a thread without window: only that thread may use it.
    ASSERT_TRUE(clipboardOpen(nullptr));
    Thread second("second", [&] { fromThread = clipboardEmpty(); });
    second.join();
    EXPECT_FALSE(fromThread);
    EXPECT_TRUE(clipboardEmpty());
    EXPECT_TRUE(clipboardClose(nullptr));
    windowDestroy(holder);
    windowDestroy(other);
}
