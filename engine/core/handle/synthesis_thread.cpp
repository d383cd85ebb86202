// The synthesis thread "Sintesi": it serves the requests of the interface in
// order of arrival and, between them, runs synthesis passes while a text is
// being read. Also the read list's bookkeeping around each text.
#include <atomic>
#include <cstring>
#include "core/handle/instance_handle.h"
#include "core/record/instance_settings.h"
#include "core/record/scheduler.h"
#include "core/config/settings.h"
#include "plat/window.h"

namespace {

constexpr int32_t kFullDestinationWait = 100;  // ms
constexpr int32_t kDriverWait = 5000;          // ms, at least

struct ThreadState {
    bool running = false;      // a text is in the pipeline
    bool passAllowed = true;   // the destination takes data
};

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

std::atomic_ref<uint32_t> endings(SNVInstanceHandle* instance) {
    return std::atomic_ref<uint32_t>(instance->endings);
}

SNVReadElement* firstElement(SNVList* readList) {
    void* item = nullptr;
    return SNVListFirst(readList, &item, nullptr) ? static_cast<SNVReadElement*>(item) : nullptr;
}

void start(SNVInstanceHandle* instance, ThreadState& state) {
    SNVReadElement* element = nullptr;
    SNVEnterCriticalSection(instance->input->lock);
    SNVGetFifo(&element, instance->input, 1);
    --instance->startsWaiting;
    SNVLeaveCriticalSection(instance->input->lock);
    if (SNVAppendReadElement(instance, element)) return;
    // With nothing to read the instance stays as it is: resetting idle here
    // would leave no end of speech to set it again.
    if (!firstElement(instance->engine->readList)) return;
    state.running = true;
    state.passAllowed = true;
    instance->idle->reset();
}

// The text was started by an end of speech, which may have come from another
// thread while this one waited. It takes nothing from the input FIFO: each
// text there belongs to its own REQ_START, behind any stop queued before it,
// and taking it early would let that stop drop it. A stop served since this
// request was queued has dropped the text, and then there is nothing to run.
// Idle is left alone either way: the end of speech did not set it.
void next(SNVInstanceHandle* instance, ThreadState& state) {
    if (!firstElement(instance->engine->readList)) return;
    state.running = true;
    state.passAllowed = true;
}

// Kind 1 marks texts done, the one in hand first; kinds 0 and 2 restart the
// text in hand at another sentence, which TOP applies when it takes the text
// again. A sentence skip with no text in hand is dropped, so that it cannot
// move the start of the next text.
void applySkip(SNVInstanceRecord* engine, const SNVSkip& skip) {
    SNVList* readList = engine->readList;
    SNVReadElement* inHand = firstElement(readList);
    if (skip.kind == SNV_SKIP_TEXTS) {
        void* item = inHand;
        for (int32_t n = 0; item && n < skip.count; ++n) {
            static_cast<SNVReadElement*>(item)->taken = 1;
            if (!SNVListNext(readList, &item)) break;
        }
        return;
    }
    if (!inHand) return;
    engine->shared.top.skipCount = skip.count;
    engine->shared.top.absoluteSkip = skip.kind == SNV_SKIP_TO_SENTENCE;
    inHand->taken = 0;
}

// Back to the idle pipeline. A stop or skip always ends with an end of
// speech: when the reset raised none (no destination), it is raised here, as
// ACU would have raised it; a real-time destination raises its own from its
// Notifier.
void reset(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    const uint32_t before = endings(instance).load();
    SNVResetChannels(engine);
    if (endings(instance).load() == before && !engine->shared.acu.realTime) {
        SNVRaiseEvent(&engine->shared, TTSEVT_ENDOFSPEECH, 0);
    }
    state.running = false;
    state.passAllowed = true;
}

// Drops every text, and a sentence skip not yet applied with them: it would
// otherwise hold back the end of speech of the stop and move the next text.
void stop(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    plat::LockGuard hold(engine->drive);
    SNVListClear(engine->readList);
    engine->shared.top.skipCount = 0;
    engine->shared.top.absoluteSkip = 0;
    const SNVStageOperations* acu = engine->stages[SNV_ACU];
    if (!SNVTagScopeIsMultiPrompt(engine->session) && acu->dropMixer) acu->dropMixer(engine->channels[SNV_ACU]);
    reset(instance, state);
}

void skip(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    plat::LockGuard hold(engine->drive);
    SNVSkip next{};
    if (SNVGetFifo(&next, instance->skips, 1) == sizeof next) applySkip(engine, next);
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
        case snv::REQ_FREESPACE: state.passAllowed = true; break;
        case snv::REQ_SYNCHRO: instance->synchro->set(); break;
        case snv::REQ_SKIP: skip(instance, state); break;
        case snv::REQ_NEXT: next(instance, state); break;
        default: break;
    }
    return true;
}

// One pass, then whether the next may follow: at once while the destination
// takes data; a real-time destination that is full says so with
// TTSEVT_FREESPACE, any other is asked again after a while.
void runPass(SNVInstanceHandle* instance, ThreadState& state) {
    SNVInstanceRecord* engine = instance->engine;
    const SNVResult r = SNVSynthesisPass(engine);
    if (r) {
        if (SNV_IS_ERROR(r)) SNVAddRequest(instance, snv::REQ_STOP, "Internal error (SNVRequestAdd) in ttsStop\n");
        char text[SNV_LOG_LAST_ERROR_SIZE];
        SNVEnterCriticalSection(engine->log.lock);  // the interface clears it from other threads
        std::memcpy(text, engine->log.lastError, sizeof text);
        SNVLeaveCriticalSection(engine->log.lock);
        SNVReport(SNV_LOG_RESERVED, &engine->log, "%s\n", text);
    }
    bool ready;
    {
        plat::LockGuard hold(engine->drive);
        ready = engine->stages[SNV_ACU]->needsInput(engine->channels[SNV_ACU]);
        state.running = engine->state != SNV_STATE_IDLE;
    }
    if (ready || engine->shared.acu.realTime) {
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

SNVResult SNVAddRequest(SNVInstanceHandle* instance, uint32_t code, const char* failure, uint32_t level) {
    const SNVResult r = SNVRequestAdd(instance->request, code);
    if (r) SNVReport(level, &instance->engine->log, "%s", failure);
    return r;
}

SNVResult SNVQueueText(SNVInstanceHandle* instance, SNVReadElement* element) {
    // The text, its REQ_START, their count and busy go in together under the
    // FIFO's lock, so that an end of speech looking for texts still to come
    // (StartNextTTS) cannot clear busy or set idle in between. A text whose
    // REQ_START is refused is not counted: no request will read it.
    SNVFifo* input = instance->input;
    SNVEnterCriticalSection(input->lock);
    if (SNVPutFifo(&element, input, 1) != sizeof element) {
        SNVLeaveCriticalSection(input->lock);
        SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Text buffer overflow\n");
        SNVFreeReadElement(element);
        return SNV_ERR_TEXT_OVERFLOW;
    }
    SNVBusy(instance).store(1);
    const SNVResult r = SNVRequestAdd(instance->request, snv::REQ_START);
    if (!r) ++instance->startsWaiting;
    SNVLeaveCriticalSection(input->lock);
    if (r) SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Internal error (SNVRequestAdd REQ_START) in ttsRead\n");
    return r;
}

SNVResult SNVAppendReadElement(SNVInstanceHandle* instance, SNVReadElement* element) {
    if (!element) return SNV_OK;
    SNVInstanceRecord* engine = instance->engine;
    if (!SNVListAppend(engine->readList, element)) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "Out of memory (ReadList)\n");
        SNVFreeReadElement(element);
        return SNV_ERR_NO_MEMORY;
    }
    SNVReadElement* first = firstElement(engine->readList);
    if (first && !first->taken) SNVStartReading(engine);
    return SNV_OK;
}

bool snv::StartNextTTS(SNVInstanceHandle* instance) {
    SNVInstanceRecord* engine = instance->engine;
    SNVPaused(instance).store(0);
    SNVPauseWanted(instance).store(0);
    SNVReadElement* next = nullptr;
    while ((next = firstElement(engine->readList)) && next->taken) SNVListRemoveFirst(engine->readList);
    if (!next) {
        // A text queued whose REQ_START the thread has not served yet is
        // still to be read: the instance stays busy, and not idle, for it.
        SNVEnterCriticalSection(instance->input->lock);
        const bool coming = instance->startsWaiting != 0;
        if (!coming) SNVBusy(instance).store(0);
        SNVLeaveCriticalSection(instance->input->lock);
        return coming;
    }
    SNVStartReading(engine);
    SNVBusy(instance).store(1);
    if (next->processingMode != SNV_PROCESSING_SLICE) {
        SNVAddRequest(instance, snv::REQ_NEXT, "StartNextTTS: SNVRequestAdd error\n", SNV_LOG_RESERVED);
    }
    return true;
}

SNVResult SNVStopInstance(SNVInstanceHandle* instance) {
    return SNVAddRequest(instance, snv::REQ_STOP, "Internal error (SNVRequestAdd) in ttsStop\n");
}

SNVResult SNVSkipRequest(SNVInstanceHandle* instance, int32_t kind, int32_t count) {
    const SNVSkip skip = {kind, count};
    if (SNVPutFifo(&skip, instance->skips, 1) != sizeof skip) {
        SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Internal error (SNVRequestAdd) in ttsSkip audio\n");
        return SNV_ERR_REFUSED;
    }
    return SNVAddRequest(instance, snv::REQ_SKIP, "Internal error (SNVRequestAdd) in ttsSkip audio\n");
}

SNVResult SNVSynchronize(SNVInstanceHandle* instance) {
    SNVLogContext* log = &instance->engine->log;
    if (instance->thread && plat::currentThreadId() == instance->thread->id()) {
        SNVReport(SNV_LOG_ERROR, log, "SNVSynchronize: the synthesis thread cannot wait for itself\n");
        return SNV_ERR_REFUSED;
    }
    if (SNVResult r = SNVAddRequest(instance, snv::REQ_SYNCHRO, "SNVSynchronize: SNVRequestAdd error\n")) return r;
    if (plat::waitPumping(*instance->synchro) == plat::WaitResult::Signalled) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, log, "SNVSynchronize: unexpected exit from the wait\n");
    return SNV_ERR_REFUSED;
}

SNVResult snv::WaitForIdle(SNVInstanceHandle* instance, int32_t milliseconds) {
    switch (plat::waitPumping(*instance->idle, milliseconds < 0 ? plat::kInfinite : milliseconds)) {
        case plat::WaitResult::Signalled:
            return SNV_OK;
        case plat::WaitResult::TimedOut:
            SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Timeout in WaitForIdle command\n");
            return SNV_ERR_REFUSED;
        default:
            SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Unexpected exit from WaitForIdle command\n");
            return SNV_ERR_REFUSED;
    }
}

SNVDriveHold::SNVDriveHold(SNVInstanceRecord* engine) : engine_(engine) {
    // Another thread holds the record for the rest of a pass or a reset: wait
    // for it, serving the window messages it may be sending to this thread.
    // A reset may itself wait for the thread calling here (a Notifier in the
    // application's callback), hence the limit.
    plat::Event nothing(true, false);
    for (int32_t waited = 0; !engine->drive.tryEnter(); ++waited) {
        if (waited == kDriverWait) return;
        plat::waitPumping(nothing, 1);
    }
    held_ = true;
}

SNVDriveHold::~SNVDriveHold() {
    if (held_) engine_->drive.leave();
}

bool SNVPipelineIdle(SNVInstanceRecord* engine) {
    const SNVDriveHold hold(engine);
    return hold.held() && engine->state == SNV_STATE_IDLE;
}
