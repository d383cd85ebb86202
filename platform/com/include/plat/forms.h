// A headless forms layer: a form with its window, a cool bar holding a tool
// bar of buttons, a combo box, image lists and popup menus. Nothing is drawn
// and no control has a window of its own: the controls keep their properties
// (sizes, fonts and images included) and run their events, and the user's
// acts (a click, a choice in a list or a menu) are calls that tests and the
// host's glue make. A press on a control tells the form's window and its
// parents with WM_PARENTNOTIFY, as a control window would.
//
// A form and its controls belong to the thread that made the form.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "plat/export.h"
#include "plat/window.h"

namespace plat::forms {

using Notify = std::function<void()>;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Font {
    std::string name;
    int32_t height = 0;
};

class Form;
class PopupMenu;

// The images of a tool bar, by index; only their size and count are kept.
struct ImageList {
    std::string name;
    int32_t width = 16;
    int32_t height = 16;
    int32_t count = 0;
};

class PLAT_API Control {
public:
    Control(Form& owner, std::string controlName) : name(std::move(controlName)), form_(owner) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& form() const { return form_; }
    // Where the control sits on the screen (its form's origin plus its own).
    Point screenPosition() const;

    std::string name;
    Point position;  // in the form's client area
    int32_t width = 0;
    int32_t height = 0;
    bool enabled = true;
    bool visible = true;

private:
    Form& form_;
};

class PLAT_API MenuItem {
public:
    MenuItem(PopupMenu& owner, std::string itemName, std::string itemCaption)
        : name(std::move(itemName)), caption(std::move(itemCaption)), menu_(owner) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    bool isSeparator() const { return caption == "-"; }
    // Sets the check mark; checking a radio item clears the other radio
    // items of its group in the same menu.
    void setChecked(bool on);
    // The user chooses the item: nothing happens when it is disabled or a
    // separator.
    void click();

    PopupMenu& menu() const { return menu_; }

    std::string name;
    std::string caption;
    bool checked = false;
    bool radioItem = false;
    int32_t groupIndex = 0;
    bool enabled = true;
    Notify onClick;

private:
    PopupMenu& menu_;
};

class PLAT_API PopupMenu {
public:
    explicit PopupMenu(std::string menuName) : name(std::move(menuName)) {}
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    MenuItem& add(std::string itemName, std::string caption);
    MenuItem& addSeparator() { return add("", "-"); }
    // Null when no item has that name.
    MenuItem* find(const std::string& itemName) const;
    // Opens the menu at a screen position: onPopup runs first (to set checks
    // and enabled states), then the menu shows there until the user chooses.
    void popup(Point at);

    std::string name;
    std::vector<std::unique_ptr<MenuItem>> items;
    Notify onPopup;
    std::optional<Point> shownAt;  // where it last opened
    int32_t timesShown = 0;
};

enum class ButtonStyle { Button, DropDown, Separator };

class PLAT_API ToolButton : public Control {
public:
    ToolButton(Form& owner, std::string buttonName, ButtonStyle buttonStyle)
        : Control(owner, std::move(buttonName)), style(buttonStyle) {}
    // The user presses and releases the button: the form hears of the press,
    // then onClick runs (not for a disabled button or a separator).
    void click();
    // The user presses the arrow of a drop-down button: its menu opens just
    // below the button.
    void dropDown();

    ButtonStyle style;
    int32_t imageIndex = -1;
    PopupMenu* dropdownMenu = nullptr;  // borrowed
    Notify onClick;
};

enum class ComboStyle { DropDown, DropDownList };

class PLAT_API ComboBox : public Control {
public:
    ComboBox(Form& owner, std::string boxName) : Control(owner, std::move(boxName)) {}

    // The selected entry's text; empty when none is selected.
    std::string text() const;
    // Changes of the list between beginUpdate and the matching endUpdate
    // count as one; updating() tells whether such a batch is open.
    void beginUpdate() { ++updateDepth_; }
    void endUpdate();
    bool updating() const { return updateDepth_ > 0; }
    int32_t batches() const { return batches_; }
    // Selects an entry by index; -1 or an index outside the list selects
    // nothing. onChange does not run: only the user's choice runs it.
    void select(int32_t index);
    // The user opens the list (onDropDown runs), or chooses an entry in it
    // (the entry is selected, then onChange runs).
    void userDropDown();
    void userSelect(int32_t index);

    ComboStyle style = ComboStyle::DropDown;
    std::vector<std::string> items;
    int32_t itemIndex = -1;
    Notify onChange;
    Notify onDropDown;

private:
    int32_t updateDepth_ = 0;
    int32_t batches_ = 0;
};

class PLAT_API ToolBar : public Control {
public:
    using Control::Control;
    ToolButton& addButton(std::string buttonName, ButtonStyle style, int32_t imageIndex = -1);
    ToolButton& addSeparator() { return addButton("", ButtonStyle::Separator); }
    // The combo box placed on the bar after the buttons added so far.
    ComboBox& addComboBox(std::string boxName);

    int32_t buttonWidth = 23;
    bool flat = false;
    bool showHints = true;
    const ImageList* images = nullptr;  // borrowed
    std::vector<std::unique_ptr<ToolButton>> buttons;
    std::unique_ptr<ComboBox> comboBox;
};

// A bar of bands, each holding one control.
class PLAT_API CoolBar : public Control {
public:
    using Control::Control;
    struct Band {
        Control* control = nullptr;  // borrowed
        int32_t minHeight = 0;
        bool fixedSize = false;
    };
    std::vector<Band> bands;
};

enum class BorderStyle { None, Sizeable };

// A form and its window. Messages to the window go to the handler given for
// them (answering 0 when there is none). The window is destroyed with the
// form.
class PLAT_API Form {
public:
    using MessageHandler = std::function<intptr_t(uintptr_t wparam, intptr_t lparam)>;

    // The window is a child of parent, or a top-level window when parent is
    // null; handle() is null when parent is invalid.
    explicit Form(WindowHandle parent);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    WindowHandle handle() const { return window_; }
    void onMessage(uint32_t msg, MessageHandler handler) { handlers_[msg] = std::move(handler); }
    // Gives the form's window the keyboard focus.
    void setFocus();
    bool focused() const;
    // Runs the messages waiting for the form's thread.
    static void processMessages();
    // The user presses a mouse button over one of the form's controls.
    void mouseDownOver(const Control& control);
    Point clientToScreen(Point p) const { return {origin.x + p.x, origin.y + p.y}; }

    std::string name;
    BorderStyle borderStyle = BorderStyle::Sizeable;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    Font font;
    bool showHints = false;
    Point origin;  // the client area's top left corner on the screen

private:
    static intptr_t formProc(WindowHandle w, uint32_t msg, uintptr_t wparam, intptr_t lparam, void* user);

    WindowHandle window_ = nullptr;
    std::map<uint32_t, MessageHandler> handlers_;
};

}  // namespace plat::forms
