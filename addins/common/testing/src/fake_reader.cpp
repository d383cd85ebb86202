// The stand-in reading application.
#include "addin/testing/fake_reader.h"
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include "plat/codepage.h"

namespace addin::testing {

using namespace plat;
using namespace plat::com;

namespace {

const char16_t* const kStopNotEnabled = u"Stop is not enabled";

// Gives an empty text for a variant that holds no string, so the recorded call still has a place
// for that argument.
std::string variantText(const Variant& v) {
    const std::u16string* s = v.deref().asString();
    return s ? toAnsiCodePage(*s) : std::string();
}
std::string yesNo(VARIANT_BOOL b) { return b ? "true" : "false"; }
// COM's true is -1 rather than 1, so the conversion goes through the named constants.
VARIANT_BOOL wordBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }

// The panels exist only to be found by title, so their window procedure answers 0 to every
// message.
intptr_t panelProc(WindowHandle, uint32_t, uintptr_t, intptr_t, void*) { return 0; }

}  // namespace

// One started reader. Its owner is null once the reader has gone away; from
// then on every call fails as a call into a process that is no more.
class FakeReaderServer final : public Object<IParlatrixIntf, IConnectionPointContainer> {
public:
    explicit FakeReaderServer(FakeReader& owner) : owner_(&owner) {}
    // Clients may still hold references to this object after its reader is gone. Clearing the
    // owner makes their calls fail instead of reaching a FakeReader that may no longer exist.
    void leave() { owner_ = nullptr; }
    size_t sinks() const { return events_.sinks().size(); }
    // Calls the connected sinks directly, so their handlers run before raise returns. The events
    // carry no arguments.
    void raise(DISPID event) {
        DispParams none;
        events_.fire(event, none);
    }

    HRESULT GetTypeInfoCount(uint32_t* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    // The add-ins call the reader through its dual interface's slots only.
    HRESULT GetIDsOfNames(const std::u16string*, uint32_t count, DISPID* ids) override {
        if (!ids) return E_POINTER;
        std::fill(ids, ids + count, DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, uint16_t, DispParams*, Variant*, ExcepInfo*, uint32_t*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

    HRESULT SpeakText(const char* text, const char* voice) override {
        return speak("SpeakText(" + str(text) + ", " + str(voice) + ")");
    }
    HRESULT AddText(const char* text) override { return speak("AddText(" + str(text) + ")"); }
    HRESULT Initialized(WordBool* initialized) override {
        // The poll is counted only after call has succeeded, so a scripted failure of Initialized
        // doesn't use one up.
        return answer("Initialized", initialized, [this] { return wordBool(owner_->poll()); });
    }
    HRESULT Stop() override {
        if (HRESULT hr = call("Stop"); FAILED(hr)) return hr;
        // Stopping an idle reader is an error with a message, so a client has to ask Ready first
        // or handle the failure.
        if (!owner_->busy_) {
            setErrorInfo(kStopNotEnabled);
            return E_FAIL;
        }
        // Stopping takes the same path as a reading that ends by itself, so the client gets the
        // idle message and event 2 here too.
        owner_->finishReading();
        return S_OK;
    }
    HRESULT get_WindowHidden(WordBool* hidden) override {
        return getFlag("get_WindowHidden", hidden, &FakeReader::windowHidden_);
    }
    HRESULT put_WindowHidden(WordBool hidden) override {
        return putFlag("put_WindowHidden", hidden, &FakeReader::windowHidden_);
    }
    HRESULT Voices(Variant* names) override {
        return answer("Voices", names, [this] {
            // The list is built anew for each question with the scripted lower bound, so a test
            // can check that clients respect bounds other than 0.
            VariantArray list(owner_->voicesLowerBound_);
            for (const std::u16string& name : owner_->voices_) list.append(Variant::string(name));
            return Variant::array(std::move(list));
        });
    }
    HRESULT ShowAbout() override { return show("ShowAbout", addin::kAboutTitle); }
    HRESULT ShowOptions() override { return show("ShowOptions", addin::kOptionsTitle); }
    HRESULT ShowVoicesAndFileOptions() override {
        return show("ShowVoicesAndFileOptions", addin::kVoicesAndFileOptionsTitle);
    }
    HRESULT SpeakVariant(const Variant& text, const Variant& voice) override {
        return speak("SpeakVariant(" + variantText(text) + ", " + variantText(voice) + ")");
    }
    HRESULT DefaultVoice(Variant* name) override {
        return answer("DefaultVoice", name, [this] { return Variant::string(owner_->defaultVoice_); });
    }
    HRESULT AddArticle(const char* text, const char* title, const char* third) override {
        return speak("AddArticle(" + str(text) + ", " + str(title) + ", " + str(third) + ")");
    }
    HRESULT Ready(WordBool* ready) override {
        return answer("Ready", ready, [this] { return wordBool(!owner_->busy_); });
    }
    // The code is recorded and has no other effect on the reader.
    HRESULT ClientCode(int32_t code) override { return call("ClientCode(" + std::to_string(code) + ")"); }
    HRESULT ArticleMode(int32_t* mode) override {
        return answer("ArticleMode", mode, [this] { return owner_->articleMode_; });
    }
    HRESULT get_ClipboardCapture(WordBool* capture) override {
        return getFlag("get_ClipboardCapture", capture, &FakeReader::clipboardCapture_);
    }
    HRESULT put_ClipboardCapture(WordBool capture) override {
        return putFlag("put_ClipboardCapture", capture, &FakeReader::clipboardCapture_);
    }
    // Only the window is kept, for later word and idle messages; kind and notify are just
    // recorded.
    HRESULT SetNotifyWindow(int32_t kind, uintptr_t window, WordBool notify) override {
        std::string args = std::to_string(kind) + ", " + std::to_string(window) + ", " + yesNo(notify);
        if (HRESULT hr = call("SetNotifyWindow(" + args + ")"); FAILED(hr)) return hr;
        owner_->notifyWindow_ = reinterpret_cast<WindowHandle>(window);
        return S_OK;
    }
    HRESULT AddArticleVariant(const Variant& text, const Variant& title, const Variant& third) override {
        return speak("AddArticleVariant(" + variantText(text) + ", " + variantText(title) + ", " + variantText(third) +
                     ")");
    }

    HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != events_.eventIid()) return CONNECT_E_NOCONNECTION;
        *out = &events_;
        // The caller receives the member itself, not a copy, with a reference it has to release.
        events_.AddRef();
        return S_OK;
    }

private:
    // A null text is recorded as empty, since building a std::string from null is undefined.
    static std::string str(const char* s) { return s ? s : ""; }

    // Records the call, or fails it when the reader has gone away.
    HRESULT call(std::string what) {
        if (!owner_) {
            setErrorInfo(u"The object invoked has disconnected from its clients.");
            return RPC_E_DISCONNECTED;
        }
        // The name is cut out before the text is moved into the record. "AddText(Hola)" gives
        // "AddText", and a call without brackets gives its whole text.
        const std::string member = what.substr(0, what.find('('));
        owner_->record(std::move(what));
        // The call is already recorded at this point, so a scripted failure still appears in
        // calls().
        for (const auto& [failing, message] : owner_->failures_) {
            if (failing != member) continue;
            setErrorInfo(message);
            return E_FAIL;
        }
        return S_OK;
    }
    // Records a question and answers it with what value() gives (asked
    // only when the reader still runs).
    template <class T, class Value>
    HRESULT answer(const char* what, T* out, Value value) {
        // Checked before call, so a question with a null pointer is neither recorded nor answered.
        if (!out) return E_POINTER;
        if (HRESULT hr = call(what); FAILED(hr)) return hr;
        *out = value();
        return S_OK;
    }
    // The pointer to member lets one helper serve both the window and the clipboard flag; putFlag
    // is its counterpart.
    HRESULT getFlag(const char* what, WordBool* out, bool FakeReader::*flag) {
        return answer(what, out, [&] { return wordBool(owner_->*flag); });
    }
    HRESULT putFlag(const char* what, WordBool value, bool FakeReader::*flag) {
        if (HRESULT hr = call(std::string(what) + "(" + yesNo(value) + ")"); FAILED(hr)) return hr;
        // Any value other than VARIANT_FALSE counts as true, so a client passing 1 instead of -1
        // is understood.
        owner_->*flag = value != VARIANT_FALSE;
        return S_OK;
    }
    // Shared by all slots that hand over text. The reader stays busy until Stop, finishReading,
    // setBusy(false) or a new start; no time limit ends a reading.
    HRESULT speak(std::string what) {
        if (HRESULT hr = call(std::move(what)); FAILED(hr)) return hr;
        owner_->busy_ = true;
        return S_OK;
    }
    HRESULT show(const char* what, const char* title) {
        if (HRESULT hr = call(what); FAILED(hr)) return hr;
        owner_->openPanel(title);
        return S_OK;
    }

    // Not owned; FakeReader clears it through leave before it goes away.
    FakeReader* owner_;
    ConnectionPoint events_{*this, addin::kParlatrixEvents};
};

// Creating the class connects to the running reader, or starts one.
class FakeReader::Factory final : public Object<IClassFactory> {
public:
    explicit Factory(FakeReader& reader) : reader_(reader) {}
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
        if (out) *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        if (!out) return E_POINTER;
        // A reader started by creating the class has no window to tell, so its client learns of
        // the initialisation by polling or by the event.
        if (!reader_.running()) reader_.startServer(nullptr);
        // QueryInterface both checks that the wanted interface exists and takes the caller's
        // reference.
        return reader_.running_->QueryInterface(iid, out);
    }
    HRESULT LockServer(bool) override { return S_OK; }

private:
    FakeReader& reader_;
};

FakeReader::FakeReader() {
    Ptr<Factory> factory = make<Factory>(*this);
    registerClassObject(addin::kParlatrixClass, factory->unknown(), &factoryCookie_);
}

FakeReader::~FakeReader() {
    // The reader is cut off first, so references that outlive this object no longer point into it.
    goAway();
    revokeClassObject(factoryCookie_);
}

void FakeReader::start(WindowHandle notify) {
    if (!running()) startServer(notify);
}

void FakeReader::launch(const std::string& arguments) {
    static const std::string kHandle = "-handle=";
    WindowHandle notify = nullptr;
    std::istringstream words(arguments);
    for (std::string word; words >> word;)
        if (word.compare(0, kHandle.size(), kHandle) == 0)
            notify = windowOfNumber(std::strtoull(word.c_str() + kHandle.size(), nullptr, 10));
    // If a reader already runs, start does nothing and the window named here is dropped. With
    // several -handle words the last one counts.
    start(notify);
}

void FakeReader::initialize() {
    if (running_ && !initialized_) becomeInitialized();
}

bool FakeReader::running() const { return static_cast<bool>(running_); }

// Resets what belongs to a single run: the windows, the polls, the initialised state and the busy
// flag. Voices, modes and scripted failures stay, so they hold for later readers too.
void FakeReader::startServer(WindowHandle notify) {
    ++starts_;
    running_ = make<FakeReaderServer>(*this);
    registerActiveObject(addin::kParlatrixClass, running_->unknown(), &activeCookie_);
    startWindow_ = notify;
    notifyWindow_ = nullptr;
    polls_ = 0;
    initialized_ = false;
    busy_ = false;
    // Must come last: becomeInitialized uses running_ and startWindow_, and the resets above would
    // undo its result. No client has had a chance to connect a sink yet, so only the message tells
    // of it.
    if (pollsBeforeInitialized_ == 0) becomeInitialized();
}

// Does nothing when no reader runs, so the destructor can call it at any time. The reader leaves
// the table first, then is cut from its owner, and only then is this object's reference released.
void FakeReader::goAway() {
    if (!running_) return;
    revokeActiveObject(activeCookie_);
    running_->leave();
    running_.reset();
    closePanels();
    initialized_ = false;
}

// Hands out a counted pointer, which may outlive the run; its calls then fail as disconnected.
Ptr<IParlatrixIntf> FakeReader::server() const { return Ptr<IParlatrixIntf>(running_.get()); }

// Takes effect at the next poll or start; a reader that is already initialised stays so.
void FakeReader::initializeAfterPolls(int polls) { pollsBeforeInitialized_ = polls; }

void FakeReader::setBusy(bool busy) { busy_ = busy; }
void FakeReader::setVoices(std::vector<std::u16string> names, int32_t lowerBound) {
    voices_ = std::move(names);
    voicesLowerBound_ = lowerBound;
}
void FakeReader::setDefaultVoice(std::u16string name) { defaultVoice_ = std::move(name); }
void FakeReader::setArticleMode(int32_t mode) { articleMode_ = mode; }
void FakeReader::setClipboardCapture(bool on) { clipboardCapture_ = on; }
void FakeReader::setWindowHidden(bool hidden) { windowHidden_ = hidden; }

void FakeReader::speakWord(uint32_t offset, uint32_t length) {
    if (notifyWindow_) postMessage(notifyWindow_, addin::WM_PX_WORDPOSITION, offset, length);
}

void FakeReader::finishReading() {
    // Cleared before anyone is told, so a handler that asks Ready at once gets true.
    busy_ = false;
    // The message is only queued here, whereas the event below runs its handlers at once.
    if (notifyWindow_) postMessage(notifyWindow_, addin::WM_PX_SERVERIDLE, 0, 0);
    if (running_) running_->raise(addin::kEventIdle);
}

// The name must be the whole call or be followed by its bracket, so count("AddArticle") doesn't
// include "AddArticleVariant(...)".
int FakeReader::count(const std::string& member) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& call) {
        return call.compare(0, member.size(), member) == 0 &&
               (call.size() == member.size() || call[member.size()] == '(');
    }));
}

size_t FakeReader::eventSinks() const { return running_ ? running_->sinks() : 0; }

WindowHandle FakeReader::panel(const std::string& title) const {
    for (WindowHandle w : panels_)
        if (windowTitle(w) == title) return w;
    return nullptr;
}

void FakeReader::openPanel(const std::string& title) {
    // Asking again for an open panel leaves the one window in place, so each title has a single
    // entry in panels_.
    if (panel(title)) return;
    WindowHandle w = windowCreate(panelProc, nullptr);
    windowSetTitle(w, title);
    panels_.push_back(w);
}

void FakeReader::closePanels() {
    for (WindowHandle w : panels_) windowDestroy(w);
    panels_.clear();
}

bool FakeReader::poll() {
    // The count is compared before it is raised. With two polls scripted, the first sees 0 and the
    // second 1, both answered false; the third sees 2, initialises the reader and is answered
    // true.
    if (!initialized_ && polls_ >= pollsBeforeInitialized_) becomeInitialized();
    ++polls_;
    return initialized_;
}

void FakeReader::becomeInitialized() {
    // Set before the event is raised, so a handler that polls Initialized gets true and doesn't
    // start the initialisation again.
    initialized_ = true;
    if (startWindow_) postMessage(startWindow_, addin::WM_PX_SERVERINITIALIZED, 0, 0);
    // Needs a running reader; initialize checks for one, and startServer and poll are reached only
    // with one in place.
    running_->raise(addin::kEventInitialized);
}

void FakeReader::failCalls(const std::string& member, std::u16string message) {
    // The old entry goes first, so a member has at most one failure and the latest message counts.
    // An empty message therefore just removes it.
    std::erase_if(failures_, [&](const auto& f) { return f.first == member; });
    if (!message.empty()) failures_.emplace_back(member, std::move(message));
}

}  // namespace addin::testing
