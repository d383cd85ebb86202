// The one seam through which ACU reaches the audio mixer. Until the mixer is
// built every call answers SNV_ERR_NOT_IMPLEMENTED, so every block takes the
// path without a mixer and audio tags and prerecorded items wait for it.
#pragma once
#include <cstdint>
#include "snv/log.h"
#include "snv/portable.h"

namespace acu {

struct Mixer;

// The format the mixer mixes in: the channel's rate, one channel, 16-bit.
struct MixerFormat {
    uint32_t rate;
    char coding;
};

SNVResult mixerCreate(Mixer** mixer, const MixerFormat& format, SNVLogContext* log);
// A console command (an audio tag's value), with the marker number as delay.
SNVResult mixerConsole(Mixer* mixer, const char* command, uint32_t delay);
SNVResult mixerSetFormat(Mixer* mixer, const MixerFormat& format);
SNVResult mixerPutBlock(Mixer* mixer, const uint8_t* samples, uint32_t bytes);
SNVResult mixerPutSilence(Mixer* mixer, uint32_t bytes);
SNVResult mixerGetBlock(Mixer* mixer, uint8_t* samples, uint32_t capacity, uint32_t* bytes);
SNVResult mixerRecorder(Mixer* mixer, const uint8_t* samples, uint32_t bytes);
// A source read from a file from offset on, started after delay markers.
SNVResult mixerSourceFromFile(Mixer* mixer, const char* path, int32_t offset, uint32_t delay);
bool mixerPlaysSource(const Mixer* mixer);
bool mixerRecords(const Mixer* mixer);
void mixerDestroy(Mixer* mixer);

}  // namespace acu
