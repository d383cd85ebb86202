// The wave-out queue, the null device and the choice of device.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include "waveout_device.h"

namespace plat {

// Queues sound buffers and plays them on a device thread through a renderer, either ALSA or a null
// one that keeps the latest bytes in memory. openWaveOut picks the back end, the openers check the
// format, and startDevice joins renderer and queue. write appends a header, run plays the front
// one in slices, and the done callback hands it back. lock_ guards the queue, its flags and
// epoch_, which tells the device thread that a reset has taken its header.
WaveFormat monoWaveFormat(WaveFormatTag tag, uint32_t rate) {
    WaveFormat f;
    f.tag = static_cast<uint16_t>(tag);
    f.samplesPerSecond = rate;
    f.bitsPerSample = tag == WaveFormatTag::Pcm ? 16 : 8;
    f.blockAlign = f.bitsPerSample / 8;
    f.bytesPerSecond = rate * f.blockAlign;
    return f;
}

bool isPlayableFormat(const WaveFormat& f) {
    auto tag = static_cast<WaveFormatTag>(f.tag);
    bool known = tag == WaveFormatTag::Pcm || tag == WaveFormatTag::ALaw || tag == WaveFormatTag::MuLaw;
    uint16_t bits = tag == WaveFormatTag::Pcm ? 16 : 8;
    // The derived fields must agree with the basic ones: 16-bit stereo at 22050 Hz needs a
    // blockAlign of 4 and 88200 bytes a second.
    return known && f.channels > 0 && f.samplesPerSecond > 0 && f.bitsPerSample == bits &&
           f.blockAlign == f.channels * bits / 8 && f.bytesPerSecond == f.samplesPerSecond * f.blockAlign;
}

// ---- the queue --------------------------------------------------------------

namespace {

// Ten milliseconds of sound, in whole blocks.
uint32_t sliceBytesOf(const WaveFormat& f) {
    uint32_t align = std::max<uint32_t>(f.blockAlign, 1);
    // Rounds down to whole blocks: 88200 bytes a second in blocks of 4 gives 882, then 880. The
    // outer max keeps at least one block at very low rates, since a slice of 0 bytes would keep
    // playHeader from advancing.
    return std::max(align, f.bytesPerSecond / 100 / align * align);
}

}  // namespace

QueuedWaveOut::QueuedWaveOut(const WaveFormat& format, WaveDoneCallback done, std::unique_ptr<WaveRenderer> renderer)
    : done_(std::move(done)), renderer_(std::move(renderer)), sliceBytes_(sliceBytesOf(format)) {
    thread_ = std::make_unique<Thread>("WaveOut", [this] { run(); });
}

QueuedWaveOut::~QueuedWaveOut() {
    std::deque<WaveHeader*> dropped;
    {
        std::lock_guard<std::mutex> guard(lock_);
        closing_ = true;
        dropped = takeQueued();
    }
    wake_.notify_all();
    thread_.reset();  // joins
    // The dropped headers go back only after the join, when the device thread can no longer be
    // reading their data.
    for (WaveHeader* h : dropped) done_(*h);
    renderer_->drain();
}

// The caller holds lock_. A header being played is still at the front, so it is taken too, and the
// new epoch tells playHeader to give it up. Clearing the pause lets later writes play without a
// restart.
std::deque<WaveHeader*> QueuedWaveOut::takeQueued() {
    std::deque<WaveHeader*> taken;
    taken.swap(queue_);
    ++epoch_;
    paused_ = false;
    return taken;
}

void QueuedWaveOut::run() {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        wake_.wait(held, [this] { return closing_ || (!paused_ && !queue_.empty()); });
        if (closing_) return;
        WaveHeader* header = queue_.front();
        if (!playHeader(*header, epoch_, held)) continue;  // a reset handed it back
        // Still the same header: writes append at the back, and a reset that emptied the queue
        // would have made playHeader return false.
        queue_.pop_front();
        // The callback runs without the lock and with playing_ false, so it can write or reset
        // from this thread without deadlocking.
        held.unlock();
        done_(*header);
        held.lock();
    }
}

// Plays the header slice by slice, holding while paused. False when a reset
// or the close took it meanwhile.
bool QueuedWaveOut::playHeader(WaveHeader& header, uint64_t epoch, std::unique_lock<std::mutex>& held) {
    auto taken = [&] { return epoch_ != epoch || closing_; };
    const auto* bytes = static_cast<const uint8_t*>(header.data);
    // Stays true through a pause as well, so a reset waits until this call has let go of the
    // header.
    playing_ = true;
    // A header of length 0 skips the loop and counts as played.
    for (uint32_t offset = 0; offset < header.length;) {
        wake_.wait(held, [&] { return taken() || !paused_; });
        if (taken()) break;
        uint32_t n = std::min(sliceBytes_, header.length - offset);
        held.unlock();
        bool played = renderer_->play(bytes + offset, n);
        held.lock();
        // A failing device hands the buffer back rather than holding it forever.
        offset = played ? offset + n : header.length;
    }
    playing_ = false;
    settled_.notify_all();
    // A reset during the last slice also gives false: the header is then in the reset's list, and
    // true would hand it back twice.
    return !taken();
}

WaveOutResult QueuedWaveOut::write(WaveHeader& header) {
    if (!header.data && header.length > 0) return WaveOutResult::Failed;
    {
        std::lock_guard<std::mutex> guard(lock_);
        queue_.push_back(&header);
    }
    wake_.notify_all();
    return WaveOutResult::Ok;
}

WaveOutResult QueuedWaveOut::pause() {
    std::lock_guard<std::mutex> guard(lock_);
    // No wake-up is needed: the device thread looks at the flag before each slice, and a slice
    // already begun plays on.
    paused_ = true;
    return WaveOutResult::Ok;
}

WaveOutResult QueuedWaveOut::restart() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        paused_ = false;
    }
    wake_.notify_all();
    return WaveOutResult::Ok;
}

WaveOutResult QueuedWaveOut::reset() {
    std::deque<WaveHeader*> dropped;
    {
        std::unique_lock<std::mutex> held(lock_);
        dropped = takeQueued();
        // A device thread held in a pause must wake to see the new epoch, or the wait below would
        // not end.
        wake_.notify_all();
        // The buffer being played stays the device's until its slice is done.
        settled_.wait(held, [this] { return !playing_; });
        renderer_->discard();
    }
    for (WaveHeader* h : dropped) done_(*h);
    return WaveOutResult::Ok;
}

// ---- the null device --------------------------------------------------------

namespace {

// Read when a null device opens; devices already open keep their pacing.
std::atomic<bool> nullPaced{true};

// The latest bytes played, kNullWaveOutKeptBytes at most: a ring whose
// oldest byte is at start once it is full.
struct NullPlayed {
    std::mutex lock;
    std::vector<uint8_t> bytes;
    size_t start = 0;

    void keep(const uint8_t* data, size_t count) {
        if (count >= kNullWaveOutKeptBytes) {
            bytes.assign(data + count - kNullWaveOutKeptBytes, data + count);
            start = 0;
            return;
        }
        // With a limit of 8, 6 bytes held and 5 arriving, 2 are appended and 3 overwrite positions
        // 0 to 2, leaving start at 3. inOrder then reads 3 to 7 followed by 0 to 2.
        const size_t room = kNullWaveOutKeptBytes - bytes.size();
        const size_t appended = std::min(room, count);
        bytes.insert(bytes.end(), data, data + appended);
        for (size_t i = appended; i < count; ++i) {
            bytes[start] = data[i];
            start = (start + 1) % kNullWaveOutKeptBytes;
        }
    }
    std::vector<uint8_t> inOrder() const {
        std::vector<uint8_t> ordered(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
        ordered.insert(ordered.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
        return ordered;
    }
};

// Never destroyed: a device still playing when the process exits goes on
// writing here while the static destructors run.
NullPlayed& nullPlayed() {
    static auto* played = new NullPlayed();
    return *played;
}

class NullRenderer final : public WaveRenderer {
public:
    NullRenderer(uint32_t bytesPerSecond, bool paced) : bytesPerSecond_(bytesPerSecond), paced_(paced) {}

    bool play(const uint8_t* data, uint32_t bytes) override {
        {
            NullPlayed& played = nullPlayed();
            std::lock_guard<std::mutex> guard(played.lock);
            played.keep(data, bytes);
        }
        if (paced_) waitPlayingTime(bytes);
        return true;
    }
    void discard() override {}
    void drain() override {}

private:
    // Sleeps to an absolute time, so the wake-up delays do not add up over
    // an utterance; after a pause or a gap the clock starts again from now.
    void waitPlayingTime(uint32_t bytes) {
        using namespace std::chrono;
        auto now = steady_clock::now();
        if (due_ < now - milliseconds(20)) due_ = now;
        // 880 bytes at 88200 bytes a second add 9977 microseconds. The product is taken in 64
        // bits, as 32 would overflow from 4295 bytes on.
        due_ += microseconds(uint64_t{bytes} * 1000000 / bytesPerSecond_);
        std::this_thread::sleep_until(due_);
    }

    uint32_t bytesPerSecond_;
    bool paced_;
    std::chrono::steady_clock::time_point due_{};
};

std::unique_ptr<WaveOut> startDevice(const WaveFormat& format, WaveDoneCallback done,
                                     std::unique_ptr<WaveRenderer> renderer, WaveOutResult& result) {
    auto device = std::make_unique<QueuedWaveOut>(format, std::move(done), std::move(renderer));
    if (!device->started()) {
        result = WaveOutResult::NoMemory;
        return nullptr;
    }
    result = WaveOutResult::Ok;
    return device;
}

}  // namespace

void setNullWaveOutPaced(bool paced) { nullPaced = paced; }

std::vector<uint8_t> nullWaveOutPlayed() {
    NullPlayed& played = nullPlayed();
    std::lock_guard<std::mutex> guard(played.lock);
    return played.inOrder();
}

void clearNullWaveOutPlayed() {
    NullPlayed& played = nullPlayed();
    std::lock_guard<std::mutex> guard(played.lock);
    played.bytes.clear();
    // Must go back to 0 with the clear: inOrder counts start from the beginning of bytes, and an
    // old value would point past the end.
    played.start = 0;
}

std::unique_ptr<WaveOut> openNullWaveOut(const WaveFormat& format, WaveDoneCallback done, WaveOutResult& result) {
    if (!isPlayableFormat(format)) {
        result = WaveOutResult::BadFormat;
        return nullptr;
    }
    try {
        return startDevice(format, std::move(done), std::make_unique<NullRenderer>(format.bytesPerSecond, nullPaced),
                           result);
    } catch (const std::bad_alloc&) {
        result = WaveOutResult::NoMemory;
        return nullptr;
    }
}

std::unique_ptr<WaveOut> openAlsaWaveOut(const std::string& name, const WaveFormat& format, WaveDoneCallback done,
                                         WaveOutResult& result) {
    if (!isPlayableFormat(format)) {
        result = WaveOutResult::BadFormat;
        return nullptr;
    }
    try {
        std::unique_ptr<WaveRenderer> renderer = openAlsaRenderer(name, format, result);
        // result already holds the reason, such as Busy or NoDevice.
        if (!renderer) return nullptr;
        return startDevice(format, std::move(done), std::move(renderer), result);
    } catch (const std::bad_alloc&) {
        result = WaveOutResult::NoMemory;
        return nullptr;
    }
}

std::unique_ptr<WaveOut> openWaveOut(int device, const WaveFormat& format, WaveDoneCallback done,
                                     WaveOutResult& result) {
    const char* chosen = std::getenv("STTS_WAVEOUT");
    if (chosen && std::string(chosen) == "null") return openNullWaveOut(format, std::move(done), result);
    // An empty variable counts as unset. Otherwise its text names the ALSA device whatever the
    // number; without it, -1 gives default and 1 gives plughw:1.
    std::string name = chosen && *chosen ? chosen : device < 0 ? "default" : "plughw:" + std::to_string(device);
    return openAlsaWaveOut(name, format, std::move(done), result);
}

}  // namespace plat
