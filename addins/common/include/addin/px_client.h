// The Outlook add-in's client of the reader application: it finds the
// reader's folder, keeps the add-in's debug log there and holds the add-in's
// settings. All calls come on the host's user-interface thread.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "addin/base_registry.h"
#include "addin/exception.h"
#include "addin/reader_contract.h"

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
    virtual ~TPXClientClass() = default;
    TPXClientClass(const TPXClientClass&) = delete;
    TPXClientClass& operator=(const TPXClientClass&) = delete;

    // Appends text to the debug log; while the reader's folder is unknown it
    // is looked up again first, and without one nothing is written.
    void Log(const std::string& text);
    // Logs that the client starts working with the reader; an error is
    // logged, never passed on.
    virtual void ClientInitialization();

    // The voice to hand the reader for voice: an empty one means the
    // CurrentVoiceCaption setting, and the placeholder caption the reader's
    // own choice (an empty name).
    std::string VoiceToSpeak(const std::string& voice) const;

    std::string DllName;
    uint8_t Connected = 0;
    Callback PendingCallback;
    std::string ApplicationDir;  // ends in '/' when not empty
    std::unique_ptr<TRegClass> Settings;
    plat::com::Ptr<IParlatrixIntf> Intf;

protected:
    TPXClientClass() = default;
    virtual void RegisterSettings();

private:
    void setUp(const std::string& section, const std::string& dllName);
    // Looks the reader's folder up and, when found, opens the log there.
    void findApplicationDir();
};

}  // namespace addin
