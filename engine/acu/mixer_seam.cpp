/*
 * Wraps the runtime's mixer together with one reusable output buffer. The console call makes the
 * pair on first use; voice blocks or silence are then put in, and the mixed result is fetched into
 * the output block. That block's samples pointer is set again before silence is put and before a
 * fetch, because the buffer can move when it grows. The yes-or-no queries accept a null mixer,
 * while putting and fetching need one the console has made.
 */
#include "acu/mixer_seam.h"
#include <new>

namespace acu {
namespace {

constexpr uint32_t kAreaBlocks = 20;  // the output block's area, in block sizes
constexpr uint16_t kChannels = 1;
constexpr uint16_t kBytesPerSample = 2;

// The output block's area for the format's blocks: the console makes it with
// the mixer; a larger block size makes it again.
SNVResult fitArea(Mixer& m, uint32_t blockSize) {
    const uint32_t size = kAreaBlocks * blockSize;
    // The area only grows: 1000-byte blocks need 20000 bytes, 1500-byte blocks raise it to 30000,
    // and going back to 1000 keeps the 30000.
    if (m.area && m.areaSize >= size) return SNV_OK;
    auto* area = static_cast<uint8_t*>(SNVRealloc(m.area, size));
    // Pointer and size are stored only after success, so a failure leaves the old pair matching.
    if (!area) return SNV_ERR_NO_MEMORY;
    m.area = area;
    m.areaSize = size;
    return SNV_OK;
}

}  // namespace

SNVResult mixerConsole(Mixer** mixer, const MixerFormat& format, const char* line, uint32_t delay, SNVUrlSettings* url,
                       SNVLogContext* log) {
    if (!*mixer) {
        *mixer = new (std::nothrow) Mixer;
        if (!*mixer) return SNV_ERR_NO_MEMORY;
        (*mixer)->areaSize = kAreaBlocks * format.blockSize;
    }
    Mixer& m = **mixer;
    const char coding[2] = {format.coding, 0};
    const SNVResult r = SNVMixerConsole(&m.mixer, &m.area, format.rate, kChannels, kBytesPerSample, coding, log, line,
                                        delay, url, m.areaSize);
    // No inner mixer is left after a line that closed it or a first line that could not make it;
    // the wrapper then goes too, so callers can take a non-null *mixer as usable.
    if (!m.mixer) mixerDestroy(mixer);
    return r;
}

SNVResult mixerSetFormat(Mixer* m, const MixerFormat& format) {
    const char coding[2] = {format.coding, 0};
    if (SNVResult r = SNVMixerSetFormat(m->mixer, format.rate, kChannels, kBytesPerSample, coding)) return r;
    return fitArea(*m, format.blockSize);
}

SNVResult mixerPutBlock(Mixer* m, const AcuBlockType& block) {
    uint8_t ready = 0;
    return SNVMixerPutEvent(m->mixer, &block, nullptr, &ready);
}

SNVResult mixerPutSilence(Mixer* m) {
    uint8_t ready = 0;
    m->block.samples = m->area;
    return SNVMixerPutSilence(m->mixer, &m->block, nullptr, &ready);
}

SNVResult mixerGetBlock(Mixer* m) {
    uint8_t more = 0;
    m->block.samples = m->area;
    m->block.capacity = m->areaSize;
    return SNVMixerGetEvent(m->mixer, &m->block, &more);
}

SNVResult mixerRecorder(Mixer* m, const AcuBlockType& block) { return SNVMixerRecorder(m->mixer, &block); }

SNVResult mixerSourceFromFile(Mixer* m, const char* path, int32_t offset, uint32_t delay) {
    // Cast to unsigned, -1 would become 4294967295, so negative offsets are turned away first.
    if (offset < 0) return SNV_ERR_ARGUMENT;
    return SNVMixerSetAudioSourceFromWavFile(m->mixer, path, static_cast<uint32_t>(offset), 0, 1, delay);
}

// An exclusive track the "pause" command holds plays nothing: counting it
// would keep the voice waiting for ever.
bool mixerPlaysSource(const Mixer* m) {
    if (!m) return false;
    for (uint32_t i = 0; i < m->mixer->trackCount; ++i)
        if (m->mixer->tracks[i]->exclusive && !m->mixer->tracks[i]->paused) return true;
    return false;
}

bool mixerAwaitsSource(const Mixer* m) {
    if (!m) return false;
    for (uint32_t i = 0; i < m->mixer->trackCount; ++i)
        if (m->mixer->tracks[i]->countdown) return true;
    return false;
}

bool mixerRecords(const Mixer* m) { return m && SNVMixerIsRecording(m->mixer); }

bool mixerHoldsBlock(const Mixer* m) { return m && SNVMixerVoiceFlag(m->mixer); }

void mixerDestroy(Mixer** mixer) {
    if (!*mixer) return;
    // Mixer has no destructor, so the inner mixer and the area are released by hand before the
    // delete.
    SNVMixerDestroy((*mixer)->mixer);
    SNVFree((*mixer)->area);
    delete *mixer;
    *mixer = nullptr;
}

}  // namespace acu
