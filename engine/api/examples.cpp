// Example words of an instance's language.
#include "api/examples.h"
#include "api/frame.h"
#include "core/record/instance.h"
#include "fon/fon_channel.h"
#include "fon/fon_stage.h"

// A language without examples, or an instance whose FON is not the engine's
// own, answers an empty text.
SNVResult TTSAPI ttsGetExamples(ttsHandleType instance, char** text) {
    SNVApiFrame frame;
    const SNVApiCall call = {
        .name = "ttsGetExamples", .takes = SNV_TAKES_INSTANCE, .nullHandle = TTS_E_INVALID_ARGUMENT};
    if (SNVResult r = SNVApiEnter(call, instance, &frame)) return r;
    if (!text) return TTS_E_INVALID_ARGUMENT;
    SNVInstanceRecord* record = frame.instance->engine;
    const FonSamplesType* samples = nullptr;
    {
        const SNVDriveHold hold(record);
        if (SNVResult r = hold.refusal()) return r;
        auto* channel = static_cast<FonChannelType*>(record->channels[SNV_FON]);
        if (record->stages[SNV_FON] == &fon::kOps && channel) {
            if (SNVResult r = FonGetSamples(*channel, &samples)) return r;
        }
    }
    *text = samples ? SNVJoinExamples(samples->words, samples->count) : SNVJoinExamples(nullptr, 0);
    return *text ? SNV_OK : SNV_ERR_NO_MEMORY;
}
