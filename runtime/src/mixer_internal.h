// What the mixer's files share (not exported): the voice buffer, the work
// buffers, the mixing rule and the bringing of samples to the output format.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>
#include "snv/mixer.h"

// One voice block held: its record (samples pointer unused) and its linear
// samples in the output format once mixed.
struct MixHeldBlock {
    AcuBlockType record;
    std::vector<uint8_t> samples;
};

// The voice's blocks, oldest first. With no look-ahead a block is ready as
// soon as it is put and mixed.
struct MixBuffering {
    std::deque<MixHeldBlock> blocks;
};

// Buffers of one block's mixing, grown to the largest block met.
struct MixWork {
    std::vector<uint8_t> raw;
    std::vector<int16_t> wide, mapped, planarIn, planarOut, converted;
    std::vector<uint8_t> track;
};

namespace snv::mixer {

// A linear format: 16-bit or 8-bit signed samples, interleaved frames.
struct Format {
    uint32_t rate;
    uint16_t channels;
    uint16_t width;  // bytes per sample
    uint32_t frameBytes() const { return uint32_t{channels} * width; }
};

constexpr uint32_t kCodedWidth = 1;

bool widthMixable(uint16_t width);
bool ratioConvertible(uint32_t to, uint32_t from);

// Mixes count samples of `from` into `into` by the mixing rule at the given
// width (1 or 2); SNV_ERR_ARGUMENT for any other width.
SNVResult mixInto(uint8_t* into, const uint8_t* from, size_t count, uint16_t width);
// Multiplies every sample by volume / 100, toward zero, within the width.
void applyVolume(uint8_t* samples, size_t count, uint16_t width, int32_t volume);
// Multiplies count samples by numerator / denominator (at most 1), toward
// zero.
void applyGain(uint8_t* samples, size_t count, uint16_t width, uint64_t numerator, uint64_t denominator);

// The voice's frames in `from` brought to `to`, through the converter when
// there is one (which gives what the input has reached, the rest following
// with the next block). The output frames in work.track.
uint32_t convertVoice(MixWork& work, const uint8_t* samples, uint32_t frames, const Format& from, const Format& to,
                      MixResampler* converter);
// The track's next `frames` output frames in work.track: read from its
// source (silence past its end), brought to `to`; the source's frames each
// block takes carry their fraction on, so the track keeps its rate. A source
// that cannot be read gives silence and is finished.
void trackFrames(MixWork& work, MixTrack& track, uint32_t frames, const Format& to, SNVLogContext* log);

// The mixer's linear output format and the voice's.
inline Format outputFormat(const SNVMixer& m) { return {m.rate, m.channels, m.bytesPerSample}; }
inline Format voiceFormat(const SNVMixer& m) { return {m.voiceRate, m.voiceChannels, m.voiceBytesPerSample}; }
inline bool coded(const SNVMixer& m) { return m.coding[0] == 'a' || m.coding[0] == 'u'; }

// Coded bytes to linear 16-bit samples, and back.
void decode(char coding, const uint8_t* from, size_t count, uint8_t* to);
void encode(char coding, const uint8_t* from, size_t count, uint8_t* to);

// Frees a track's converter, effects, source and record.
SNVResult freeTrack(MixTrack* track);
// A converter for the track at the mixer's output, or none at its rate.
SNVResult remakeConverter(const SNVMixer& m, MixTrack& track);
// Adds a track of an open source at the front of the array, as the current
// track with a new identifier; the track owns the source from then on (it
// is closed when the track cannot be added).
SNVResult insertTrack(SNVMixer& m, MixAudioSource* source, const char* name, uint8_t paused, uint8_t exclusive,
                      uint32_t countdown);

// The fades of a track (an effect in its first free slot): over the frames of
// durationMs at the output rate the gain rises from 0 to 1 (fade-in) or
// falls from 1 to 0 (fade-out, which then closes the track). A duration of 0
// or less finishes at once: nothing for a fade-in, the track closed for a
// fade-out. SNV_ERR_ARGUMENT when every slot is taken.
enum class Fade { in, out };
SNVResult addFade(SNVMixer& m, MixTrack& track, Fade fade, int32_t durationMs);

}  // namespace snv::mixer
