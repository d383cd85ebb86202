// The audio destination of an instance.
#include "api/frame.h"

SNVResult TTSAPI ttsSetAudio(ttsHandleType instance, const char*, const char*, const char*, intptr_t) {
    return SNVApiUnavailable({.name = "ttsSetAudio", .takes = SNV_TAKES_INSTANCE}, instance);
}

SNVResult TTSAPI ttsAudioFreeSpace(ttsHandleType instance, unsigned char*) {
    return SNVApiUnavailable({.name = "ttsAudioFreeSpace", .takes = SNV_TAKES_INSTANCE, .checkThread = true},
                             instance);
}
