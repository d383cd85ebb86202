// Example words of an instance's language.
#include "api/examples.h"
#include "api/frame.h"
#include "core/record/instance.h"
#include "core/stage/language_module.h"

// A language without examples, or an instance whose FON gives none, answers
// an empty text.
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
        const SNVStageOperations* fon = record->stages[SNV_FON];
        if (fon->examples && record->channels[SNV_FON]) {
            if (SNVResult r = fon->examples(record->channels[SNV_FON], &samples)) return r;
        }
    }
    *text = samples ? SNVJoinExamples(samples->words, samples->count) : SNVJoinExamples(nullptr, 0);
    return *text ? SNV_OK : SNV_ERR_NO_MEMORY;
}
