// The pipeline of an instance: injected text, output taps, modular
// structure, foreign language and the active voice.
#include <cstring>
#include "api/frame.h"
#include "core/record/change_messages.h"
#include "core/record/modular_structure.h"
#include "core/record/voice_switch.h"

// Turns an application's handle into the instance record behind it and passes the request on to
// the core. Each call builds its own SNVApiFrame, and when SNVApiEnter refuses the handle its code
// goes back before the engine is touched. Injection and language changes accept a voice handle as
// well as an instance handle; the other calls take an instance handle alone.
SNVResult TTSAPI ttsInject(ttsHandleType handle, const char* text) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsInject", .takes = SNV_TAKES_INSTANCE_OR_VOICE}, handle, &frame)) {
        return r;
    }
    // A voice handle makes its voice the active one first, so the text is injected under that
    // voice; a failed activation ends the call with nothing injected.
    if (frame.voice) {
        if (SNVResult r = ttsActivateVoice(handle)) return r;
    }
    if (!SNVCheckThread(frame.instance)) return TTS_E_WRONG_THREAD;
    return SNVInjectRequest(frame.instance->engine, text);
}

SNVResult TTSAPI ttsSetOutput(ttsHandleType instance, const char* module, void* (*trace)(const char*, FILE*),
                              const char* streamName) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsSetOutput", .takes = SNV_TAKES_INSTANCE}, instance, &frame)) return r;
    return SNVSetOutputTap(frame.instance->engine, module, trace, streamName);
}

SNVResult TTSAPI ttsSetModularStructure(ttsHandleType instance, const char* firstModule, const char* lastModule,
                                        const char* inputFile) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsSetModularStructure", .takes = SNV_TAKES_INSTANCE}, instance, &frame)) {
        return r;
    }
    return SNVSetModularStructure(frame.instance->engine, firstModule, lastModule, inputFile);
}

SNVResult TTSAPI ttsSetForeignLanguage(ttsHandleType handle, const char* language) {
    SNVApiFrame frame;
    if (SNVResult r =
            SNVApiEnter({.name = "ttsSetForeignLanguage", .takes = SNV_TAKES_INSTANCE_OR_VOICE}, handle, &frame)) {
        return r;
    }
    SNVInstanceRecord* engine = frame.instance->engine;
    // A null or empty name is the request to go back from the foreign language. A voice handle
    // only leads to its instance here: its voice is not activated.
    return language && *language ? SNVLanguageRequest(engine, language) : SNVRestoreLanguage(engine);
}

SNVResult TTSAPI ttsGetActiveVoice(ttsHandleType instance, char* voiceName, uint32_t* sampleRate, char* coding) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsGetActiveVoice", .takes = SNV_TAKES_INSTANCE}, instance, &frame)) {
        return r;
    }
    uint16_t rate = 0;
    const SNVResult r = SNVGetVoiceInfo(frame.instance->engine, voiceName, &rate, coding);
    // Written even when the lookup failed, so the caller reads 0 if no rate was filled in.
    if (sampleRate) *sampleRate = rate;
    return r;
}
