#include "acu/notifier.h"
#include <new>
#include "acu/channel.h"
#include "acu/tags.h"
#include "plat/window.h"
#include "stts.h"

AcuQueue::AcuQueue(uint32_t slots) : slots_(slots) {}

void AcuQueue::append(AcuQueueEntry entry) {
    entry.serial = ++serial_;
    entries_.push_back(entry);
    idle_.reset();
}

void AcuQueue::put(const AcuBlockType& block, uint32_t sequence) {
    std::lock_guard<std::mutex> hold(lock_);
    AcuQueueEntry entry;
    entry.queued = {block, sequence};
    entry.queued.block.samples = nullptr;
    append(entry);
    ++blocks_;
}

void AcuQueue::putEnd(uint32_t generation) {
    std::lock_guard<std::mutex> hold(lock_);
    append({AcuQueueEntry::Kind::End, {}, generation, 0});
}

void AcuQueue::stop(uint32_t generation) {
    std::lock_guard<std::mutex> hold(lock_);
    std::erase_if(entries_, [generation](const AcuQueueEntry& e) {
        return e.kind == AcuQueueEntry::Kind::Block ||
               (e.kind == AcuQueueEntry::Kind::End && e.generation == generation);
    });
    blocks_ = 0;
    append({AcuQueueEntry::Kind::Stop, {}, generation, 0});
}

bool AcuQueue::peek(AcuQueueEntry* oldest) const {
    std::lock_guard<std::mutex> hold(lock_);
    if (entries_.empty()) return false;
    *oldest = entries_.front();
    return true;
}

bool AcuQueue::take(uint64_t serial) {
    std::lock_guard<std::mutex> hold(lock_);
    if (entries_.empty() || entries_.front().serial != serial) return false;
    const bool block = entries_.front().kind == AcuQueueEntry::Kind::Block;
    entries_.pop_front();
    if (block) --blocks_;
    // After a block the utterance still plays until its end is taken.
    if (!block && entries_.empty()) idle_.set();
    return true;
}

uint32_t AcuQueue::free() const {
    std::lock_guard<std::mutex> hold(lock_);
    return slots_ - blocks_;
}

bool AcuQueue::empty() const {
    std::lock_guard<std::mutex> hold(lock_);
    return entries_.empty();
}

bool AcuQueue::idle() const { return idle_.isSignalled(); }

int64_t AcuQueue::duration() const {
    std::lock_guard<std::mutex> hold(lock_);
    int64_t total = 0;
    for (const AcuQueueEntry& e : entries_) {
        if (e.kind == AcuQueueEntry::Kind::Block) total += e.queued.block.duration;
    }
    return total;
}

namespace acu {

namespace {

enum class Status { Idle, Playing };

constexpr int64_t kPlayOutMarginMs = 1000;  // beyond the length of the blocks queued, for a retiring Notifier

int64_t nowMs() { return static_cast<int64_t>(plat::clockMs()); }

}  // namespace

// What the thread works with. The Notifier and the thread share it, so that
// it outlives a Notifier let go from inside the thread's own callback.
struct Notifier::State {
    explicit State(AcuChannelType& channel, uint32_t slots) : ch(&channel), log(channel.log), queue(slots) {}
    ~State() { SNVRequestDestroy(request); }

    void run();
    // Raises an event through the channel unless the thread was told to end
    // (then the channel may be gone); false when it was, before or during.
    bool raise(uint32_t event, uintptr_t param = 0);
    bool trace(const char* format, int value = 0);
    bool ending() const { return SNVRequestTest(request, kNotifierTerminate); }
    // Retired with nothing more to play or raise.
    bool retired() const { return status == Status::Idle && SNVRequestTest(request, kNotifierRetire) && queue.empty(); }

    bool followPause();
    bool round();
    bool emptyRound();
    bool startRound(const AcuQueueEntry& first);
    bool blockRound(const AcuQueueEntry& oldest);
    bool endRound(const AcuQueueEntry& end);
    bool endUtterance(const AcuQueueEntry& end);

    AcuChannelType* const ch;
    SNVLogContext* const log;
    AcuQueue queue;
    SNVRequest* request = nullptr;
    std::atomic<bool> pauseWanted{false};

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
    const int64_t now = nowMs();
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

// One look at the oldest entry. While paused the blocks and an end wait; a
// stop does not.
bool Notifier::State::round() {
    SNVRequestClear(request, kNotifierData);
    AcuQueueEntry oldest;
    if (!queue.peek(&oldest)) return emptyRound();
    if (oldest.kind == AcuQueueEntry::Kind::Stop) {
        if (!trace("* NOTIFIER: REQUEST STOP\n")) return false;
        paused = false;
        return endUtterance(oldest);
    }
    if (!trace(status == Status::Idle ? "* NOTIFIER: IDLE\n" : "* NOTIFIER: PLAYING\n")) return false;
    if (paused) {
        wait = SNV_INFINITE;
        return true;
    }
    if (oldest.kind == AcuQueueEntry::Kind::End) return endRound(oldest);
    return status == Status::Idle ? startRound(oldest) : blockRound(oldest);
}

bool Notifier::State::emptyRound() {
    wait = SNV_INFINITE;
    if (status == Status::Idle) return trace("* NOTIFIER: IDLE\n");
    if (!trace("* NOTIFIER: PLAYING\n")) return false;
    return paused || trace("* AUDIO: events underrun...\n");
}

bool Notifier::State::startRound(const AcuQueueEntry& first) {
    AcuShareSequence(ch->shared->acu, first.queued.sequence);
    origin = nowMs();
    status = Status::Playing;
    wait = 0;
    return raise(TTSEVT_AUDIOSTART);
}

// The oldest block starts to play once the blocks before it have played.
bool Notifier::State::blockRound(const AcuQueueEntry& oldest) {
    if (origin - nowMs() < 1) {
        AcuShareSequence(ch->shared->acu, oldest.queued.sequence);
        if (ending()) return false;
        AcuDeliverTags(*ch, oldest.queued.block.tags);
        // A stop may have taken the block meanwhile.
        if (queue.take(oldest.serial)) {
            if (!raise(TTSEVT_FREESPACE)) return false;
            origin += oldest.queued.block.duration;
        }
    }
    const int64_t left = origin - nowMs();
    wait = left > 0 ? static_cast<int32_t>(left) : 0;
    if (wait > 0 && !ending()) {
        SNVReport(SNV_LOG_TRACE, log, "* NOTIFIER: WAITING for %d msec - status: %d\n", wait, static_cast<int>(status));
    }
    return true;
}

// The end of an utterance comes once its last block has played to its end
// (a request may wake the thread while it plays); an utterance that played
// nothing ends at once.
bool Notifier::State::endRound(const AcuQueueEntry& end) {
    const int64_t left = status == Status::Playing ? origin - nowMs() : 0;
    if (left > 0) {
        wait = static_cast<int32_t>(left);
        return true;
    }
    return endUtterance(end);
}

// Taking the end sets idle (when nothing follows it) before the end of
// speech is raised: a caller waiting for idle may hold the lock that the
// answer to the end of speech takes.
bool Notifier::State::endUtterance(const AcuQueueEntry& end) {
    if (!trace("* NOTIFIER: ENDING\n")) return false;
    queue.take(end.serial);
    if (!trace("* NOTIFIER: END OF TTS CONVERSION\n")) return false;
    status = Status::Idle;
    wait = 0;
    return raise(TTSEVT_ENDOFSPEECH, end.generation);
}

void Notifier::State::run() {
    origin = nowMs();
    while (!ending()) {
        SNVWaitEvent(request->event, wait);
        if (ending() || !followPause() || !round() || retired()) return;
    }
}

Notifier::Notifier(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Notifier> Notifier::start(AcuChannelType& ch, uint32_t slots, SNVResult* result) {
    std::shared_ptr<State> state;
    try {
        state = std::make_shared<State>(ch, slots ? slots : kDefaultQueueSlots);
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        *result = SNV_ERR_ACU_MEMORY;
        return nullptr;
    }
    *result = SNV_ERR_NOTIFIER_START;
    state->request = SNVRequestCreate(0);
    if (!state->request) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory in creating SNVRequestCreate\n");
        return nullptr;
    }
    std::unique_ptr<Notifier> notifier(new (std::nothrow) Notifier(state));
    if (notifier) notifier->thread_ = std::make_unique<plat::Thread>("Notifier", [state] { state->run(); });
    if (!notifier || !notifier->thread_->started()) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory while starting Notifier thread\n");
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
    const int64_t until = nowMs() + s.queue.duration() + kPlayOutMarginMs;
    plat::Event never(true, false);
    while (!onThread() && !s.pauseWanted.load() && !s.queue.idle() && nowMs() < until) {
        plat::waitPumping(never, 1);
    }
    if (request(kNotifierRetire)) SNVReport(SNV_LOG_RESERVED, s.log, "AcuUnsetAudio: SNVRequestAdd error\n");
}

bool Notifier::playing() const { return !state_->queue.idle(); }

bool Notifier::finished() const { return !thread_ || !thread_->started() || thread_->finished(); }

uint64_t Notifier::threadId() const { return thread_ ? thread_->id() : 0; }

bool Notifier::onThread() const { return threadId() == plat::currentThreadId(); }

uint32_t Notifier::freeSlots() const { return state_->queue.free(); }

void Notifier::queue(const AcuBlockType& block, uint32_t sequence) { state_->queue.put(block, sequence); }

SNVResult Notifier::request(uint32_t bits) { return SNVRequestAdd(state_->request, bits); }

SNVResult Notifier::wantPause(bool paused) {
    state_->pauseWanted.store(paused);
    return request(kNotifierPause);
}

bool Notifier::pauseWanted() const { return state_->pauseWanted.load(); }

SNVResult Notifier::endUtterance(uint32_t generation) {
    state_->queue.putEnd(generation);
    return request(kNotifierData);
}

SNVResult Notifier::stop(uint32_t generation) {
    state_->pauseWanted.store(false);
    state_->queue.stop(generation);
    return request(kNotifierData);
}

}  // namespace acu
