// The synthesis thread "Sintesi": it serves the requests of the interface in
// order of arrival and, between them, runs synthesis passes while a text is
// being read. Also the read list's bookkeeping around each text.
#include <atomic>
#include <cstring>
#include "core/config/settings.h"
#include "core/handle/instance_handle.h"
#include "core/record/instance_settings.h"
#include "core/record/scheduler.h"
#include "plat/window.h"
#include "snv/log_mask.h"

namespace {

constexpr int32_t kFullDestinationWait = 100;  // ms

struct ThreadState {
    bool running = false;     // a text is in the pipeline
    bool passAllowed = true;  // the destination takes data
};

bool realTime(const SNVInstanceRecord* engine) { return AcuSharedRealTime(engine->shared.acu); }

// A paused real-time destination takes no blocks until it resumes: passes
// wait, rather than hand it blocks that it would have to drop.
bool heldByPause(SNVInstanceHandle* instance) { return realTime(instance->engine) && SNVPaused(instance).load(); }

const char* requestName(uint32_t code) {
    switch (code) {
        case snv::REQ_START: return "REQ_START";
        case snv::REQ_STOP: return "REQ_STOP";
        case snv::REQ_PAUSE: return "REQ_PAUSE";
        case snv::REQ_KILL: return "REQ_KILL";
        case snv::REQ_FREESPACE: return "REQ_FREESPACE";
        case snv::REQ_SYNCHRO: return "REQ_SYNCHRO";
        case snv::REQ_SKIP: return "REQ_SKIP";
        case snv::REQ_NEXT: return "REQ_NEXT";
        default: return nullptr;
    }
}

void trace(SNVInstanceHandle* instance, const char* what) {
    SNVReport(SNV_LOG_TRACE, &instance->engine->log, "* SYNTHESIS THREAD: %s\n", what);
}

void start(SNVInstanceHandle* instance, ThreadState& state) {
    // With nothing to read the instance stays as it is: resetting idle here
    // would leave no end of speech to set it again.
    if (!instance->texts.startQueued()) return;
    state.running = true;
    state.passAllowed = true;
    instance->idle.reset();
}

// The text was started by an end of speech, which may have come from another
// thread while this one waited. It takes nothing from the input FIFO: each
// text there belongs to its own REQ_START, behind any stop queued before it,
// and taking it early would let that stop drop it. A stop served since this
// request was queued has dropped the text, and then there is nothing to run.
// Idle is left alone either way: the end of speech did not set it.
void next(SNVInstanceHandle* instance, ThreadState& state) {
    if (!instance->texts.hasText()) return;
    state.running = true;
    state.passAllowed = true;
}

// Back to the idle pipeline. A stop or skip always ends with an end of
// speech: when the reset raised none (no destination), it is raised here, as
// ACU would have raised it; a real-time destination raises its own from its
// Notifier.
void reset(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    const uint32_t before = instance->endings.load();
    SNVResetChannels(engine);
    if (instance->endings.load() == before && !realTime(engine)) {
        SNVRaiseEvent(&engine->shared, TTSEVT_ENDOFSPEECH, 0);
    }
    // A Notifier's end of this reset may come after the next text has
    // started: it names the utterance it ends, and leaves the next alone.
    instance->texts.nextUtterance();
    // The reset ended the pause (the destination plays again): the next
    // text is not held by it. The end of speech of a real-time destination
    // comes after that text has started, and leaves its state alone.
    SNVPaused(instance).store(0);
    SNVPauseWanted(instance).store(0);
    state.running = false;
    state.passAllowed = true;
}

// Drops every text, and a sentence skip not yet applied with them: it would
// otherwise hold back the end of speech of the stop and move the next text.
void stop(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    plat::LockGuard hold(engine->drive);
    instance->texts.dropAll();
    const SNVStageOperations* acu = engine->stages[SNV_ACU];
    if (!SNVTagScopeIsMultiPrompt(engine->session) && acu->dropMixer) acu->dropMixer(engine->channels[SNV_ACU]);
    reset(instance, state);
}

void skip(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    plat::LockGuard hold(engine->drive);
    SNVSkip next{};
    if (SNVGetFifo(&next, instance->skips, 1) == sizeof next) instance->texts.applySkip(next);
    reset(instance, state);
}

// Brings the audio to the state the application asked for last, so that a
// resume that comes after the text has ended pauses nothing. Pause is marked
// only when the destination took it.
void pauseOrResume(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    plat::LockGuard hold(engine->drive);
    const bool wanted = SNVPauseWanted(instance).load();
    if (wanted == static_cast<bool>(SNVPaused(instance).load())) return;
    if (!wanted) {
        SNVPaused(instance).store(0);
        SNVResumeAudio(engine);
        state.passAllowed = true;
    } else if (SNVPauseAudio(engine) == SNV_OK) {
        SNVPaused(instance).store(1);
        state.passAllowed = !heldByPause(instance);
    } else {
        SNVPauseWanted(instance).store(0);
    }
}

// False for REQ_KILL: the thread ends.
bool serve(SNVInstanceHandle* instance, uint32_t code, ThreadState& state) {
    const char* name = requestName(code);
    trace(instance, name ? name : "Unknown request");
    switch (code) {
        case snv::REQ_START: start(instance, state); break;
        case snv::REQ_STOP: stop(instance, state); break;
        case snv::REQ_PAUSE: pauseOrResume(instance, state); break;
        case snv::REQ_KILL: trace(instance, "ENDING"); return false;
        case snv::REQ_FREESPACE: state.passAllowed = !heldByPause(instance); break;
        case snv::REQ_SYNCHRO: instance->synchro.serve(); break;
        case snv::REQ_SKIP: skip(instance, state); break;
        case snv::REQ_NEXT: next(instance, state); break;
        default: break;
    }
    return true;
}

// One pass, then whether the next may follow: at once while the destination
// takes data; after the wait ACU asks for when the destination had no room
// for a block; a real-time destination that is full says so with
// TTSEVT_FREESPACE, any other is asked again after a while. Every wait is
// outside the drive lock, so that calls of the API go on meanwhile.
void runPass(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    const SNVResult r = SNVSynthesisPass(engine);
    if (r) {
        if (SNV_IS_ERROR(r)) {
            uint32_t none = 0;
            instance->readFailure.compare_exchange_strong(none, r);
            SNVStopInstance(instance);
        }
        // Passes end with a warning often; the copy takes the session's log
        // lock, so it is made only for a log that takes the line.
        if (snv::logMask(engine->log) & SNV_LOG_RESERVED) {
            char text[SNV_LOG_LAST_ERROR_SIZE];
            {
                snv::Hold hold(engine->log.lock);  // the interface clears it from other threads
                std::memcpy(text, engine->log.lastError, sizeof text);
            }
            SNVReport(SNV_LOG_RESERVED, &engine->log, "%s\n", text);
        }
    }
    bool ready;
    uint32_t roomWaitMs;
    {
        plat::LockGuard hold(engine->drive);
        const AcuChannelShared& acu = engine->shared.acu;
        ready = engine->stages[SNV_ACU]->needsInput(engine->channels[SNV_ACU]) || acu.moreBlocks;
        roomWaitMs = acu.roomWaitMs;
        state.running = engine->state != SNV_STATE_IDLE || acu.endPending;
    }
    if (roomWaitMs && state.running) {
        SNVWaitEvent(instance->request->event, static_cast<int32_t>(roomWaitMs));
        state.passAllowed = true;
        return;
    }
    if (ready || realTime(engine)) {
        state.passAllowed = ready;
        return;
    }
    // A request ends the wait early; it is served before the next pass.
    SNVWaitEvent(instance->request->event, kFullDestinationWait);
    state.passAllowed = true;
}

}  // namespace

void snv::Sintesi(SNVInstanceHandle* instance) {
    trace(instance, "CREATION");
    ThreadState state;
    for (;;) {
        uint32_t code = 0;
        if (SNVRequestGet(instance->request, &code)) {
            if (!serve(instance, code, state)) return;
        } else if (state.running && state.passAllowed) {
            runPass(instance, state);
        } else {
            SNVWaitEvent(instance->request->event, SNV_INFINITE);
        }
    }
}

namespace {

SNVResult busy(SNVInstanceHandle* instance, const char* call) {
    SNVReport(SNV_LOG_ERROR, &instance->engine->log,
              "%s: the instance is busy, its queue of requests is full; call again later\n", call);
    return SNV_ERR_INSTANCE_BUSY;
}

}  // namespace

SNVResult SNVAddRequest(SNVInstanceHandle* instance, uint32_t code, const char* failure, uint32_t level) {
    const SNVResult r = SNVRequestAdd(instance->request, code);
    if (r) SNVReport(level, &instance->engine->log, "%s", failure);
    return r;
}

SNVResult SNVQueueText(SNVInstanceHandle* instance, SNVReadElement* element) {
    const SNVResult r = instance->texts.put(element, instance->request, instance->busy);
    if (r && r != SNV_ERR_TEXT_OVERFLOW) {
        SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Internal error (SNVRequestAdd REQ_START) in ttsRead\n");
    }
    return r;
}

SNVResult SNVAppendReadElement(SNVInstanceHandle* instance, SNVReadElement* element) {
    return instance->texts.append(element);
}

bool snv::StartNextTTS(SNVInstanceHandle* instance, uint32_t generation, bool* sentenceSkip) {
    bool skip = false;
    const AfterEndOfSpeech after = instance->texts.endOfSpeech(instance->busy, generation, &skip);
    if (sentenceSkip) *sentenceSkip = skip;
    if (after == AfterEndOfSpeech::Stale) return true;  // the pause in force is the later text's
    instance->paused.store(0);
    instance->pauseWanted.store(0);
    switch (after) {
        case AfterEndOfSpeech::Next:
            SNVAddRequest(instance, snv::REQ_NEXT, "StartNextTTS: SNVRequestAdd error\n", SNV_LOG_RESERVED);
            return true;
        case AfterEndOfSpeech::NextInSlice:
        case AfterEndOfSpeech::Coming: return true;
        default: return false;
    }
}

SNVResult SNVStopInstance(SNVInstanceHandle* instance) {
    const SNVResult r = instance->texts.supersede(instance->request, instance->skips);
    if (r) SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Internal error (SNVRequestAdd) in ttsStop\n");
    return r;
}

SNVResult SNVSkipRequest(SNVInstanceHandle* instance, int32_t kind, int32_t count) {
    const SNVSkip skip = {kind, count};
    // The arguments and their request go in together, or neither: the
    // thread takes the arguments as it serves the request. The locks are
    // taken in the order a stop takes them, and the refusal is reported
    // once they are left.
    bool queued = false;
    {
        snv::Hold codes(instance->request->fifo->lock);
        snv::Hold arguments(instance->skips->lock);
        const bool room = instance->skips->capacity - instance->skips->stored >= sizeof skip;
        if (room && SNVRequestAdd(instance->request, snv::REQ_SKIP) == SNV_OK) {
            SNVPutFifo(&skip, instance->skips, 1);
            queued = true;
        }
    }
    return queued ? SNV_OK : busy(instance, "ttsSkip");
}

SNVResult SNVAskThread(SNVInstanceHandle* instance, uint32_t code, const char* call) {
    return SNVRequestAdd(instance->request, code) == SNV_OK ? SNV_OK : busy(instance, call);
}

SNVResult SNVSynchronize(SNVInstanceHandle* instance) {
    SNVLogContext* log = &instance->engine->log;
    if (instance->thread && plat::currentThreadId() == instance->thread->id()) {
        SNVReport(SNV_LOG_ERROR, log, "SNVSynchronize: the synthesis thread cannot wait for itself\n");
        return SNV_ERR_REFUSED;
    }
    // The request is added under the points' lock, where nothing may be
    // reported: the report reaches the application, which may call back.
    SNVResult added = SNV_OK;
    const SNVResult r = instance->synchro.meet(
        [instance, &added] { return added = SNVRequestAdd(instance->request, snv::REQ_SYNCHRO); });
    if (r) {
        SNVReport(SNV_LOG_ERROR, log,
                  added ? "SNVSynchronize: SNVRequestAdd error\n" : "SNVSynchronize: unexpected exit from the wait\n");
    }
    return r;
}

SNVResult snv::WaitForIdle(SNVInstanceHandle* instance, int32_t milliseconds) {
    switch (plat::waitPumping(instance->idle, milliseconds < 0 ? plat::kInfinite : milliseconds)) {
        case plat::WaitResult::Signalled: return SNV_OK;
        case plat::WaitResult::TimedOut:
            SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Timeout in WaitForIdle command\n");
            return SNV_ERR_REFUSED;
        default:
            SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Unexpected exit from WaitForIdle command\n");
            return SNV_ERR_REFUSED;
    }
}

void snv::WaitForEndsDelivered(SNVInstanceHandle* instance) {
    // From inside a delivery the end in hand may be this thread's own.
    if (SNVDispatchingEvents(instance)) return;
    plat::Event never(true, false);
    while (instance->endingsDelivered.load() < instance->endings.load()) plat::waitPumping(never, 1);
}

bool SNVPipelineIdle(SNVInstanceRecord* engine) {
    const SNVDriveHold hold(engine);
    return hold.held() && engine->state == SNV_STATE_IDLE && !engine->shared.acu.endPending;
}
