// The engine record: one synthesis pipeline (six channels, the scheduler's
// state letter, the change messages, the modular structure), and the
// instance handle that wraps it.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>
#include "core/config/settings.h"
#include "core/record/read_queue.h"
#include "core/stage/channel_records.h"
#include "core/stage/stage.h"
#include "plat/thread.h"
#include "plat/window.h"
#include "snv/containers.h"
#include "snv/library.h"
#include "snv/log.h"
#include "snv/sync.h"
#include "snv/url.h"
#include "stts.h"

struct SNVSessionRecord;

// The scheduler's state letter. While the record opens and closes, the same
// byte counts the channels opened (1 to 6); every letter is above that.
enum SNVPipelineState : uint8_t {
    SNV_STATE_IDLE = 'e',       // TOP wants input; texts and queued change messages are taken here
    SNV_STATE_NEW_INPUT = 'y',  // new input: the pending switches are applied, then e
};

constexpr size_t SNV_OUTPUT_TAPS = 16;

// A stage output written as text while the pipeline runs.
struct SNVOutputTap {
    SNVStageWriter writer;
    SNVTraceProcedure trace;
    FILE* stream;
};

// Which module starts and which ends the pipeline, where the first reads its
// input when it is not TOP, and the output taps (indexed by module).
struct SNVModularStructure {
    uint32_t first;
    uint32_t last;
    SNVStageReader input;
    FILE* inputFile;  // a file, the standard input, or null
    SNVOutputTap taps[SNV_OUTPUT_TAPS];
};

struct SNVInstanceRecord {
    void* channels[SNV_MODULE_COUNT];
    const SNVStageOperations* stages[SNV_MODULE_COUNT];  // in force when the record opened
    SNVStageShared shared;
    SNVUrlSettings* url;
    SNVSessionRecord* session;
    ttsEventCallbackType callback;  // the instance callback
    intptr_t callbackUser;
    SNVCodaMessaggi* messages;
    SNVSpace* workSpace;
    const char* dataPath;
    uint8_t state;  // an SNVPipelineState letter, or the channel count while opening
    uint8_t quiet;  // the record of a preloaded voice
    // A text starts: the audio is checked against the voice in force once
    // the switches and queued messages are applied (see SNVSchedulerStep).
    uint8_t textStarting;
    SNVModularStructure modules;
    SNVLogContext log;
    SNVLibrary language;                         // of the active voice
    SNVLibrary secondary;                        // of a foreign language
    SNVLibrary* languageInForce;                 // what TOP, LES and FON use
    char voiceLanguage[SNV_LANGUAGE_NAME_SIZE];  // the active voice's own language
    void* guesser;
    SNVList* readList;
    SNVList* voiceDescriptors;
    SNVList* voiceHandles;
    // Makes a voice handle for a voice that a voice tag names and no
    // preloaded voice is (implicit loading): the record's owner knows how.
    // Null in records that cannot load voices, a preloaded voice's.
    SNVResult (*loadVoice)(SNVInstanceRecord* record, const char* speaker, uint32_t sampleRate, const char* coding);
    // Attaches a lexicon to the active voice's handle, or detaches its last
    // ("REMOVELAST"), for a lexicon tag; null in records without voice
    // handles.
    SNVResult (*switchLexicon)(SNVInstanceRecord* record, const char* name);
    SNVInstanceParams params;
    SNVUrlSettings urlSettings;
    // One thread drives the record at a time: steps, passes, resets and
    // requests processed at once hold it, so that a stop asked for inside a
    // callback of a pass cannot reset the channels under that pass.
    plat::RecursiveLock drive;
    // Calls outside a pass waiting for drive (SNVDriveHold): the thread
    // that runs passes gives them a turn between two passes, at least once
    // every kDriveTurnMs (SNVSynthesisPass). offered wakes a waiter when a
    // turn begins, taken tells the passing thread that one got the lock.
    std::atomic<int> driveWaiters{0};
    plat::Event driveOffered{false, false};
    plat::Event driveTaken{false, false};
    std::atomic<uint64_t> lastDriveTurnMs{0};
};

// Holds the record's drive lock for a caller outside a pass (an interface
// call, a bookkeeping step of another thread), counted among the record's
// waiters while it waits, so that the thread running passes gives it a turn.
// While another thread holds the lock, the window messages sent to the
// caller are served: that thread may be sending one and waiting for the
// answer. A limit (5 s by default, kInfinite for steps that must happen)
// covers a holder that waits for the caller itself, such as a pass whose
// event callback waits for the caller.
class SNVDriveHold {
public:
    static constexpr int32_t kDefaultLimitMs = 5000;
    explicit SNVDriveHold(SNVInstanceRecord* record, int32_t limitMs = kDefaultLimitMs);
    ~SNVDriveHold();
    SNVDriveHold(const SNVDriveHold&) = delete;
    SNVDriveHold& operator=(const SNVDriveHold&) = delete;
    bool held() const { return held_; }
    // 0 when the lock is held; otherwise reports that the instance is held
    // too long and answers SNV_ERR_REFUSED.
    SNVResult refusal() const;

private:
    SNVInstanceRecord* record_;
    bool held_ = false;
};

// Request codes of the synthesis thread, served in order of arrival; the
// names are the ones the messages of the interface give them.
namespace snv {
enum ThreadRequest : uint32_t {
    REQ_START = 1,       // take the text queued with it from the input FIFO and read
    REQ_STOP = 2,        // drop every text, then as REQ_SKIP
    REQ_PAUSE = 4,       // pause or resume, as the application asked last
    REQ_KILL = 8,        // end the thread
    REQ_FREESPACE = 16,  // the destination has room again
    REQ_SYNCHRO = 32,    // set the synchro event
    REQ_SKIP = 64,       // apply the next skip, then reset the channels
    REQ_NEXT = 128,      // go on with the text an end of speech started in the read list
};
}  // namespace snv

namespace snv {
// Where SNVSynchronize's callers wait for the thread: each caller takes the
// next number as it queues its REQ_SYNCHRO (under one lock, so the numbers
// follow the order in which the thread serves the requests) and waits on an
// event of its own until its number is served. Callers on several threads
// at once each get their own answer.
class SynchroPoints {
public:
    // Takes a number and queues the request through add (its failure is
    // returned and no number is taken); then waits, serving window messages
    // sent to the caller, until the thread has served that number.
    template <typename AddRequest>
    SNVResult meet(AddRequest add) {
        plat::Event mine(false, false);
        uint64_t number = 0;
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (SNVResult r = add()) return r;
            number = ++asked_;
            waiting_.push_back({number, &mine});
        }
        const plat::WaitResult waited = plat::waitPumping(mine);
        std::lock_guard<std::mutex> hold(lock_);
        std::erase_if(waiting_, [number](const Waiter& w) { return w.number == number; });
        return waited == plat::WaitResult::Signalled && served_ >= number ? SNV_OK : SNV_ERR_REFUSED;
    }
    // The thread has served the next REQ_SYNCHRO.
    void serve() {
        std::lock_guard<std::mutex> hold(lock_);
        ++served_;
        for (const Waiter& w : waiting_) {
            if (w.number == served_) w.event->set();
        }
    }

private:
    struct Waiter {
        uint64_t number;
        plat::Event* event;
    };
    std::mutex lock_;
    uint64_t asked_ = 0;
    uint64_t served_ = 0;
    std::vector<Waiter> waiting_;
};
}  // namespace snv

// What the application registered for the events, and how many deliveries
// are using it right now.
struct SNVCallbackTargets {
    ttsEventCallbackType function = nullptr;
    intptr_t user = 0;
    plat::WindowHandle window = nullptr;
    intptr_t windowValue = 0;
    std::atomic<uint32_t> deliveries{0};
};

constexpr uint32_t SNV_EVENT_SWITCHES = 100;  // events 0 to 99 can be switched off

// The record behind an instance handle: the engine record with the thread
// that drives it and what the interface and that thread share. The flags
// both sides write are atomic.
//
// Lock order (a lock on the left may be held while taking one on its right,
// never the other way): lock -> engine->drive -> the read queue's input FIFO
// lock -> the request FIFO's lock; callbackLock, the skips FIFO's lock and the
// log's lock come last and are held only around copies. The drive lock is
// taken by steps, passes, resets, the read list and requests processed at
// once; a thread that takes it outside a pass serves its window messages
// while it waits (plat::PumpingLockGuard), because the pass may be sending to
// it. A text is queued under the FIFO's lock alone (see read_queue.h).
struct SNVInstanceHandle {
    uint32_t magic;
    SNVInstanceRecord* engine;
    uint64_t creatorThread;               // plat::currentThreadId() of the thread that made the instance
    plat::Event idle{true, true};         // manual reset: no text is being read
    snv::SynchroPoints synchro;           // the callers of SNVSynchronize
    std::atomic<uint8_t> busy{0};         // a text is being read or waits
    std::atomic<uint8_t> paused{0};       // the destination accepted a pause
    std::atomic<uint8_t> pauseWanted{0};  // the last of ttsPause and ttsResume was a pause
    // The application's function and window as registered last (under
    // callbackLock; null until one is). A delivery holds a reference to the
    // targets it took for as long as it runs and drops it on its own thread,
    // so a replacement never waits for it; replaced targets that deliveries
    // still held are kept in retiredTargets until a registration made
    // outside the callbacks has waited for them.
    std::shared_ptr<SNVCallbackTargets> callbackTargets;
    std::vector<std::shared_ptr<SNVCallbackTargets>> retiredTargets;
    std::vector<uint64_t> windowSenders;  // under callbackLock: threads waiting in a send to the window
    SNVCriticalSection* lock = nullptr;   // held while the engine record opens and closes
    SNVCriticalSection* callbackLock = nullptr;
    uint32_t processId = 0;
    SNVRequest* request = nullptr;              // FIFO mode: the thread's request codes
    plat::Thread* thread = nullptr;             // "Sintesi"
    snv::ReadQueue texts;                       // the input FIFO and the read list
    SNVFifo* skips = nullptr;                   // the arguments of each REQ_SKIP, in the same order
    uint32_t textCounter = 0;                   // sequence number of the last text handed in
    std::atomic<uint32_t> endings{0};           // end-of-speech events dispatched so far
    std::atomic<uint32_t> endingsDelivered{0};  // of those, the ones whose delivery is over
    // The first error a pass of the thread met since the last blocking read
    // began (0: none), which that read answers when its text is over.
    std::atomic<uint32_t> readFailure{0};
    uint8_t eventSwitches[SNV_EVENT_SWITCHES]{};
};

// Builds an engine record for the session: the six channels opened TOP to
// ACU (a failure closes exactly those opened and puts the failing channel's
// error text into the session's), the change-message queue, the lists. The
// instance source, when named, is read with the instance keywords. A quiet
// record (a preloaded voice) takes no instance number and traces nothing.
// A warning of a channel is returned with the record made; *record is null
// whenever the record could not be made (ACU fails with any nonzero answer,
// a warning too, and that answer is returned).
SNVResult SNVOpen(SNVInstanceRecord** record, SNVSessionRecord* session, const char* source, uint8_t quiet);
// Closes what SNVOpen made and frees the record; the result of the last
// channel close. Accepts null.
SNVResult SNVClose(SNVInstanceRecord* record);
// Closes the audio stage ahead of the others, once the synthesis thread has
// ended: a destination's own playback thread may still be delivering an end
// of speech, which must find the record and its callback whole. SNVClose
// then leaves that channel alone.
SNVResult SNVCloseAudio(SNVInstanceRecord* record);
// The instance callback of the record and of its log; the module event
// callback in every channel.
SNVResult SNVRegisterCallback(SNVInstanceRecord* record, ttsEventCallbackType callback, intptr_t user);
// Where every channel raises its events (user: the engine record): turns
// sentence, voice and language tags into their events, splits other tag
// strings per tag and forwards to the instance callback.
int32_t SNVModuleEventCallback(uint32_t event, uintptr_t param, void* record);
// Calls the instance callback; 0 when none is registered.
int32_t SNVForwardEvent(SNVInstanceRecord* record, uint32_t event, uintptr_t param);

// A number for each non-quiet engine record of the process, from 1; safe
// from any thread.
int32_t SNVInstanceCounter();
