#include "acu/mixer_seam.h"

namespace acu {

SNVResult mixerCreate(Mixer** mixer, const MixerFormat&, SNVLogContext*) {
    *mixer = nullptr;
    return SNV_ERR_NOT_IMPLEMENTED;
}
SNVResult mixerConsole(Mixer*, const char*, uint32_t) { return SNV_ERR_NOT_IMPLEMENTED; }
SNVResult mixerSetFormat(Mixer*, const MixerFormat&) { return SNV_ERR_NOT_IMPLEMENTED; }
SNVResult mixerPutBlock(Mixer*, const uint8_t*, uint32_t) { return SNV_ERR_NOT_IMPLEMENTED; }
SNVResult mixerPutSilence(Mixer*, uint32_t) { return SNV_ERR_NOT_IMPLEMENTED; }
SNVResult mixerGetBlock(Mixer*, uint8_t*, uint32_t, uint32_t* bytes) {
    *bytes = 0;
    return SNV_ERR_NOT_IMPLEMENTED;
}
SNVResult mixerRecorder(Mixer*, const uint8_t*, uint32_t) { return SNV_ERR_NOT_IMPLEMENTED; }
SNVResult mixerSourceFromFile(Mixer*, const char*, int32_t, uint32_t) { return SNV_ERR_NOT_IMPLEMENTED; }
bool mixerPlaysSource(const Mixer*) { return false; }
bool mixerRecords(const Mixer*) { return false; }
void mixerDestroy(Mixer*) {}

}  // namespace acu
