// The Outlook add-in's client of the reader application: it finds the
// reader's folder, keeps the add-in's debug log there and holds the add-in's
// settings, connects to a running reader or starts one, hands it text and
// articles and opens its panels. All calls come on the host's user-interface
// thread; the waits for the reader block that thread.
//
// A reader call that fails raises EOleException with the reader's own
// message, EOleDisconnected when the reader has gone away.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "addin/base_registry.h"
#include "addin/exception.h"
#include "addin/ole.h"
#include "addin/reader_contract.h"
#include "addin/reader_events.h"

namespace addin {

// A command that needs a running reader found none.
class EServerNotActive : public Exception {
public:
    EServerNotActive() : Exception("Parlatrix server is not active") {}
};

// The trimmed value "ApplicationDir" of the reader's key under
// HKEY_CURRENT_USER; empty when it is missing or cannot be read.
std::string GetApplicationDir();

class TPXClientClass {
public:
    // Called with a null sender once the reader is connected.
    using Callback = std::function<void(void* sender)>;

    // The voice caption that stands for the reader's own choice of voice.
    static constexpr const char* kReaderVoicesCaption = "Parlatrix Voices";

    // Makes a client of kind T: finds the reader's folder and, when there is
    // one, names the debug log after dllName there and rotates it; then
    // registers T's settings under section and loads them.
    template <class T>
    static std::unique_ptr<T> Create(const std::string& section, const std::string& dllName) {
        std::unique_ptr<T> client(new T());
        client->setUp(section, dllName);
        return client;
    }
    // Stops listening to the reader's events; it does not disconnect.
    virtual ~TPXClientClass();
    TPXClientClass(const TPXClientClass&) = delete;
    TPXClientClass& operator=(const TPXClientClass&) = delete;

    // Appends text to the debug log; while the reader's folder is unknown it
    // is looked up again first, and without one nothing is written.
    void Log(const std::string& text);
    // Logs that the client starts working with the reader; an error is
    // logged, never passed on.
    virtual void ClientInitialization();

    // Connects to the reader: keeps the connection while the reader still
    // answers, else takes the running reader or (unless MustRun, which
    // raises EServerNotActive) starts one, and waits without a bound, polling
    // every kPollMs, until it says it is initialised. OnConnected is called
    // once the reader is initialised (or, when it is no longer by then, kept
    // as PendingCallback until its event says it is).
    void PXServerConnect(bool MustRun, const Callback& OnConnected = nullptr);
    // Tells an initialised reader that the add-in goes and lets it go; an
    // uninitialised reader stays held. Errors are logged, never passed on.
    void PXServerDisconnect();
    // The reader is initialised (its event 1, or found by PXServerConnect):
    // tells it the add-in's code and, the first time, initialises the client
    // and calls PendingCallback. Errors are logged, never passed on.
    void ParlatrixIntf1ServerInitialized();

    // These hand their work to the connected reader: the caller connects
    // first (EServerNotActive without a reader).
    void Speak(const std::string& Text);
    void SpeakWithVoice(const std::string& Text, const std::string& Voice);
    void Stop();
    void AddText(const std::string& Text);
    void AddArticle(const std::string& Text, const std::string& Title, const std::string& Third);

    // Open one of the reader's panels, starting the reader when none runs
    // (then the panel stays closed), and bring the panel's window forward.
    void ShowOptions();
    void ShowVoicesAndFileOptions();
    void ShowAbout();

    // Connects, then asks the reader: nonzero when every message is read as
    // an article of its own.
    int32_t GetArticleMode();
    // True when a reader is registered as running.
    bool IsRunning() const;

    // The voice to hand the reader for voice: an empty one means the
    // CurrentVoiceCaption setting, and the placeholder caption the reader's
    // own choice (an empty name).
    std::string VoiceToSpeak(const std::string& voice) const;

    // The time between two questions whether the reader is initialised.
    static constexpr uint32_t kPollMs = 250;

    std::string DllName;
    uint8_t Connected = 0;
    Callback PendingCallback;
    std::string ApplicationDir;  // ends in '/' when not empty
    std::unique_ptr<TRegClass> Settings;
    plat::com::Ptr<IParlatrixIntf> Intf;

protected:
    TPXClientClass();
    virtual void RegisterSettings();
    // The connected reader; EServerNotActive without one.
    IParlatrixIntf& reader() const;

private:
    void setUp(const std::string& section, const std::string& dllName);
    // Looks the reader's folder up and, when found, opens the log there.
    void findApplicationDir();
    bool isInitialized();
    // Step 2 of connecting: true when the connection held.
    bool connectionHolds(const Callback& OnConnected);
    // Takes the running reader, or starts one unless mustRun.
    void takeReader(bool mustRun);
    // Holds reader as Intf and listens to its events (none: lets go).
    void attach(plat::com::Ptr<IParlatrixIntf> reader);
    void showPanel(plat::com::HRESULT (IParlatrixIntf::*show)(), const char* title);

    plat::com::Ptr<TReaderEvents> events_;
    plat::com::Ptr<plat::com::IConnectionPoint> eventsPoint_;
    uint32_t eventsCookie_ = 0;
};

}  // namespace addin
