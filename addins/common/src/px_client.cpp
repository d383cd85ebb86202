#include "addin/px_client.h"
#include "addin/text.h"
#include "addin/utils.h"
#include "plat/registry.h"

namespace addin {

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

std::string TPXClientClass::VoiceToSpeak(const std::string& voice) const {
    std::string chosen = voice.empty() ? textOf(Settings->GetValue("CurrentVoiceCaption")) : voice;
    return chosen == kReaderVoicesCaption ? "" : chosen;
}

}  // namespace addin
