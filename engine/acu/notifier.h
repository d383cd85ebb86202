// The Notifier of a real-time destination: the synthesis thread writes the
// blocks ahead of the playing and queues their descriptions; the Notifier's
// thread raises each block's events when the block starts to play, timed by
// the durations of the blocks before it. Pause, resume and stop reach it as
// request bits.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>
#include "core/stage/channel_records.h"
#include "plat/thread.h"
#include "snv/sync.h"

struct AcuChannelType;

// A block as the Notifier keeps it: the description without the samples
// (which went to the destination already) and the text it belongs to.
struct AcuQueuedBlock {
    AcuBlockType block;  // samples null
    uint32_t sequence;
};

// One thing the Notifier has to do, in the order the synthesis thread asked
// for them: a block that starts to play, or the end of an utterance (once
// its blocks have played) or of a stop (at once). Each has a serial number,
// so that the Notifier takes the very entry it looked at.
struct AcuQueueEntry {
    enum class Kind : uint8_t { Block, End, Stop };
    Kind kind = Kind::Block;
    AcuQueuedBlock queued = {};  // a block's
    uint32_t generation = 0;     // the utterance an end or stop ends
    uint64_t serial = 0;
};

// The Notifier's work, oldest first: the descriptions of the blocks written
// and not yet started, which take a fixed number of slots, and the ends of
// utterances between them, which take none. The synthesis thread puts, the
// Notifier peeks and takes, everything under the queue's lock; idle (set
// while nothing is queued and the last end has been taken) is kept under
// it too, so that it never says the queue is done while an entry waits.
class AcuQueue {
public:
    explicit AcuQueue(uint32_t slots);
    // The caller has made sure that a slot is free.
    void put(const AcuBlockType& block, uint32_t sequence);
    // The utterance has no more blocks.
    void putEnd(uint32_t generation);
    // Stops the utterance: its blocks are dropped with the end they were
    // waiting for, and a stop takes their place. Ends of earlier
    // utterances still to be raised stay, in their order.
    void stop(uint32_t generation);
    bool peek(AcuQueueEntry* oldest) const;
    // Takes the oldest entry when it is still the one of that serial.
    bool take(uint64_t serial);
    uint32_t free() const;
    bool empty() const;
    bool idle() const;
    // The milliseconds of audio the blocks queued last.
    int64_t duration() const;

private:
    void append(AcuQueueEntry entry);

    mutable std::mutex lock_;
    std::deque<AcuQueueEntry> entries_;
    const uint32_t slots_;
    uint32_t blocks_ = 0;
    uint64_t serial_ = 0;
    plat::Event idle_{true, true};
};

namespace acu {

// The Notifier's request bits.
constexpr uint32_t kNotifierData = 1;  // an entry was queued
constexpr uint32_t kNotifierTerminate = 8;
constexpr uint32_t kNotifierPause = 16;   // the wanted pause state may have changed
constexpr uint32_t kNotifierRetire = 32;  // end once the utterance in progress has ended

constexpr uint32_t kDefaultQueueSlots = 6;

// One per real-time binding. Its thread raises events through the channel
// until it is told to end, and touches nothing of the channel afterwards:
// what the thread uses lives as long as the thread, even when the Notifier
// is let go from inside one of its own event callbacks.
class Notifier {
public:
    // Starts the thread; null after a reported failure, *result saying which.
    static std::unique_ptr<Notifier> start(AcuChannelType& ch, uint32_t slots, SNVResult* result);
    // Ends the thread as finish(kInfinite) does.
    ~Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // Tells the thread to end and waits for it at most timeoutMs, serving the
    // window messages sent to the calling thread meanwhile (an event callback
    // on the Notifier may be sending one). True when the thread has ended.
    // From the Notifier's own thread it only tells it: false.
    bool finish(int32_t timeoutMs);
    bool finished() const;
    // Lets the binding go while its audio may still play (the destination
    // rebound at the idle pipeline, for a voice of another rate): waits,
    // serving window messages, until the blocks queued have played (at most
    // their length and a margin; not while paused), then tells the thread to
    // end once the queue is done, so that the ends of speech and the events
    // still due reach the application. The thread goes on alone.
    void retire();
    // Something is queued, or an end of speech is not raised yet.
    bool playing() const;
    uint64_t threadId() const;
    bool onThread() const;

    uint32_t freeSlots() const;
    // The caller adds kNotifierData once the block is queued.
    void queue(const AcuBlockType& block, uint32_t sequence);
    SNVResult request(uint32_t bits);
    // The pause the application wants; the thread follows it at its next
    // round, however many changes came in between.
    SNVResult wantPause(bool paused);
    bool pauseWanted() const;
    // The utterance numbered generation (AcuChannelShared) has no more
    // blocks: its end of speech, which carries that number, follows the
    // blocks queued.
    SNVResult endUtterance(uint32_t generation);
    // Stops the utterance numbered generation: queued blocks lose their
    // events, and the end of speech is raised with that number as soon as
    // the thread gets to it. Returns at once: the thread may be inside an
    // event callback that waits for the caller, and the blocks of the next
    // utterance may be queued behind the stop meanwhile.
    SNVResult stop(uint32_t generation);

    struct State;

private:
    Notifier(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
    std::unique_ptr<plat::Thread> thread_;
};

}  // namespace acu
