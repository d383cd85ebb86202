// The headless forms layer: what the user's acts run and what the controls
// keep.
#include "plat/forms.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace plat;
using namespace plat::forms;

namespace {

// Drives forms, tool bars, menus and combo boxes without a display, by calling the methods that
// stand for a user's acts. A click runs the control's own handler and also sends a parent notice,
// which reaches the form and the window above it. This window procedure records such notices in
// the vector given as user data. Changes made by the program and by the user take different calls,
// and the tests keep the two apart.
intptr_t noticeProc(WindowHandle, uint32_t msg, uintptr_t wparam, intptr_t, void* user) {
    if (msg == kWmParentNotify) static_cast<std::vector<uintptr_t>*>(user)->push_back(wparam);
    return 0;
}

// heard must stay declared before w: members are built in order, and windowCreate is given its
// address. The destructor body destroys the window while the vector still exists.
struct ParentWindow {
    std::vector<uintptr_t> heard;
    WindowHandle w = windowCreate(noticeProc, &heard);
    ~ParentWindow() { windowDestroy(w); }
};

}  // namespace

TEST(Forms, ClickingAControlTellsTheFormAndItsParents) {
    ParentWindow parent;
    Form form(parent.w);
    ASSERT_NE(form.handle(), nullptr);
    EXPECT_EQ(windowParent(form.handle()), parent.w);
    std::vector<uintptr_t> formHeard;
    form.onMessage(kWmParentNotify, [&](uintptr_t wparam, intptr_t) {
        formHeard.push_back(wparam);
        return 0;
    });
    ToolBar bar(form, "bar");
    int clicks = 0;
    ToolButton& button = bar.addButton("go", ButtonStyle::Button, 0);
    button.onClick = [&] { ++clicks; };

    button.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(formHeard, std::vector<uintptr_t>{kWmLButtonDown});
    // The parent also heard the form being created. The form's own list lacks that notice, because
    // its handler was added after construction.
    EXPECT_EQ(parent.heard, (std::vector<uintptr_t>{kWmCreate, kWmLButtonDown}));

    button.enabled = false;
    button.click();
    // Separators are tool buttons too, so they can be clicked, but nothing is run or sent.
    bar.addSeparator().click();
    EXPECT_EQ(clicks, 1) << "a disabled button and a separator do nothing";
    EXPECT_EQ(formHeard.size(), 1u);
}

TEST(Forms, FormWithAnInvalidParentHasNoWindow) {
    // Makes a handle that was once valid and no longer is.
    WindowHandle gone = windowCreate(noticeProc, nullptr);
    windowDestroy(gone);
    Form form(gone);
    EXPECT_EQ(form.handle(), nullptr);
    // Must be harmless on a form that has no window.
    form.setFocus();
    EXPECT_FALSE(form.focused());
}

TEST(Forms, FormTakesTheFocusAndGivesItUpWhenDestroyed) {
    // Kept outside the block, so the handle can be examined after the form is gone.
    WindowHandle window;
    {
        Form form(nullptr);
        window = form.handle();
        EXPECT_FALSE(form.focused());
        form.setFocus();
        EXPECT_TRUE(form.focused());
        EXPECT_EQ(windowFocus(), window);
    }
    EXPECT_FALSE(windowIsValid(window));
    EXPECT_EQ(windowFocus(), nullptr);
}

TEST(Forms, ButtonsLineUpAndADropDownOpensItsMenuBelow) {
    Form form(nullptr);
    form.origin = {10, 20};
    ToolBar bar(form, "bar");
    bar.height = 30;
    bar.buttonWidth = 33;
    bar.addButton("a", ButtonStyle::Button, 0);
    bar.addSeparator().width = 8;
    PopupMenu menu("menu");
    ToolButton& b = bar.addButton("b", ButtonStyle::DropDown, 1);
    b.dropdownMenu = &menu;
    ComboBox& box = bar.addComboBox("box");
    // Each control starts where the one before it ends: 33 for the first button plus 8 for the
    // separator gives 41, and another 33 gives 74.
    EXPECT_EQ(b.position.x, 41);
    EXPECT_EQ(box.position.x, 74);

    bool checkedBeforeShown = false;
    // shownAt is still empty while onPopup runs, so a handler can adjust the items before the menu
    // appears.
    menu.onPopup = [&] { checkedBeforeShown = !menu.shownAt.has_value(); };
    b.dropDown();
    EXPECT_TRUE(checkedBeforeShown) << "onPopup runs before the menu shows";
    ASSERT_TRUE(menu.shownAt);
    // The form's origin, the button's x and the bar's height add up to the place: 10 + 41 = 51 and
    // 20 + 30 = 50.
    EXPECT_EQ(*menu.shownAt, (Point{51, 50}));
    EXPECT_EQ(menu.timesShown, 1);
}

TEST(Forms, RadioItemsOfAGroupCheckOneAtATime) {
    PopupMenu menu("menu");
    MenuItem& a = menu.add("a", "A");
    MenuItem& b = menu.add("b", "B");
    MenuItem& other = menu.add("c", "C");
    MenuItem& plain = menu.add("d", "D");
    for (MenuItem* item : {&a, &b, &other}) item->radioItem = true;
    other.groupIndex = 1;
    // Assigning the field checks just this item, whereas setChecked also unchecks the other radio
    // items of the same group.
    plain.checked = true;
    other.checked = true;

    a.setChecked(true);
    b.setChecked(true);
    EXPECT_FALSE(a.checked);
    EXPECT_TRUE(b.checked);
    EXPECT_TRUE(other.checked) << "another group";
    EXPECT_TRUE(plain.checked) << "no radio item";
    EXPECT_EQ(menu.find("c"), &other);
    EXPECT_EQ(menu.find("x"), nullptr);

    int chosen = 0;
    b.onClick = [&] { ++chosen; };
    b.click();
    b.enabled = false;
    b.click();
    menu.addSeparator().click();
    EXPECT_EQ(chosen, 1);
}

TEST(Forms, ComboBoxSelectsWithinItsListAndBatchesUpdates) {
    Form form(nullptr);
    ComboBox box(form, "box");
    int changes = 0, dropDowns = 0;
    box.onChange = [&] { ++changes; };
    box.onDropDown = [&] { ++dropDowns; };
    box.beginUpdate();
    // Updates nest, so only the endUpdate that matches the outermost beginUpdate closes the batch
    // and counts it.
    box.beginUpdate();
    box.items = {"Jorge", "Carmen"};
    box.endUpdate();
    EXPECT_TRUE(box.updating());
    box.endUpdate();
    box.endUpdate();  // one too many is ignored
    EXPECT_FALSE(box.updating());
    EXPECT_EQ(box.batches(), 1);

    EXPECT_EQ(box.text(), "");
    box.select(1);
    EXPECT_EQ(box.text(), "Carmen");
    // With two items the last index is 1, so 2 clears the selection instead of keeping the old
    // one.
    box.select(2);
    EXPECT_EQ(box.itemIndex, -1);
    EXPECT_EQ(changes, 0) << "only the user's choice is a change";
    box.userDropDown();
    box.userSelect(0);
    EXPECT_EQ(box.text(), "Jorge");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dropDowns, 1);
}
