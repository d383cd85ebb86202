// Outlook in memory: an Application with its explorers, each explorer with
// its command bars, each bar with its controls (buttons, popups with their
// own controls, drop-downs), its caption and view, the items selected in it
// and its window. Every object keeps what it was told, so that a
// test checks the bars an add-in built, and fires its events as Outlook
// does: dispatch calls with the arguments reversed into the sinks advised at
// its connection point. A test makes the events happen (a new explorer, an
// activation, a close, a click) and can make adding a bar fail.
#pragma once
#include <string>
#include <vector>
#include "plat/office.h"
#include "plat/testing/fake_combo_box.h"
#include "plat/testing/fake_outlook_items.h"

namespace plat::testing {

// The connection point of one event interface and the firing of its events,
// for an object whose interface is I (and Extra).
template <class I, class... Extra>
class FakeEventSource : public com::Object<com::Dual<I>, com::IConnectionPointContainer, Extra...> {
public:
    explicit FakeEventSource(const com::GUID& events) : events_(*this, events) {}

    com::HRESULT FindConnectionPoint(const com::GUID& iid, com::IConnectionPoint** out) override {
        if (!out) return com::E_POINTER;
        *out = nullptr;
        if (iid != events_.eventIid()) return com::CONNECT_E_NOCONNECTION;
        events_.AddRef();
        *out = &events_;
        return com::S_OK;
    }
    // Calls member on every advised sink with the arguments in call order.
    void fire(com::DISPID member, std::vector<com::Variant> arguments) {
        com::DispParams params = com::DispParams::inCallOrder(std::move(arguments));
        events_.fire(member, params);
    }
    size_t sinkCount() const { return events_.sinks().size(); }

protected:
    com::ConnectionPoint events_;
};

class FakeControls;

// One control of any kind; it answers the interface of its kind only
// (ICommandBarButton, ICommandBarPopup or ICommandBarComboBox) and offers the
// events of a button or of a drop-down.
class FakeControl final : public com::Object<com::Dual<office::ICommandBarButton>, com::Dual<office::ICommandBarPopup>,
                                             office::ICommandBarComboBox, com::IConnectionPointContainer> {
public:
    FakeControl(int32_t type, bool temporary);
    ~FakeControl() override;

    int32_t type() const { return type_; }
    bool temporary() const { return temporary_; }
    const std::u16string& caption() const { return caption_; }
    bool beginGroup() const { return beginGroup_; }
    const std::u16string& tag() const { return tag_; }
    int32_t width() const { return width_; }
    int32_t style() const { return style_; }
    int32_t faceId() const { return faceId_; }  // -1 until one is set
    // A popup's controls (null for other kinds); a drop-down's entries.
    FakeControls* popupControls() const { return popupControls_.get(); }
    FakeComboBox& comboBox() const { return *combo_; }
    size_t sinkCount() const;

    // A click on a button: Click(this, CancelDefault); answers CancelDefault
    // as the sinks left it.
    bool click();
    // The user picks another entry of a drop-down: Change(this).
    void change();

    com::HRESULT QueryInterface(const com::GUID& iid, void** out) override;
    com::HRESULT FindConnectionPoint(const com::GUID& iid, com::IConnectionPoint** out) override;

    com::HRESULT get_Caption(std::u16string* caption) override;
    com::HRESULT put_Caption(const std::u16string& caption) override;
    com::HRESULT get_BeginGroup(bool* begins) override;
    com::HRESULT put_BeginGroup(bool begins) override;
    com::HRESULT get_Tag(std::u16string* tag) override;
    com::HRESULT put_Tag(const std::u16string& tag) override;
    com::HRESULT get_Type(int32_t* type) override;
    com::HRESULT get_Width(int32_t* width) override;
    com::HRESULT put_Width(int32_t width) override;
    com::HRESULT get_Style(int32_t* style) override;
    com::HRESULT put_Style(int32_t style) override;
    com::HRESULT get_FaceId(int32_t* faceId) override;
    com::HRESULT put_FaceId(int32_t faceId) override;
    com::HRESULT get_Controls(office::ICommandBarControls** controls) override;

    com::HRESULT Clear() override;
    com::HRESULT AddItem(const std::u16string& text, int32_t index) override;
    com::HRESULT get_ListIndex(int32_t* index) override;
    com::HRESULT put_ListIndex(int32_t index) override;
    com::HRESULT get_Text(std::u16string* text) override;
    com::HRESULT get_List(int32_t index, std::u16string* text) override;
    com::HRESULT get_ListCount(int32_t* count) override;

private:
    com::IDispatch* asDispatch() { return static_cast<com::Dual<office::ICommandBarButton>*>(this); }
    // The events of this kind of control; null for a popup.
    com::ConnectionPoint* events();

    int32_t type_;
    bool temporary_;
    std::u16string caption_, tag_;
    bool beginGroup_ = false;
    int32_t width_ = 0, style_ = 0, faceId_ = -1;
    com::Ptr<FakeControls> popupControls_;
    com::Ptr<FakeComboBox> combo_;
    com::ConnectionPoint buttonEvents_, comboEvents_;
};

class FakeControls final : public com::Object<com::Dual<office::ICommandBarControls>> {
public:
    const std::vector<com::Ptr<FakeControl>>& items() const { return items_; }

    com::HRESULT get_Count(int32_t* count) override;
    com::HRESULT get_Item(const com::Variant& index, office::ICommandBarControl** control) override;
    // Holds buttons, drop-downs and popups.
    com::HRESULT Add(int32_t type, bool temporary, office::ICommandBarControl** control) override;

private:
    std::vector<com::Ptr<FakeControl>> items_;
};

class FakeCommandBars;

class FakeCommandBar final : public com::Object<com::Dual<office::ICommandBar>> {
public:
    // Where Outlook puts a new bar before anyone moves it.
    static constexpr int32_t kOutlookLeft = 24, kOutlookTop = 48, kOutlookRowIndex = 3;

    FakeCommandBar(FakeCommandBars* owner, std::u16string name, int32_t position, bool temporary);

    const std::u16string& name() const { return name_; }
    bool temporary() const { return temporary_; }
    int32_t left() const { return left_; }
    int32_t top() const { return top_; }
    int32_t rowIndex() const { return rowIndex_; }
    int32_t position() const { return position_; }
    bool visible() const { return visible_; }
    bool deleted() const { return owner_ == nullptr; }
    FakeControls& controls() const { return *controls_; }
    // Makes the bar's properties fail from now on, as a bar whose window has
    // gone does.
    void breakDown() { broken_ = true; }

    com::HRESULT get_Name(std::u16string* name) override;
    com::HRESULT get_Controls(office::ICommandBarControls** controls) override;
    com::HRESULT Delete() override;
    com::HRESULT get_Left(int32_t* left) override;
    com::HRESULT put_Left(int32_t left) override;
    com::HRESULT get_Top(int32_t* top) override;
    com::HRESULT put_Top(int32_t top) override;
    com::HRESULT get_RowIndex(int32_t* rowIndex) override;
    com::HRESULT put_RowIndex(int32_t rowIndex) override;
    com::HRESULT get_Position(int32_t* position) override;
    com::HRESULT put_Position(int32_t position) override;
    com::HRESULT get_Visible(bool* visible) override;
    com::HRESULT put_Visible(bool visible) override;

private:
    friend class FakeCommandBars;
    com::HRESULT read(int32_t value, int32_t* out) const;
    com::HRESULT write(int32_t value, int32_t* field);

    FakeCommandBars* owner_;  // borrowed; null once deleted
    std::u16string name_;
    int32_t position_;
    bool temporary_;
    int32_t left_ = kOutlookLeft, top_ = kOutlookTop, rowIndex_ = kOutlookRowIndex;
    bool visible_ = true;
    bool broken_ = false;
    com::Ptr<FakeControls> controls_;
};

class FakeCommandBars final : public com::Object<com::Dual<office::ICommandBars>> {
public:
    ~FakeCommandBars() override;
    const std::vector<com::Ptr<FakeCommandBar>>& items() const { return items_; }
    // The bars with that name, in order.
    std::vector<com::Ptr<FakeCommandBar>> named(const std::u16string& name) const;
    // Makes Add fail (E_FAIL) while set.
    void failAdding(bool fail) { failAdding_ = fail; }

    com::HRESULT get_Count(int32_t* count) override;
    com::HRESULT get_Item(int32_t index, office::ICommandBar** bar) override;
    com::HRESULT Add(const std::u16string& name, int32_t position, const com::Variant& menuBar, bool temporary,
                     office::ICommandBar** bar) override;

private:
    friend class FakeCommandBar;
    void remove(FakeCommandBar* bar);

    std::vector<com::Ptr<FakeCommandBar>> items_;
    bool failAdding_ = false;
};

class FakeExplorer final : public FakeEventSource<office::IOutlookExplorer, band::IOleWindow> {
public:
    FakeExplorer();
    FakeCommandBars& commandBars() const { return *bars_; }
    // What the window shows: its title, its view's name (reading the view
    // fails with viewFailure as the message while that is not empty), the
    // selected items, and its window (null at the start).
    void setCaption(std::u16string caption) { caption_ = std::move(caption); }
    void setCurrentView(std::u16string view) { view_ = std::move(view); }
    void failView(std::u16string message) { viewFailure_ = std::move(message); }
    FakeItems& selection() const { return *selection_; }
    void setWindow(WindowHandle window) { window_ = window; }
    // Fires Activate.
    void activate();
    // Fires BeforeFolderSwitch(folder, Cancel) and answers Cancel as the
    // sinks left it.
    bool beforeFolderSwitch(com::Ptr<com::IDispatch> folder);

    com::HRESULT get_CommandBars(office::ICommandBars** bars) override;
    com::HRESULT get_Caption(std::u16string* caption) override;
    com::HRESULT get_CurrentView(std::u16string* view) override;
    com::HRESULT get_Selection(office::IOutlookSelection** selection) override;
    com::HRESULT GetWindow(WindowHandle* window) override;
    com::HRESULT ContextSensitiveHelp(bool enterMode) override;

private:
    com::Ptr<FakeCommandBars> bars_;
    std::u16string caption_ = u"Inbox - Microsoft Outlook";
    std::u16string view_ = u"Messages";
    std::u16string viewFailure_;
    com::Ptr<FakeItems> selection_;
    WindowHandle window_ = nullptr;
};

class FakeExplorers final : public FakeEventSource<office::IOutlookExplorers> {
public:
    FakeExplorers();
    const std::vector<com::Ptr<FakeExplorer>>& items() const { return items_; }

    com::HRESULT get_Count(int32_t* count) override;
    com::HRESULT Item(int32_t index, office::IOutlookExplorer** explorer) override;

private:
    friend class FakeOutlook;
    std::vector<com::Ptr<FakeExplorer>> items_;
};

// The Application.
class FakeOutlook final : public FakeEventSource<office::IOutlookApplication> {
public:
    FakeOutlook();
    FakeExplorers& explorers() const { return *explorers_; }
    // An explorer that is open already (no event).
    com::Ptr<FakeExplorer> addExplorer();
    // A window the user opens: fires NewExplorer(the explorer).
    com::Ptr<FakeExplorer> openExplorer();
    // The user closes a window: fires its Close, then it leaves Explorers.
    void closeExplorer(const com::Ptr<FakeExplorer>& explorer);

    com::HRESULT get_Explorers(office::IOutlookExplorers** explorers) override;

private:
    com::Ptr<FakeExplorers> explorers_;
};

}  // namespace plat::testing
