// The audio destination of an instance.
#include "api/audio_request.h"
#include "api/frame.h"
#include "api/read.h"
#include "core/handle/instance_handle.h"
#include "core/record/change_messages.h"
#include "core/record/instance.h"
#include "core/stage/destination_name.h"

namespace {

// Whether the request asks for other audio than ACU speaks to now; under the
// drive lock.
bool changesAudio(SNVInstanceRecord* engine, const SNVAudioTarget& wanted) {
    const AcuChannelShared& acu = engine->shared.acu;
    const SNVAudioTarget current{acu.destination, acu.parameters, acu.coding};
    return SNVAudioRequestChanges(current, wanted, engine->shared.sig.sampleRate, acu.sampleRate);
}

}  // namespace

SNVResult TTSAPI ttsSetAudio(ttsHandleType handle, const char* destination, const char* parameters, const char* coding,
                             intptr_t user) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsSetAudio", .takes = SNV_TAKES_INSTANCE}, handle, &frame)) return r;
    SNVInstanceHandle* instance = frame.instance;
    if (SNVResult r = SNVCheckDestinationName(frame.log, destination)) return r;
    {
        const SNVDriveHold hold(instance->engine);
        if (SNVResult r = hold.refusal()) return r;
        if (!changesAudio(instance->engine, {destination, parameters, coding})) return SNV_OK;
    }
    if (SNVBusy(instance).load()) {
        // From where the text cannot be stopped and waited for, the change
        // is refused and the text goes on.
        if (SNVResult r = SNVRefuseSelfWait(instance, "ttsSetAudio")) return r;
        SNVStopInstance(instance);
        if (SNVResult r = SNVSynchronize(instance)) return r;
    }
    return SNVSetAudioRequest(instance->engine, destination, parameters, coding, user);
}

SNVResult TTSAPI ttsAudioFreeSpace(ttsHandleType handle, unsigned char* ready) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsAudioFreeSpace", .takes = SNV_TAKES_INSTANCE, .checkThread = true},
                                  handle, &frame)) {
        return r;
    }
    SNVInstanceRecord* engine = frame.instance->engine;
    const SNVDriveHold hold(engine);
    if (SNVResult r = hold.refusal()) return r;
    if (ready) *ready = engine->stages[SNV_ACU]->needsInput(engine->channels[SNV_ACU]);
    return SNV_OK;
}
