#include "addin/px_client.h"
#include "addin/reader_events.h"
#include "addin/text.h"
#include "addin/utils.h"
#include "addin/window.h"
#include "plat/registry.h"
#include "plat/thread.h"

namespace addin {

using plat::com::HRESULT;
using plat::com::IUnknown;
using plat::com::Ptr;
using plat::com::S_OK;
using plat::com::VARIANT_BOOL;
using plat::com::VARIANT_FALSE;

std::string GetApplicationDir() {
    plat::reg::OpenKey key;
    if (plat::reg::OpenKey::open(plat::reg::Root::CurrentUser, kParlatrixKey, plat::reg::kKeyQueryValue, false, &key) !=
        plat::reg::Status::Ok)
        return "";
    plat::reg::Value value;
    if (key.queryValue(kApplicationDirValue, &value) != plat::reg::Status::Ok) return "";
    // A value that is no text cannot be read as a folder.
    if (value.type != plat::reg::Type::String && value.type != plat::reg::Type::ExpandString) return "";
    return Trim(value.text());
}

TPXClientClass::TPXClientClass() = default;

TPXClientClass::~TPXClientClass() {
    if (events_) events_->detach();
    if (eventsPoint_) eventsPoint_->Unadvise(eventsCookie_);
}

void TPXClientClass::setUp(const std::string& section, const std::string& dllName) {
    DllName = dllName;
    findApplicationDir();
    Settings = std::make_unique<TRegClass>();
    Settings->Section = section;
    RegisterSettings();
    Settings->Load();
}

void TPXClientClass::findApplicationDir() {
    ApplicationDir = GetApplicationDir();
    if (ApplicationDir.empty()) return;
    if (ApplicationDir.back() != '/') ApplicationDir += '/';
    UtilsClass::SetModuleName(ApplicationDir + DllName);
    UtilsClass::RotateLogs();
}

void TPXClientClass::RegisterSettings() {
    Settings->AddItem("CurrentVoiceCaption", TRegLocation::kSection, "", std::string(kReaderVoicesCaption), kRegString);
}

void TPXClientClass::Log(const std::string& text) {
    if (ApplicationDir.empty()) findApplicationDir();
    if (!ApplicationDir.empty()) UtilsClass::Log(text);
}

void TPXClientClass::ClientInitialization() {
    try {
        Log("Base Client Initialization");
        if (Trim(ApplicationDir).empty()) findApplicationDir();
    } catch (const std::exception& e) {
        Log(std::string("ClientInitialization Exception: ") + e.what());
    }
}

IParlatrixIntf& TPXClientClass::reader() const {
    if (!Intf) throw EServerNotActive();
    return *Intf;
}

bool TPXClientClass::isInitialized() {
    VARIANT_BOOL initialized = VARIANT_FALSE;
    OleCheck(reader().Initialized(&initialized));
    return initialized != VARIANT_FALSE;
}

void TPXClientClass::PXServerConnect(bool MustRun, const Callback& OnConnected) {
    Log("Entered PXServerConnect");
    if (Connected == 1 && Intf && connectionHolds(OnConnected)) return;
    Log("Before ParlatrixIntf1.Connect");
    takeReader(MustRun);
    Log("After ParlatrixIntf1.Connect");
    // A reader that never reports itself initialised keeps the add-in
    // waiting here: it cannot work without one.
    while (!isInitialized()) plat::sleepMs(kPollMs);
    if (isInitialized()) {
        Log("Server already initialized");
        ParlatrixIntf1ServerInitialized();
        if (OnConnected) OnConnected(nullptr);
    } else {
        PendingCallback = OnConnected;
    }
    Log("Exit PXServerConnect");
}

bool TPXClientClass::connectionHolds(const Callback& OnConnected) {
    Log("Testing Connection");
    try {
        if (!isInitialized()) return false;
    } catch (const EOleDisconnected& e) {
        Log("Detected connection lost: " + e.Message);
        Log("Attempting to reconnect");
        PXServerDisconnect();
        Connected = 0;
        return false;
    }
    Log("Already connected");
    OleCheck(reader().ClientCode(kParlatrixClientCode));
    if (OnConnected) OnConnected(nullptr);
    return true;
}

void TPXClientClass::takeReader(bool mustRun) {
    Ptr<IParlatrixIntf> found;
    Ptr<IUnknown> active;
    if (plat::com::getActiveObject(kParlatrixClass, active.put()) == S_OK) {
        Log("found running instance");
        OleCheck(active.as(&found));
    } else {
        if (mustRun) throw EServerNotActive();
        Log("creating new instance");
        OleCheck(plat::com::createInstance(kParlatrixClass, &found));
    }
    attach(std::move(found));
}

void TPXClientClass::attach(Ptr<IParlatrixIntf> reader) {
    if (eventsPoint_) {
        // A reader that has gone away cannot take the sink back; it is let
        // go all the same.
        if (plat::com::FAILED(eventsPoint_->Unadvise(eventsCookie_))) plat::com::takeErrorMessage(S_OK);
        eventsPoint_.reset();
    }
    Intf = std::move(reader);
    if (!Intf) return;
    Ptr<plat::com::IConnectionPointContainer> container;
    OleCheck(Intf.as(&container));
    Ptr<plat::com::IConnectionPoint> point;
    OleCheck(container->FindConnectionPoint(kParlatrixEvents, point.put()));
    if (!events_) events_ = plat::com::make<TReaderEvents>([this] { ParlatrixIntf1ServerInitialized(); });
    OleCheck(point->Advise(events_->unknown(), &eventsCookie_));
    eventsPoint_ = std::move(point);
}

void TPXClientClass::PXServerDisconnect() {
    Log("PXServerDisconnect");
    try {
        if (!Intf || !isInitialized()) return;
        OleCheck(Intf->ClientCode(kParlatrixClientGone));
        attach(nullptr);
        Connected = 0;
    } catch (const std::exception& e) {
        Log(std::string("Disconnect Exception: ") + e.what());
    }
}

void TPXClientClass::ParlatrixIntf1ServerInitialized() {
    try {
        OleCheck(reader().ClientCode(kParlatrixClientCode));
        if (Connected == 1) return;
        Connected = 1;
        Log("Starting Client INitialization");
        ClientInitialization();
        Log("Initialized");
        // The callback may set a new pending one; this one is done either way.
        Callback pending = PendingCallback;
        if (pending) pending(nullptr);
        PendingCallback = nullptr;
    } catch (const std::exception& e) {
        Log(std::string("ParlatrixIntf1ServerInitialized Exception: ") + e.what());
    }
}

void TPXClientClass::Speak(const std::string& Text) { SpeakWithVoice(Text, ""); }

void TPXClientClass::SpeakWithVoice(const std::string& Text, const std::string& Voice) {
    OleCheck(reader().SpeakText(Text.c_str(), VoiceToSpeak(Voice).c_str()));
}

void TPXClientClass::Stop() { OleCheck(reader().Stop()); }

void TPXClientClass::AddText(const std::string& Text) { OleCheck(reader().AddText(Text.c_str())); }

void TPXClientClass::AddArticle(const std::string& Text, const std::string& Title, const std::string& Third) {
    OleCheck(reader().AddArticle(Text.c_str(), Title.c_str(), Third.c_str()));
}

void TPXClientClass::ShowOptions() { showPanel(&IParlatrixIntf::ShowOptions, kOptionsTitle); }

void TPXClientClass::ShowVoicesAndFileOptions() {
    showPanel(&IParlatrixIntf::ShowVoicesAndFileOptions, kVoicesAndFileOptionsTitle);
}

void TPXClientClass::ShowAbout() { showPanel(&IParlatrixIntf::ShowAbout, kAboutTitle); }

void TPXClientClass::showPanel(HRESULT (IParlatrixIntf::*show)(), const char* title) {
    try {
        PXServerConnect(true);
        OleCheck((reader().*show)());
        if (plat::WindowHandle panel = plat::windowFindByTitle(title)) ActivateWindow(panel);
    } catch (const std::exception&) {
        // Without a running reader one is started for the user, who opens
        // the panel again once it runs.
        PXServerConnect(false);
    }
}

int32_t TPXClientClass::GetArticleMode() {
    PXServerConnect(false);
    int32_t mode = 0;
    OleCheck(reader().ArticleMode(&mode));
    return mode;
}

bool TPXClientClass::IsRunning() const {
    Ptr<IUnknown> active;
    return plat::com::getActiveObject(kParlatrixClass, active.put()) == S_OK;
}

std::string TPXClientClass::VoiceToSpeak(const std::string& voice) const {
    std::string chosen = voice.empty() ? textOf(Settings->GetValue("CurrentVoiceCaption")) : voice;
    return chosen == kReaderVoicesCaption ? "" : chosen;
}

}  // namespace addin
