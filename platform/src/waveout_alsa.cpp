// The ALSA back end of wave-out: blocking writes of interleaved frames.
#include <alsa/asoundlib.h>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include "plat/sink.h"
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

using Clock = std::chrono::steady_clock;

// The sound library's messages of this thread's last opening.
thread_local std::string openingMessages;

// libasound writes its messages on standard error unless a handler takes
// them; this one keeps them for the opener and passes them to the debugger
// output.
void takeSoundLibraryMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[512];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format, values);
    va_end(values);
    std::string message = text;
    if (error) message += std::string(": ") + snd_strerror(error);
    if (!openingMessages.empty()) openingMessages += '\n';
    openingMessages += message;
    debugOutput("ALSA lib " + std::string(file ? file : "") + ":" + std::to_string(line) + ":(" +
                (function ? function : "") + ") " + message + "\n");
}

void routeSoundLibraryMessages() {
    static std::once_flag routed;
    std::call_once(routed, [] { snd_lib_error_set_handler(takeSoundLibraryMessage); });
}

class AlsaRenderer final : public WaveRenderer {
public:
    AlsaRenderer(snd_pcm_t* pcm, const WaveFormat& format)
        : pcm_(pcm), blockAlign_(format.blockAlign), rate_(format.samplesPerSecond) {}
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
        keepPace(bytes / blockAlign_);
        return true;
    }
    void discard() override {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
        due_ = Clock::now();
    }
    void drain() override { snd_pcm_drain(pcm_); }

private:
    // A sound card takes frames at the pace it plays them, but some PCMs
    // (ALSA's "null", files) take them at once. A buffer must come back about
    // when it has played, since the engine times its events by the returns:
    // the renderer never runs more than the latency ahead of the frames' own
    // clock.
    void keepPace(snd_pcm_uframes_t frames) {
        if (rate_ == 0) return;
        const Clock::time_point now = Clock::now();
        if (due_ < now) due_ = now;
        due_ += std::chrono::microseconds(uint64_t{frames} * 1000000 / rate_);
        const auto ahead = due_ - now - std::chrono::microseconds(kLatencyMicroseconds);
        if (ahead > Clock::duration::zero()) std::this_thread::sleep_for(ahead);
    }

    snd_pcm_t* pcm_;
    uint32_t blockAlign_;
    uint32_t rate_;
    Clock::time_point due_ = Clock::now();  // when what was written so far has played
};

}  // namespace

std::unique_ptr<WaveRenderer> openAlsaRenderer(const std::string& name, const WaveFormat& format,
                                               WaveOutResult& result) {
    routeSoundLibraryMessages();
    openingMessages.clear();
    snd_pcm_t* pcm = nullptr;
    if (const int error = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0); error < 0) {
        result = error == -EBUSY || error == -EAGAIN ? WaveOutResult::Busy : WaveOutResult::NoDevice;
        return nullptr;
    }
    auto renderer = std::make_unique<AlsaRenderer>(pcm, format);
    if (snd_pcm_set_params(pcm, alsaFormatOf(format), SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                           format.samplesPerSecond, 1, kLatencyMicroseconds) < 0) {
        result = WaveOutResult::BadFormat;
        return nullptr;
    }
    result = WaveOutResult::Ok;
    return renderer;
}

std::string soundLibraryMessages() { return openingMessages; }

}  // namespace plat
