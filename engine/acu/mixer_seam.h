// The one seam through which ACU reaches the runtime's audio mixer: the
// mixer, made by the first console line, and the output block in which its
// mixed samples go out (a sample area of 20 block sizes). Every call carries
// a whole block record, so that a mixed block keeps the voice block's tags
// and IPA code.
#pragma once
#include <cstdint>
#include "snv/audio_block.h"
#include "snv/log.h"
#include "snv/mixer.h"
#include "snv/portable.h"
#include "snv/url.h"

namespace acu {

struct Mixer {
    SNVMixer* mixer = nullptr;
    uint8_t* area = nullptr;  // the output block's samples (SNVMalloc)
    uint32_t areaSize = 0;    // bytes
    AcuBlockType block = {};  // the mixed block as it goes out
    bool outWaits = false;    // the destination had no room for block: it goes out before any other
};

// The format the mixer mixes in: the channel's rate, one channel, 16-bit,
// coming in and going out in the channel's coding.
struct MixerFormat {
    uint32_t rate;
    char coding;
    uint32_t blockSize;  // bytes of one of the channel's blocks
};

// A console line (an audio tag's value) on *mixer, which the first line
// makes; "close" destroys it (*mixer is null again). delay: blocks before a
// file that "play" adds starts. The mixer's own results of single commands
// are reported, not returned.
SNVResult mixerConsole(Mixer** mixer, const MixerFormat& format, const char* line, uint32_t delay, SNVUrlSettings* url,
                       SNVLogContext* log);
SNVResult mixerSetFormat(Mixer* mixer, const MixerFormat& format);
SNVResult mixerPutBlock(Mixer* mixer, const AcuBlockType& block);
// Silence in place of the voice, in the output block's area.
SNVResult mixerPutSilence(Mixer* mixer);
// The oldest mixed block into mixer->block.
SNVResult mixerGetBlock(Mixer* mixer);
SNVResult mixerRecorder(Mixer* mixer, const AcuBlockType& block);
// A WAVE source read from offset on, played alone after delay blocks.
SNVResult mixerSourceFromFile(Mixer* mixer, const char* path, int32_t offset, uint32_t delay);
// A source plays alone now (the voice waits; not while it is paused), or one
// waits for its delay to start so.
bool mixerPlaysSource(const Mixer* mixer);
bool mixerAwaitsSource(const Mixer* mixer);
bool mixerRecords(const Mixer* mixer);
// A mixed block is held that was not taken out.
bool mixerHoldsBlock(const Mixer* mixer);
void mixerDestroy(Mixer** mixer);

}  // namespace acu
