// The wave-out device behind every back end: a queue of headers played in
// order on the device's own thread, in slices short enough that a pause, a
// reset or a close takes effect at once. A back end only plays bytes.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include "plat/thread.h"
#include "plat/waveout.h"

namespace plat {

class WaveRenderer {
public:
    virtual ~WaveRenderer() = default;
    // Plays a slice of whole blocks; returns about when it has played (or
    // has been taken by the device). False when the device failed.
    virtual bool play(const uint8_t* data, uint32_t bytes) = 0;
    // Forgets what it holds and has not played yet.
    virtual void discard() = 0;
    // Plays out what it holds, at close.
    virtual void drain() = 0;
};

bool isPlayableFormat(const WaveFormat& format);

// Lock order: lock_ only; the callback and the renderer run without it.
class QueuedWaveOut final : public WaveOut {
public:
    QueuedWaveOut(const WaveFormat& format, WaveDoneCallback done, std::unique_ptr<WaveRenderer> renderer);
    ~QueuedWaveOut() override;
    bool started() const { return thread_ && thread_->started(); }
    WaveOutResult write(WaveHeader& header) override;
    WaveOutResult pause() override;
    WaveOutResult restart() override;
    WaveOutResult reset() override;

private:
    void run();
    bool playHeader(WaveHeader& header, uint64_t epoch, std::unique_lock<std::mutex>& held);
    std::deque<WaveHeader*> takeQueued();

    WaveDoneCallback done_;
    std::unique_ptr<WaveRenderer> renderer_;
    uint32_t sliceBytes_;
    std::mutex lock_;
    std::condition_variable wake_;     // queue, pause, reset or close changed
    std::condition_variable settled_;  // the device thread stopped playing
    std::deque<WaveHeader*> queue_;    // the front one is playing
    bool paused_ = false;
    bool closing_ = false;
    bool playing_ = false;
    uint64_t epoch_ = 0;              // advanced by each reset: what was playing is no longer wanted
    std::unique_ptr<Thread> thread_;  // last: it runs over everything above
};

std::unique_ptr<WaveRenderer> openAlsaRenderer(const std::string& name, const WaveFormat& format,
                                               WaveOutResult& result);

}  // namespace plat
