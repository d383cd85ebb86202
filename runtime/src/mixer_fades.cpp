// The fades of a track: effects that ramp its gain over a number of output
// frames, frame by frame across the blocks it is mixed into.
#include <algorithm>
#include "mixer_internal.h"
#include "snv/portable.h"

namespace snv::mixer {
namespace {

struct FadeState {
    Fade fade;
    uint64_t done;   // frames already faded
    uint64_t total;  // frames of the whole fade
    uint16_t channels;
    uint16_t width;
};

// Each frame due is multiplied by its gain (done / total rising, or
// (total - done) / total falling), every channel alike. Finished once every
// frame is done: frames past a fade-in keep the track's level; those past a
// fade-out are silenced, not played at full level in the block where the
// fade ends, and the track is closed.
int32_t processFade(void* state, uint8_t* samples, uint32_t bytes, uint8_t* close) {
    auto& s = *static_cast<FadeState*>(state);
    const uint32_t frameBytes = uint32_t{s.channels} * s.width;
    const uint64_t frames = frameBytes ? bytes / frameBytes : 0;
    const uint64_t due = std::min(frames, s.total - s.done);
    for (uint64_t f = 0; f < due; ++f, ++s.done) {
        const uint64_t gain = s.fade == Fade::in ? s.done : s.total - s.done;
        applyGain(samples + f * frameBytes, s.channels, s.width, gain, s.total);
    }
    if (s.done < s.total) return 0;
    if (s.fade == Fade::out) {
        applyGain(samples + due * frameBytes, static_cast<size_t>(frames - due) * s.channels, s.width, 0, 1);
        *close = 1;
    }
    return 1;
}

void freeFade(void* state) { SNVFree(state); }

}  // namespace

SNVResult addFade(SNVMixer& m, MixTrack& track, Fade fade, int32_t durationMs) {
    MixEffect* slot = std::find_if(std::begin(track.effects), std::end(track.effects),
                                   [](const MixEffect& e) { return e.process == nullptr; });
    if (slot == std::end(track.effects)) return SNV_ERR_ARGUMENT;
    // 64 bits: a long fade at a high rate passes 32 bits of frames.
    const uint64_t total = durationMs > 0 ? uint64_t(durationMs) * m.rate / 1000 : 0;
    if (total == 0) {
        if (fade == Fade::out) {
            track.volume = 0;
            track.closed = 1;
        }
        return SNV_OK;
    }
    auto* state = static_cast<FadeState*>(SNVMalloc(sizeof(FadeState)));
    if (!state) return SNV_ERR_NO_MEMORY;
    *state = FadeState{fade, 0, total, m.channels, m.bytesPerSample};
    *slot = MixEffect{processFade, freeFade, state};
    return SNV_OK;
}

}  // namespace snv::mixer
