// The table the bridge calls the engine through.
#include "engine_api.h"

namespace sapi {

EngineApi& engineApi() {
    static EngineApi api;
    return api;
}

bool readSetting(const char* source, const char* keyword, std::string* value) {
    char text[TTS_TEXT_SIZE] = {};
    if (engineApi().loadConfigurationParam(source, keyword, text) != TTS_OK) return false;
    *value = text;
    return true;
}

bool readBridgeSetting(const char* keyword, std::string* value) { return readSetting(kBridgeSection, keyword, value); }

}  // namespace sapi
