// Saving and recalling an instance's settings.
#include "core/record/status.h"
#include <cstring>
#include "core/record/change_messages.h"
#include "core/record/prosody_controls.h"

namespace {

// The saved parameters that are plain copies, in either direction.
template <class From, class To>
void copyPlain(const From& from, To& to) {
    to.autoGuess = from.autoGuess;
    to.oem = from.oem;
    to.inputType = from.inputType;
    to.inputTextCoding = from.inputTextCoding;
    to.defaultNumberType = from.defaultNumberType;
    std::memcpy(to.languageSetForGuesser, from.languageSetForGuesser, sizeof to.languageSetForGuesser);
    to.multiCRPause = from.multiCRPause;
    to.multiSpacePause = from.multiSpacePause;
    to.maxParPause = from.maxParPause;
    to.pauses = from.pauses;
    to.readingMode = from.readingMode;
    to.processingMode = from.processingMode;
    to.articulation = from.articulation;
    to.monotonic = from.monotonic;
    to.spellingLevel = from.spellingLevel;
    to.taggedText = from.taggedText;
}

}  // namespace

void SNVSaveStatus(SNVInstanceRecord* engine) {
    SNVInstanceParams& p = engine->params;
    SNVSavedStatus& saved = p.saved;
    copyPlain(p, saved);
    saved.pitchScale = p.catProsody.pitch.scale;
    saved.speedScale = p.catProsody.speed.scale;
    saved.volumeScale = p.catProsody.volume.scale;
    SNVGetPitch(engine, &saved.pitch);
    SNVGetSpeed(engine, &saved.speed);
    SNVGetVolume(engine, &saved.volume);
    std::memcpy(saved.voice, engine->shared.sig.voice, sizeof saved.voice);
    std::memcpy(saved.language, engine->shared.top.pendingLanguage, sizeof saved.language);
}

SNVResult SNVRecallStatus(SNVInstanceRecord* engine) {
    SNVInstanceParams& p = engine->params;
    const SNVSavedStatus& saved = p.saved;
    copyPlain(saved, p);
    // FON reads markup prosody and maps the values on its own scales, so it
    // gets the saved scales as well as CAT.
    for (SNVStageProsody* stage : {&p.fonProsody, &p.catProsody}) {
        stage->pitch.scale = saved.pitchScale;
        stage->speed.scale = saved.speedScale;
        stage->volume.scale = saved.volumeScale;
    }
    SNVSetPitch(engine, saved.pitch);
    SNVSetSpeed(engine, saved.speed);
    SNVSetVolume(engine, saved.volume);

    const SigChannelShared& sig = engine->shared.sig;
    const char coding[2] = {sig.coding, 0};
    if (SNVResult r = SNVOpenVoiceRequest(engine, saved.voice, sig.sampleRate, coding, nullptr, nullptr)) return r;
    // An empty name would ask for no language at all; what nothing pending
    // means is the voice's own language.
    return saved.language[0] ? SNVLanguageRequest(engine, saved.language) : SNVRestoreLanguage(engine);
}
