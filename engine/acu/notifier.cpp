#include "acu/notifier.h"
#include <new>
#include "acu/channel.h"
#include "acu/tags.h"
#include "plat/window.h"
#include "stts.h"

AcuQueue::AcuQueue(uint32_t slots) : slots_(slots) {}

void AcuQueue::put(const AcuBlockType& block, uint32_t sequence) {
    std::lock_guard<std::mutex> hold(lock_);
    AcuQueuedBlock& slot = slots_[write_];
    slot.block = block;
    slot.block.samples = nullptr;
    slot.sequence = sequence;
    write_ = (write_ + 1) % slots_.size();
    ++count_;
}

bool AcuQueue::peek(AcuQueuedBlock* oldest) const {
    std::lock_guard<std::mutex> hold(lock_);
    if (count_ == 0) return false;
    *oldest = slots_[read_];
    return true;
}

bool AcuQueue::get(AcuQueuedBlock* oldest) {
    std::lock_guard<std::mutex> hold(lock_);
    if (count_ == 0) return false;
    *oldest = slots_[read_];
    read_ = (read_ + 1) % slots_.size();
    --count_;
    return true;
}

uint32_t AcuQueue::free() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<uint32_t>(slots_.size()) - count_;
}

bool AcuQueue::empty() const {
    std::lock_guard<std::mutex> hold(lock_);
    return count_ == 0;
}

int64_t AcuQueue::duration() const {
    std::lock_guard<std::mutex> hold(lock_);
    int64_t total = 0;
    for (uint32_t n = 0; n < count_; ++n) total += slots_[(read_ + n) % slots_.size()].block.duration;
    return total;
}

void AcuQueue::reset() {
    std::lock_guard<std::mutex> hold(lock_);
    count_ = 0;
    read_ = 0;
    write_ = 0;
}

namespace acu {

namespace {

enum class Status { Idle, Playing, Ending };

constexpr int64_t kPlayOutMarginMs = 1000;  // beyond the length of the blocks queued, for a retiring Notifier

}  // namespace

// What the thread works with. The Notifier and the thread share it, so that
// it outlives a Notifier let go from inside the thread's own callback.
struct Notifier::State {
    explicit State(AcuChannelType* channel, uint32_t slots) : ch(channel), log(channel->log), queue(slots) {}
    ~State() {
        SNVRequestDestroy(request);
        SNVDeleteEvent(idle);
    }

    void run();
    // Raises an event through the channel unless the thread was told to end
    // (then the channel may be gone); false when it was, before or during.
    bool raise(uint32_t event, uintptr_t param = 0);
    bool trace(const char* format, int value = 0);
    bool ending() const { return SNVRequestTest(request, kNotifierTerminate); }
    // Retired with nothing more to play or raise.
    bool retired() const {
        return status == Status::Idle && SNVRequestTest(request, kNotifierRetire) &&
               !SNVRequestTest(request, kNotifierEndOfSamples | kNotifierStop) && queue.empty();
    }

    bool followPause();
    bool idleRound();
    bool playingRound();
    bool endingRound();

    AcuChannelType* const ch;
    SNVLogContext* const log;
    AcuQueue queue;
    SNVRequest* request = nullptr;
    SNVEvent idle = nullptr;  // manual reset: set while no utterance is playing (reset as blocks are queued)
    std::atomic<bool> pauseWanted{false};
    std::atomic<uint32_t> endGeneration{0};  // of the utterance the next end of speech ends

    // The thread's own.
    Status status = Status::Idle;
    int32_t wait = SNV_INFINITE;
    int64_t origin = 0;  // when the oldest queued block starts to play
    bool paused = false;
    int64_t pauseStart = 0;
};

bool Notifier::State::raise(uint32_t event, uintptr_t param) {
    if (ending()) return false;
    SNVRaiseEvent(ch->shared, event, param);
    return !ending();
}

bool Notifier::State::trace(const char* format, int value) {
    if (ending()) return false;
    SNVReport(SNV_LOG_TRACE, log, format, value);
    return true;
}

// A pause moves the playing time of the blocks still queued by its length.
bool Notifier::State::followPause() {
    if (!SNVRequestTest(request, kNotifierPause)) return true;
    SNVRequestClear(request, kNotifierPause);
    if (pauseWanted.load() == paused) return true;
    if (!trace("* NOTIFIER: REQUEST PAUSE/RESUME\n")) return false;
    const int64_t now = static_cast<int64_t>(plat::clockMs());
    if (paused) {
        if (!trace("* NOTIFIER: Pause duration = %d msec\n", static_cast<int>(now - pauseStart))) return false;
        origin += now - pauseStart;
        paused = false;
        wait = 0;
        return raise(TTSEVT_RESUME);
    }
    pauseStart = now;
    paused = true;
    wait = SNV_INFINITE;
    return raise(TTSEVT_PAUSE);
}

bool Notifier::State::idleRound() {
    if (!trace("* NOTIFIER: IDLE\n")) return false;
    AcuQueuedBlock first;
    if (SNVRequestTest(request, kNotifierData) && !paused && queue.peek(&first)) {
        AcuShareSequence(ch->shared->acu, first.sequence);
        SNVRequestClear(request, kNotifierData);
        origin = static_cast<int64_t>(plat::clockMs());
        status = Status::Playing;
        wait = 0;
        return raise(TTSEVT_AUDIOSTART);
    }
    if (SNVRequestTest(request, kNotifierEndOfSamples)) {
        status = Status::Playing;
        wait = 0;
    } else {
        wait = SNV_INFINITE;
    }
    return true;
}

// While paused the queue and a pending end wait: the end comes once the
// blocks before it have played, the last one to its end (a request may wake
// the thread while it plays).
bool Notifier::State::playingRound() {
    if (!trace("* NOTIFIER: PLAYING\n")) return false;
    AcuQueuedBlock oldest;
    if (paused) {
        wait = SNV_INFINITE;
        return true;
    }
    if (!queue.peek(&oldest)) {
        const int64_t playing = origin - static_cast<int64_t>(plat::clockMs());
        if (SNVRequestTest(request, kNotifierEndOfSamples)) {
            status = playing > 0 ? Status::Playing : Status::Ending;
            wait = playing > 0 ? static_cast<int32_t>(playing) : 0;
            return true;
        }
        wait = SNV_INFINITE;
        return trace("* AUDIO: events underrun...\n");
    }
    if (origin - static_cast<int64_t>(plat::clockMs()) < 1) {
        AcuShareSequence(ch->shared->acu, oldest.sequence);
        if (ending()) return false;
        AcuDeliverTags(ch, oldest.block.tags);
        queue.get(&oldest);
        if (!raise(TTSEVT_FREESPACE)) return false;
        origin += oldest.block.duration;
    }
    const int64_t left = origin - static_cast<int64_t>(plat::clockMs());
    wait = left > 0 ? static_cast<int32_t>(left) : 0;
    if (wait > 0 && !ending()) {
        SNVReport(SNV_LOG_TRACE, log, "* NOTIFIER: WAITING for %d msec - status: %d\n", wait, static_cast<int>(status));
    }
    return true;
}

// The idle event is set before the end of speech is raised: a stop waiting
// for it may hold the lock that the answer to the end of speech takes.
bool Notifier::State::endingRound() {
    if (!trace("* NOTIFIER: ENDING\n")) return false;
    queue.reset();
    SNVRequestClear(request, kNotifierEndOfSamples | kNotifierData);
    if (!trace("* NOTIFIER: END OF TTS CONVERSION\n")) return false;
    if (SNVSetEvent(idle)) SNVReport(SNV_LOG_RESERVED, log, "Notifier: SNVSetEvent error\n");
    status = Status::Idle;
    wait = 0;
    return raise(TTSEVT_ENDOFSPEECH, endGeneration.load());
}

void Notifier::State::run() {
    origin = static_cast<int64_t>(plat::clockMs());
    while (!ending()) {
        SNVWaitEvent(request->event, wait);
        if (ending()) return;
        if (SNVRequestTest(request, kNotifierStop)) {
            if (!trace("* NOTIFIER: REQUEST STOP\n")) return;
            SNVRequestClear(request, kNotifierStop);
            paused = false;
            status = Status::Ending;
            wait = 0;
        }
        if (!followPause()) return;
        bool going = true;
        switch (status) {
            case Status::Idle: going = idleRound(); break;
            case Status::Playing: going = playingRound(); break;
            case Status::Ending: going = endingRound(); break;
        }
        if (!going || retired()) return;
    }
}

Notifier::Notifier(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Notifier> Notifier::start(AcuChannelType* ch, uint32_t slots, SNVResult* result) {
    std::shared_ptr<State> state;
    try {
        state = std::make_shared<State>(ch, slots ? slots : kDefaultQueueSlots);
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, ch->log, "Out of memory\n");
        *result = SNV_ERR_ACU_MEMORY;
        return nullptr;
    }
    *result = SNV_ERR_NOTIFIER_START;
    state->request = SNVRequestCreate(0);
    if (!state->request) {
        SNVReport(SNV_LOG_ERROR, ch->log, "Out of memory in creating SNVRequestCreate\n");
        return nullptr;
    }
    state->idle = SNVCreateEvent(1, 1);
    if (!state->idle) {
        SNVReport(SNV_LOG_ERROR, ch->log, "Out of memory while creating event idle\n");
        return nullptr;
    }
    std::unique_ptr<Notifier> notifier(new (std::nothrow) Notifier(state));
    if (notifier) notifier->thread_ = std::make_unique<plat::Thread>("Notifier", [state] { state->run(); });
    if (!notifier || !notifier->thread_->started()) {
        SNVReport(SNV_LOG_ERROR, ch->log, "Out of memory while starting Notifier thread\n");
        return nullptr;
    }
    *result = SNV_OK;
    return notifier;
}

Notifier::~Notifier() { finish(plat::kInfinite); }

bool Notifier::finish(int32_t timeoutMs) {
    if (!thread_ || !thread_->started()) return true;
    if (SNVRequestAdd(state_->request, kNotifierTerminate)) {
        SNVReport(SNV_LOG_RESERVED, state_->log, "AcuUnsetAudio: SNVRequestAdd error\n");
    }
    if (onThread()) return false;
    return plat::waitPumping(*thread_, timeoutMs) == plat::WaitResult::Signalled;
}

void Notifier::retire() {
    State& s = *state_;
    const int64_t until = static_cast<int64_t>(plat::clockMs()) + s.queue.duration() + kPlayOutMarginMs;
    plat::Event never(true, false);
    while (!onThread() && !s.pauseWanted.load() && SNVWaitEvent(s.idle, 0) != SNV_WAIT_SIGNALLED &&
           static_cast<int64_t>(plat::clockMs()) < until) {
        plat::waitPumping(never, 1);
    }
    if (request(kNotifierRetire)) SNVReport(SNV_LOG_RESERVED, s.log, "AcuUnsetAudio: SNVRequestAdd error\n");
}

bool Notifier::playing() const { return SNVWaitEvent(state_->idle, 0) != SNV_WAIT_SIGNALLED; }

bool Notifier::finished() const { return !thread_ || !thread_->started() || thread_->finished(); }

uint64_t Notifier::threadId() const { return thread_ ? thread_->id() : 0; }

bool Notifier::onThread() const { return threadId() == plat::currentThreadId(); }

uint32_t Notifier::freeSlots() const { return state_->queue.free(); }

void Notifier::queue(const AcuBlockType& block, uint32_t sequence) {
    // An utterance plays until its end of speech sets idle again.
    SNVResetEvent(state_->idle);
    state_->queue.put(block, sequence);
}

SNVResult Notifier::request(uint32_t bits) { return SNVRequestAdd(state_->request, bits); }

SNVResult Notifier::wantPause(bool paused) {
    state_->pauseWanted.store(paused);
    return request(kNotifierPause);
}

bool Notifier::pauseWanted() const { return state_->pauseWanted.load(); }

SNVResult Notifier::endUtterance(uint32_t generation) {
    state_->endGeneration.store(generation);
    return request(kNotifierEndOfSamples);
}

bool Notifier::stop(int32_t timeoutMs, uint32_t generation) {
    State& s = *state_;
    s.pauseWanted.store(false);
    s.endGeneration.store(generation);
    if (SNVResetEvent(s.idle)) SNVReport(SNV_LOG_RESERVED, s.log, "AcuResetChan: SNVResetEvent error\n");
    if (request(kNotifierStop)) {
        SNVReport(SNV_LOG_RESERVED, s.log, "AcuResetChan: SNVRequestAdd error\n");
        return false;
    }
    if (onThread()) return true;
    return SNVWaitEvent(s.idle, timeoutMs) == SNV_WAIT_SIGNALLED;
}

}  // namespace acu
