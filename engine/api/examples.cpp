// Example words of an instance's language.
#include "api/frame.h"

SNVResult TTSAPI ttsGetExamples(ttsHandleType instance, char**) {
    return SNVApiUnavailable(
        {.name = "ttsGetExamples", .takes = SNV_TAKES_INSTANCE, .nullHandle = TTS_E_INVALID_ARGUMENT}, instance);
}
