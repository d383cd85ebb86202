// Writing and deleting the voice tokens of the bridge's speakers.
#include "voice_tokens.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>
#include "bridge_log.h"
#include "engine_api.h"
#include "plat/registry.h"
#include "plat/sink.h"
#include "tts_engine.h"

namespace sapi {

namespace {

using plat::com::E_FAIL;
using plat::com::S_OK;
namespace reg = plat::reg;

constexpr auto kMachine = reg::Root::LocalMachine;
constexpr const char* kDefaultSection = "[]";
constexpr const char* kBoxCaption = "Sonavira TTS";
constexpr const char* kNoDataPath = "Unable to detect DataPath from [default.session] registry section";

// The speaker list is first asked into this many bytes. The engine stops
// the list at the first name that does not fit, so a list that comes close
// to the end is asked again in twice the room; the catalogue holds at most
// 255 descriptors, which kMaxSpeakerList holds whole.
constexpr size_t kSpeakerListSize = 1024;
constexpr size_t kMaxSpeakerNameRoom = 256;
constexpr size_t kMaxSpeakerList = 256 * 1024;

// An engine session, deleted when it goes.
class Session {
public:
    explicit Session(const char* source) {
        result_ = engineApi().newSession(&handle_, source);
        if (result_ != TTS_OK) handle_ = nullptr;
    }
    ~Session() {
        if (handle_) engineApi().deleteSession(handle_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ttsHandleType get() const { return handle_; }
    SNVResult result() const { return result_; }

private:
    ttsHandleType handle_ = nullptr;
    SNVResult result_ = TTS_OK;
};

// The session's speakers in the catalogue's order, each once.
std::vector<std::string> listSpeakers(ttsHandleType session) {
    std::string answer;
    for (size_t size = kSpeakerListSize; size <= kMaxSpeakerList; size *= 2) {
        answer.assign(size, '\0');
        if (engineApi().query(session, "Speaker", "*", answer.data(), static_cast<uint32_t>(size), 0) <= 0) return {};
        answer.resize(std::strlen(answer.c_str()));
        if (answer.size() + kMaxSpeakerNameRoom < size) break;
    }
    std::vector<std::string> speakers;
    for (size_t start = 0; start < answer.size();) {
        size_t end = std::min(answer.find(';', start), answer.size());
        std::string name = answer.substr(start, end - start);
        if (!name.empty() && std::ranges::find(speakers, name) == speakers.end()) speakers.push_back(name);
        start = end + 1;
    }
    return speakers;
}

// The default section's DataPath, written into the bridge's section. False
// when there is none (a message box says so) or it cannot be written.
bool adoptDefaultDataPath(const BridgeLog& log, std::string* dataPath) {
    if (!readSetting(kDefaultSection, "DataPath", dataPath) || dataPath->empty()) {
        plat::messageBox(kBoxCaption, kNoDataPath);
        return false;
    }
    if (SNVResult r = engineApi().saveConfigurationParam(kBridgeSection, "DataPath", dataPath->c_str())) {
        log(kLogError, "SonaviraTTS SAPI5 - ttsSaveConfigurationParam Error - %d\n", r);
        return false;
    }
    return true;
}

// The bridge's voices: a session opened from its section and the speakers
// it lists, with the section's DataPath. When that names none, the default
// section's DataPath takes its place. False when no session opens.
bool openBridgeVoices(const BridgeLog& log, std::optional<Session>* session, std::string* dataPath,
                      std::vector<std::string>* speakers) {
    if (readBridgeSetting("DataPath", dataPath) && !dataPath->empty()) {
        session->emplace(kBridgeSection);
        if ((*session)->get()) *speakers = listSpeakers((*session)->get());
        if (!speakers->empty()) return true;
    }
    if (!adoptDefaultDataPath(log, dataPath)) return false;
    session->emplace(kBridgeSection);
    if (!(*session)->get()) {
        log(kLogError, "SonaviraTTS SAPI5 - ttsNewSession Error - %d\n", (*session)->result());
        return false;
    }
    *speakers = listSpeakers((*session)->get());
    return true;
}

// Any case: a description that says "Female voice" is a woman's.
const char* genderOf(const std::string& description) {
    std::string lower = description;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower.find("female") != std::string::npos ? "Female" : "Male";
}

// A language id as the speech API names languages: lower-case hexadecimal.
std::string languageName(int32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(id));
    return text;
}

struct TokenValue {
    std::string name;
    std::string text;
};

// Creates the key and writes its strings, each with its final zero.
bool writeKey(const BridgeLog& log, const std::string& path, const std::vector<TokenValue>& strings) {
    reg::OpenKey key;
    bool ok = reg::OpenKey::open(kMachine, path, reg::kKeyAllAccess, true, &key) == reg::Status::Ok;
    for (size_t i = 0; ok && i < strings.size(); ++i) {
        const std::string& text = strings[i].text;
        std::vector<uint8_t> data(text.begin(), text.end());
        data.push_back(0);
        ok = key.setValue({.name = strings[i].name, .type = reg::Type::String, .data = std::move(data)}) ==
             reg::Status::Ok;
    }
    if (!ok) log(kLogError, "SonaviraTTS SAPI5 - UpdateVoiceTokens: cannot write HKEY_LOCAL_MACHINE\\%s\n", path);
    return ok;
}

std::string tokenKey(const std::string& speaker) { return std::string(kVoiceTokensKey) + "\\SV" + speaker; }

bool writeToken(const BridgeLog& log, ttsHandleType session, const std::string& speaker, const std::string& dataPath) {
    char description[TTS_TEXT_SIZE] = {};
    engineApi().getDescription(session, speaker.c_str(), description);
    char language[TTS_TEXT_SIZE] = {}, subLanguage[TTS_TEXT_SIZE] = {};
    const std::string id = languageName(engineApi().speakerLanguage(session, speaker.c_str(), language, subLanguage));
    const std::string display = "Sonavira " + speaker;
    const std::vector<TokenValue> token = {
        {"", speaker},          {"CLSID", plat::com::toString(CLSID_TTSEngine)},
        {id, display},          {"409", display},
        {"VoiceName", speaker}, {"VoicePath", dataPath},
    };
    const std::vector<TokenValue> attributes = {
        {"Age", "Adult"},       {"Gender", genderOf(description)}, {"Language", id}, {"Name", speaker},
        {"Vendor", "Sonavira"},
    };
    const std::string key = tokenKey(speaker);
    return writeKey(log, key, token) && writeKey(log, key + "\\Attributes", attributes);
}

// A key already gone is no failure.
bool deleteKey(const BridgeLog& log, const std::string& path) {
    reg::Status s = reg::deleteKey(kMachine, path);
    if (s == reg::Status::Ok || s == reg::Status::NotFound) return true;
    log(kLogError, "SonaviraTTS SAPI5 - UpdateVoiceTokens: cannot delete HKEY_LOCAL_MACHINE\\%s\n", path);
    return false;
}

bool deleteToken(const BridgeLog& log, const std::string& speaker) {
    const std::string key = tokenKey(speaker);
    return deleteKey(log, key + "\\Attributes") && deleteKey(log, key);
}

}  // namespace

plat::com::HRESULT UpdateVoiceTokens(TokenUpdate update) {
    const BridgeLog log(readLogSettings());
    std::optional<Session> session;
    std::string dataPath;
    std::vector<std::string> speakers;
    if (!openBridgeVoices(log, &session, &dataPath, &speakers)) return E_FAIL;
    for (const std::string& speaker : speakers) {
        // A backslash would make the token a key below another speaker's.
        if (speaker.find('\\') != std::string::npos) {
            log(kLogError, "SonaviraTTS SAPI5 - UpdateVoiceTokens: the speaker %s has a '\\' in its name: no token\n",
                speaker);
            continue;
        }
        bool done = update == TokenUpdate::Register ? writeToken(log, session->get(), speaker, dataPath)
                                                    : deleteToken(log, speaker);
        if (!done) return E_FAIL;
    }
    if (update == TokenUpdate::Unregister) {
        if (SNVResult r = engineApi().saveConfigurationParam(kBridgeSection, "DataPath", "")) {
            log(kLogError, "SonaviraTTS SAPI5 - ttsSaveConfigurationParam Error - %d\n", r);
            return E_FAIL;
        }
    }
    return S_OK;
}

}  // namespace sapi
