// The ALSA back end of wave-out: blocking writes of interleaved frames.
#include <alsa/asoundlib.h>
#include <cerrno>
#include "waveout_device.h"

namespace plat {

namespace {

// What ALSA may keep queued beyond the buffers we still hold: the delay
// between a pause and its silence.
constexpr unsigned kLatencyMicroseconds = 100000;

snd_pcm_format_t alsaFormatOf(const WaveFormat& f) {
    switch (static_cast<WaveFormatTag>(f.tag)) {
        case WaveFormatTag::ALaw: return SND_PCM_FORMAT_A_LAW;
        case WaveFormatTag::MuLaw: return SND_PCM_FORMAT_MU_LAW;
        default: return SND_PCM_FORMAT_S16_LE;
    }
}

class AlsaRenderer final : public WaveRenderer {
public:
    AlsaRenderer(snd_pcm_t* pcm, uint32_t blockAlign) : pcm_(pcm), blockAlign_(blockAlign) {}
    ~AlsaRenderer() override { snd_pcm_close(pcm_); }

    bool play(const uint8_t* data, uint32_t bytes) override {
        snd_pcm_uframes_t frames = bytes / blockAlign_;
        while (frames > 0) {
            snd_pcm_sframes_t written = snd_pcm_writei(pcm_, data, frames);
            if (written == -EAGAIN) continue;
            // An underrun (after a pause, say) or a suspend: start again.
            if (written < 0 && snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) return false;
            if (written < 0) continue;
            data += written * blockAlign_;
            frames -= written;
        }
        return true;
    }
    void discard() override {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }
    void drain() override { snd_pcm_drain(pcm_); }

private:
    snd_pcm_t* pcm_;
    uint32_t blockAlign_;
};

}  // namespace

std::unique_ptr<WaveRenderer> openAlsaRenderer(const std::string& name, const WaveFormat& format,
                                               WaveOutResult& result) {
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        result = WaveOutResult::Busy;
        return nullptr;
    }
    auto renderer = std::make_unique<AlsaRenderer>(pcm, format.blockAlign);
    if (snd_pcm_set_params(pcm, alsaFormatOf(format), SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                           format.samplesPerSecond, 1, kLatencyMicroseconds) < 0) {
        result = WaveOutResult::BadFormat;
        return nullptr;
    }
    result = WaveOutResult::Ok;
    return renderer;
}

}  // namespace plat
