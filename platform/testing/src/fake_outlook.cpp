// Outlook in memory.
#include "plat/testing/fake_outlook.h"
#include <algorithm>

namespace plat::testing {

using namespace com;
using namespace office;

namespace {

// Hands a held object out as one of its interfaces, with a reference.
template <class I, class T>
HRESULT handOut(const Ptr<T>& object, I** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // This is how a control that is no popup answers get_Controls: its nested collection was never
    // made.
    if (!object) return E_FAIL;
    // Goes through QueryInterface, which takes the caller's reference and lets an object refuse an
    // interface it does not offer at the moment, as FakeControl does.
    return object->QueryInterface(I::kIid, reinterpret_cast<void**>(out));
}

template <class T>
HRESULT answer(const T& value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

// An item of a collection numbered from 1.
template <class T>
const Ptr<T>* itemAt(const std::vector<Ptr<T>>& items, int32_t index) {
    // Index 1 is the first item; 0 and size + 1 give null. The result points into the vector, so
    // it must be used before items are added or removed.
    if (index < 1 || index > static_cast<int32_t>(items.size())) return nullptr;
    return &items[static_cast<size_t>(index - 1)];
}

}  // namespace

// ---- controls -----------------------------------------------------------------

FakeControl::FakeControl(int32_t type, bool temporary)
    : type_(type),
      temporary_(temporary),
      combo_(make<FakeComboBox>()),
      buttonEvents_(*this, kCommandBarButtonEvents),
      comboEvents_(*this, kCommandBarComboBoxEvents) {
    // Only a popup has nested controls; for the other kinds the pointer stays null.
    if (type_ == kControlPopup) popupControls_ = make<FakeControls>();
}

FakeControl::~FakeControl() = default;

// The one connection point that fits the control's kind, or null for a popup, which raises no
// events here. FindConnectionPoint relies on this to refuse sinks for the wrong event interface.
ConnectionPoint* FakeControl::events() {
    if (type_ == kControlButton) return &buttonEvents_;
    if (type_ == kControlDropdown) return &comboEvents_;
    return nullptr;
}

size_t FakeControl::sinkCount() const {
    return type_ == kControlButton ? buttonEvents_.sinks().size() : comboEvents_.sinks().size();
}

// Raises Click as a user's press would and tells whether a sink asked to cancel the default
// action. A control that is no button raises nothing and returns false.
bool FakeControl::click() {
    VARIANT_BOOL cancelDefault = VARIANT_FALSE;
    // The sink gets the address of cancelDefault and writes its answer there, so the variable has
    // to live until fire returns and is read only afterwards.
    DispParams params =
        DispParams::inCallOrder({Variant::dispatch(Ptr<IDispatch>(asDispatch())), Variant::boolRef(&cancelDefault)});
    if (ConnectionPoint* point = events(); point && type_ == kControlButton) point->fire(kDispidClick, params);
    return cancelDefault != VARIANT_FALSE;
}

void FakeControl::change() {
    DispParams params = DispParams::inCallOrder({Variant::dispatch(Ptr<IDispatch>(asDispatch()))});
    // Raises Change without touching the selection; a test sets the list index first if the sink
    // is to read a new choice.
    if (type_ == kControlDropdown) comboEvents_.fire(kDispidChange, params);
}

HRESULT FakeControl::QueryInterface(const GUID& iid, void** out) {
    // Only the interface of its own kind.
    const bool refused = (iid == ICommandBarButton::kIid && type_ != kControlButton) ||
                         (iid == ICommandBarPopup::kIid && type_ != kControlPopup) ||
                         (iid == ICommandBarComboBox::kIid && type_ != kControlDropdown);
    // The class implements the interfaces of all three kinds, so the base would hand out each of
    // them. Refusing here makes a button look like a button only to code that probes for the kind.
    if (refused) {
        if (out) *out = nullptr;
        return out ? E_NOINTERFACE : E_POINTER;
    }
    return Object::QueryInterface(iid, out);
}

HRESULT FakeControl::FindConnectionPoint(const GUID& iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    ConnectionPoint* point = events();
    // Both conditions matter: a popup has no point at all, and a button does not answer for the
    // combo box events, nor a dropdown for the button events.
    if (!point || point->eventIid() != iid) return CONNECT_E_NOCONNECTION;
    // The reference handed to the caller, who has to release it.
    point->AddRef();
    *out = point;
    return S_OK;
}

HRESULT FakeControl::get_Caption(std::u16string* caption) { return answer(caption_, caption); }
HRESULT FakeControl::put_Caption(const std::u16string& caption) {
    caption_ = caption;
    return S_OK;
}
HRESULT FakeControl::get_BeginGroup(bool* begins) { return answer(beginGroup_, begins); }
HRESULT FakeControl::put_BeginGroup(bool begins) {
    beginGroup_ = begins;
    return S_OK;
}
HRESULT FakeControl::get_Tag(std::u16string* tag) { return answer(tag_, tag); }
HRESULT FakeControl::put_Tag(const std::u16string& tag) {
    tag_ = tag;
    return S_OK;
}
HRESULT FakeControl::get_Type(int32_t* type) { return answer(type_, type); }
HRESULT FakeControl::get_Width(int32_t* width) { return answer(width_, width); }
HRESULT FakeControl::put_Width(int32_t width) {
    width_ = width;
    return S_OK;
}
HRESULT FakeControl::get_Style(int32_t* style) { return answer(style_, style); }
HRESULT FakeControl::put_Style(int32_t style) {
    style_ = style;
    return S_OK;
}
HRESULT FakeControl::get_FaceId(int32_t* faceId) { return answer(faceId_, faceId); }
HRESULT FakeControl::put_FaceId(int32_t faceId) {
    faceId_ = faceId;
    return S_OK;
}
HRESULT FakeControl::get_Controls(ICommandBarControls** controls) { return handOut(popupControls_, controls); }

// The list calls go to the inner combo box without looking at the control's kind; QueryInterface
// is what keeps callers of a button or popup from getting ICommandBarComboBox.
HRESULT FakeControl::Clear() { return combo_->Clear(); }
HRESULT FakeControl::AddItem(const std::u16string& text, int32_t index) { return combo_->AddItem(text, index); }
HRESULT FakeControl::get_ListIndex(int32_t* index) { return combo_->get_ListIndex(index); }
HRESULT FakeControl::put_ListIndex(int32_t index) { return combo_->put_ListIndex(index); }
HRESULT FakeControl::get_Text(std::u16string* text) { return combo_->get_Text(text); }
HRESULT FakeControl::get_List(int32_t index, std::u16string* text) { return combo_->get_List(index, text); }
HRESULT FakeControl::get_ListCount(int32_t* count) { return combo_->get_ListCount(count); }

HRESULT FakeControls::get_Count(int32_t* count) { return answer(static_cast<int32_t>(items_.size()), count); }

HRESULT FakeControls::get_Item(const Variant& index, ICommandBarControl** control) {
    if (!control) return E_POINTER;
    *control = nullptr;
    // The index may come by reference, so it is followed to the value before its type is looked
    // at.
    const Variant& key = index.deref();
    const Ptr<FakeControl>* found = nullptr;
    // A number counts from 1, a string is compared with the captions exactly. Of several controls
    // with the same caption the first added is found; an index of another type finds nothing and
    // ends in E_INVALIDARG.
    if (const int32_t* number = key.asInt32()) found = itemAt(items_, *number);
    if (const std::u16string* caption = key.asString()) {
        auto it = std::find_if(items_.begin(), items_.end(),
                               [caption](const Ptr<FakeControl>& c) { return c->caption() == *caption; });
        if (it != items_.end()) found = &*it;
    }
    return found ? handOut(*found, control) : E_INVALIDARG;
}

HRESULT FakeControls::Add(int32_t type, bool temporary, ICommandBarControl** control) {
    if (!control) return E_POINTER;
    *control = nullptr;
    // Checked before anything is made, so a refused kind leaves the collection unchanged.
    if (type != kControlButton && type != kControlDropdown && type != kControlPopup) return E_INVALIDARG;
    items_.push_back(make<FakeControl>(type, temporary));
    // The collection keeps its own reference, so the control stays in the bar after the caller
    // releases the one it gets here.
    return handOut(items_.back(), control);
}

// ---- bars ---------------------------------------------------------------------

FakeCommandBar::FakeCommandBar(FakeCommandBars* owner, std::u16string name, int32_t position, bool temporary)
    : owner_(owner),
      name_(std::move(name)),
      position_(position),
      temporary_(temporary),
      controls_(make<FakeControls>()) {}

// The placement properties pass through read and write, so a broken bar fails them all with E_FAIL
// and keeps its values. Name, Controls and Delete do not look at broken_ and go on working.
HRESULT FakeCommandBar::read(int32_t value, int32_t* out) const { return broken_ ? E_FAIL : answer(value, out); }

HRESULT FakeCommandBar::write(int32_t value, int32_t* field) {
    if (broken_) return E_FAIL;
    *field = value;
    return S_OK;
}

HRESULT FakeCommandBar::get_Name(std::u16string* name) { return answer(name_, name); }
HRESULT FakeCommandBar::get_Controls(ICommandBarControls** controls) { return handOut(controls_, controls); }

HRESULT FakeCommandBar::Delete() {
    // A bar has no owner once it is deleted or its collection is gone, so a second Delete fails
    // instead of removing anything.
    if (!owner_) return E_FAIL;
    // The owner drops its reference: keep this one alive to the end.
    Ptr<FakeCommandBar> self(this);
    owner_->remove(this);
    owner_ = nullptr;
    return S_OK;
}

HRESULT FakeCommandBar::get_Left(int32_t* left) { return read(left_, left); }
HRESULT FakeCommandBar::put_Left(int32_t left) { return write(left, &left_); }
HRESULT FakeCommandBar::get_Top(int32_t* top) { return read(top_, top); }
HRESULT FakeCommandBar::put_Top(int32_t top) { return write(top, &top_); }
HRESULT FakeCommandBar::get_RowIndex(int32_t* rowIndex) { return read(rowIndex_, rowIndex); }
HRESULT FakeCommandBar::put_RowIndex(int32_t rowIndex) { return write(rowIndex, &rowIndex_); }
HRESULT FakeCommandBar::get_Position(int32_t* position) { return read(position_, position); }
HRESULT FakeCommandBar::put_Position(int32_t position) { return write(position, &position_); }
// Visible is a bool and cannot go through the int32_t helpers, so it checks broken_ itself.
HRESULT FakeCommandBar::get_Visible(bool* visible) { return broken_ ? E_FAIL : answer(visible_, visible); }
HRESULT FakeCommandBar::put_Visible(bool visible) {
    if (broken_) return E_FAIL;
    visible_ = visible;
    return S_OK;
}

FakeCommandBars::~FakeCommandBars() {
    // A bar may be held by others and outlive its collection. Clearing the plain back pointer
    // makes a later Delete answer E_FAIL where it would otherwise call into a destroyed object.
    for (const Ptr<FakeCommandBar>& bar : items_) bar->owner_ = nullptr;
}

// Returns a list because Add accepts a name that is already taken, which lets a test count
// duplicate bars. The returned references keep the bars alive even if they are deleted meanwhile.
std::vector<Ptr<FakeCommandBar>> FakeCommandBars::named(const std::u16string& name) const {
    std::vector<Ptr<FakeCommandBar>> out;
    for (const Ptr<FakeCommandBar>& bar : items_)
        if (bar->name() == name) out.push_back(bar);
    return out;
}

void FakeCommandBars::remove(FakeCommandBar* bar) {
    // Compares addresses, not names, so other bars of the same name stay.
    std::erase_if(items_, [bar](const Ptr<FakeCommandBar>& b) { return b.get() == bar; });
}

HRESULT FakeCommandBars::get_Count(int32_t* count) { return answer(static_cast<int32_t>(items_.size()), count); }

HRESULT FakeCommandBars::get_Item(int32_t index, ICommandBar** bar) {
    const Ptr<FakeCommandBar>* found = itemAt(items_, index);
    // A missing output pointer is reported ahead of the bad index, and a usable one is set to
    // null.
    if (!found) {
        if (bar) *bar = nullptr;
        return bar ? E_INVALIDARG : E_POINTER;
    }
    return handOut(*found, bar);
}

HRESULT FakeCommandBars::Add(const std::u16string& name, int32_t position, const Variant&, bool temporary,
                             ICommandBar** bar) {
    if (!bar) return E_POINTER;
    *bar = nullptr;
    // Simulates a failed Add: the caller gets null and the collection does not grow.
    if (failAdding_) return E_FAIL;
    items_.push_back(make<FakeCommandBar>(this, name, position, temporary));
    return handOut(items_.back(), bar);
}

// ---- explorers and the application -----------------------------------------

FakeExplorer::FakeExplorer()
    : FakeEventSource(kExplorerEvents), bars_(make<FakeCommandBars>()), selection_(make<FakeItems>()) {}

void FakeExplorer::activate() { fire(kDispidActivate, {}); }

// Raises the event that comes before a folder change and returns true if a sink set cancel. The
// folder shown is not tracked here; the caller decides what to do with the answer.
bool FakeExplorer::beforeFolderSwitch(Ptr<IDispatch> folder) {
    VARIANT_BOOL cancel = VARIANT_FALSE;
    fire(kDispidBeforeFolderSwitch, {Variant::dispatch(std::move(folder)), Variant::boolRef(&cancel)});
    return cancel != VARIANT_FALSE;
}

HRESULT FakeExplorer::get_CommandBars(ICommandBars** bars) { return handOut(bars_, bars); }
HRESULT FakeExplorer::get_Caption(std::u16string* caption) { return answer(caption_, caption); }

HRESULT FakeExplorer::get_CurrentView(std::u16string* view) {
    // With a failure text set, the call leaves its output alone and publishes the text as error
    // information before failing, so that callers can read the description along with E_FAIL.
    if (viewFailure_.empty()) return answer(view_, view);
    setErrorInfo(viewFailure_);
    return E_FAIL;
}

// Hands out the same selection object on each call, so items a test adds or clears later are seen
// through a pointer fetched earlier.
HRESULT FakeExplorer::get_Selection(IOutlookSelection** selection) { return handOut(selection_, selection); }
HRESULT FakeExplorer::GetWindow(WindowHandle* window) { return answer(window_, window); }
HRESULT FakeExplorer::ContextSensitiveHelp(bool) { return E_NOTIMPL; }

FakeExplorers::FakeExplorers() : FakeEventSource(kExplorersEvents) {}

HRESULT FakeExplorers::get_Count(int32_t* count) { return answer(static_cast<int32_t>(items_.size()), count); }

HRESULT FakeExplorers::Item(int32_t index, IOutlookExplorer** explorer) {
    const Ptr<FakeExplorer>* found = itemAt(items_, index);
    if (!found) {
        if (explorer) *explorer = nullptr;
        return explorer ? E_INVALIDARG : E_POINTER;
    }
    return handOut(*found, explorer);
}

FakeOutlook::FakeOutlook() : FakeEventSource(kApplicationEvents), explorers_(make<FakeExplorers>()) {}

// Adds an explorer silently, as one that was open before the code under test connected;
// openExplorer is the variant that raises the event.
Ptr<FakeExplorer> FakeOutlook::addExplorer() {
    explorers_->items_.push_back(make<FakeExplorer>());
    return explorers_->items_.back();
}

Ptr<FakeExplorer> FakeOutlook::openExplorer() {
    // Added before the event is raised, so a sink that reads Count or Item during NewExplorer
    // already finds the new explorer there.
    Ptr<FakeExplorer> explorer = addExplorer();
    Ptr<IOutlookExplorer> asExplorer(explorer.get());
    explorers_->fire(kDispidNewExplorer, {Variant::dispatch(Ptr<IDispatch>(asExplorer.get()))});
    return explorer;
}

void FakeOutlook::closeExplorer(const Ptr<FakeExplorer>& explorer) {
    // Close is raised while the explorer is still in the list, so a sink that counts explorers in
    // its handler sees this one included: closing the last one gives 1, not 0. Only then does the
    // list drop its reference.
    explorer->fire(kDispidClose, {});
    std::erase(explorers_->items_, explorer);
}

HRESULT FakeOutlook::get_Explorers(IOutlookExplorers** explorers) { return handOut(explorers_, explorers); }

}  // namespace plat::testing
