/*
 * Keeps menus, tool buttons and combo boxes as plain state that a caller can drive and inspect,
 * with one window behind each form. Calls that play the user's part check enabled first and then
 * run the control's handler; a press on a button or the opening of a combo box is first reported
 * to the form's window through Form::mouseDownOver. Messages to that window come back through
 * formProc, which passes them to the handler registered for their number.
 */
#include "plat/forms.h"

namespace plat::forms {

Point Control::screenPosition() const { return form_.clientToScreen(position); }

void MenuItem::setChecked(bool on) {
    // Checking a radio item unchecks the other radio items with the same groupIndex; other groups
    // and plain items keep their state. Unchecking touches no other item, so a group may end up
    // with none checked.
    if (on && radioItem) {
        for (const auto& item : menu_.items)
            if (item.get() != this && item->radioItem && item->groupIndex == groupIndex) item->checked = false;
    }
    checked = on;
}

// Does not change checked; that is left to the handler.
void MenuItem::click() {
    if (!enabled || isSeparator()) return;
    if (onClick) onClick();
}

MenuItem& PopupMenu::add(std::string itemName, std::string caption) {
    items.push_back(std::make_unique<MenuItem>(*this, std::move(itemName), std::move(caption)));
    // The item is held by pointer, so this reference stays valid when more are added.
    return *items.back();
}

MenuItem* PopupMenu::find(const std::string& itemName) const {
    for (const auto& item : items)
        if (item->name == itemName) return item.get();
    return nullptr;
}

void PopupMenu::popup(Point at) {
    // Runs before the menu counts as shown, so the handler can still fill or change it.
    if (onPopup) onPopup();
    shownAt = at;
    ++timesShown;
}

void ToolButton::click() {
    if (!enabled || style == ButtonStyle::Separator) return;
    form().mouseDownOver(*this);
    if (onClick) onClick();
}

void ToolButton::dropDown() {
    if (!enabled || style != ButtonStyle::DropDown || !dropdownMenu) return;
    form().mouseDownOver(*this);
    // The menu opens at the button's lower left corner: a button at (100, 50) on the screen with
    // height 22 gives (100, 72). onClick does not run.
    Point below = screenPosition();
    below.y += height;
    dropdownMenu->popup(below);
}

std::string ComboBox::text() const {
    return itemIndex >= 0 && itemIndex < static_cast<int32_t>(items.size()) ? items[itemIndex] : std::string();
}

void ComboBox::endUpdate() {
    if (updateDepth_ == 0) return;
    // Only the outermost end counts as a batch: at depth 2 the first call brings it to 1, the
    // second to 0 and adds one. A call without an open update was ignored above.
    if (--updateDepth_ == 0) ++batches_;
}

void ComboBox::select(int32_t index) {
    // An index outside the list means no selection, kept as -1. onChange is not run here, unlike
    // in userSelect.
    itemIndex = index >= 0 && index < static_cast<int32_t>(items.size()) ? index : -1;
}

void ComboBox::userDropDown() {
    if (!enabled) return;
    form().mouseDownOver(*this);
    if (onDropDown) onDropDown();
}

void ComboBox::userSelect(int32_t index) {
    if (!enabled) return;
    select(index);
    if (onChange) onChange();
}

ToolButton& ToolBar::addButton(std::string buttonName, ButtonStyle style, int32_t imageIndex) {
    auto button = std::make_unique<ToolButton>(form(), std::move(buttonName), style);
    button->imageIndex = imageIndex;
    button->width = buttonWidth;
    button->height = height;
    // The new button is not in the list yet, so it moves right by the widths of those before it:
    // 46 after two of width 23.
    for (const auto& b : buttons) button->position.x += b->width;
    button->position.y = position.y;
    buttons.push_back(std::move(button));
    return *buttons.back();
}

ComboBox& ToolBar::addComboBox(std::string boxName) {
    // A toolbar has one combo box: a second call destroys the first, and references to it end
    // there. Buttons added later do not move the box.
    comboBox = std::make_unique<ComboBox>(form(), std::move(boxName));
    for (const auto& b : buttons) comboBox->position.x += b->width;
    comboBox->position.y = position.y;
    return *comboBox;
}

Form::Form(WindowHandle parent)
    : window_(parent ? windowCreateChild(parent, formProc, this) : windowCreate(formProc, this)) {}

Form::~Form() {
    if (window_) windowDestroy(window_);
}

intptr_t Form::formProc(WindowHandle, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user) {
    Form& form = *static_cast<Form*>(user);
    auto it = form.handlers_.find(msg);
    return it == form.handlers_.end() ? 0 : it->second(wparam, lparam);
}

void Form::setFocus() { windowSetFocus(window_); }

// Without the first test, a null focus would equal the null window_ of a form that has none.
bool Form::focused() const { return window_ && windowFocus() == window_; }

void Form::processMessages() { pumpMessages(); }

void Form::mouseDownOver(const Control& control) {
    if (!window_) return;
    const Point at = control.position;
    // x goes in the low 16 bits and y in the high ones: (40, 5) gives 0x00050028. The mask keeps
    // the sign bits of a negative x out of y's half.
    const intptr_t where =
        static_cast<intptr_t>(static_cast<uint32_t>(at.y) << 16 | (static_cast<uint32_t>(at.x) & 0xFFFF));
    sendMessage(window_, kWmParentNotify, kWmLButtonDown, where);
    windowNotifyParents(window_, kWmLButtonDown, where);
}

}  // namespace plat::forms
