// The engine's C interface as the bridge calls it: one table of the
// functions it uses, filled with the engine's own. Every call of the bridge
// goes through it, so that a test may wrap an entry to record the calls (or
// make one fail) while the real engine answers the rest: the tests' own
// copy of the core, or the module built for the tests, which hands its
// table out (the shipped module exports nothing but its COM entries).
#pragma once

#include <string>
#include "stts.h"

namespace sapi {

struct EngineApi {
    decltype(&ttsNewSession) newSession = ttsNewSession;
    decltype(&ttsDeleteSession) deleteSession = ttsDeleteSession;
    decltype(&ttsNewInstance) newInstance = ttsNewInstance;
    decltype(&ttsDeleteInstance) deleteInstance = ttsDeleteInstance;
    decltype(&ttsSetInstanceParam) setInstanceParam = ttsSetInstanceParam;
    decltype(&ttsRegisterCallback) registerCallback = ttsRegisterCallback;
    decltype(&ttsGetError) getError = ttsGetError;
    decltype(&ttsTestVoice) testVoice = ttsTestVoice;
    decltype(&ttsNewVoice) newVoice = ttsNewVoice;
    decltype(&ttsSetAudio) setAudio = ttsSetAudio;
    decltype(&ttsGetLanguage) getLanguage = ttsGetLanguage;
    decltype(&ttsNewLexicon) newLexicon = ttsNewLexicon;
    decltype(&ttsQuery) query = ttsQuery;
    decltype(&ttsGetDescription) getDescription = ttsGetDescription;
    decltype(&ttsSpeakerLanguage) speakerLanguage = ttsSpeakerLanguage;
    decltype(&ttsLoadConfigurationParam) loadConfigurationParam = ttsLoadConfigurationParam;
    decltype(&ttsSaveConfigurationParam) saveConfigurationParam = ttsSaveConfigurationParam;
    decltype(&ttsRead) read = ttsRead;
    decltype(&ttsValidateXML) validateXML = ttsValidateXML;
    decltype(&ttsDone) done = ttsDone;
    decltype(&ttsStop) stop = ttsStop;
    decltype(&ttsSetSpeed) setSpeed = ttsSetSpeed;
    decltype(&ttsSetVolume) setVolume = ttsSetVolume;
    decltype(&ttsSetSpeedRange) setSpeedRange = ttsSetSpeedRange;
    decltype(&ttsSetPitchRange) setPitchRange = ttsSetPitchRange;
    decltype(&ttsSetVolumeRange) setVolumeRange = ttsSetVolumeRange;
    decltype(&ttsSetDefaultAttributes) setDefaultAttributes = ttsSetDefaultAttributes;
};

// The module's one table.
EngineApi& engineApi();

// The bridge's configuration source, a registry section.
inline constexpr const char* kBridgeSection = "[SonSapi5]";

// A keyword of a configuration source; false when it cannot be read.
bool readSetting(const char* source, const char* keyword, std::string* value);
// A keyword of kBridgeSection; false when it cannot be read.
bool readBridgeSetting(const char* keyword, std::string* value);

}  // namespace sapi
