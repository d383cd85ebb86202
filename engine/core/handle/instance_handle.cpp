// Making and deleting instance handles.
#include "core/handle/instance_handle.h"
#include <cstdio>
#include <cstring>
#include <new>
#include "core/handle/handles.h"
#include "core/handle/lexicon_handles.h"
#include "core/handle/voice_handles.h"
#include "core/session/preloaded_voices.h"
#include "core/session/session.h"
#include "plat/sink.h"
#include "plat/window.h"
#include "snv/portable.h"

namespace {

constexpr int32_t kStopEndWaitMs = 2000;  // for the end of speech of the stop before deleting

void showMissingSource(const char* source) {
    char text[SNV_PATH_SIZE + 128];
    if (source && source[0] != '[') {
        std::snprintf(text, sizeof text, "Can't open initialization file %s", source);
    } else {
        std::snprintf(text, sizeof text,
                      "Registry section %s does not exist or is invalid. Use REGSV32.EXE to register this DLL again",
                      source ? source : "");
    }
    plat::messageBox(SNV_LOG_BOX_CAPTION, text);
}

plat::Thread* startThread(SNVInstanceHandle* instance) {
    try {
        auto* thread = new plat::Thread("Sintesi", [instance] { snv::Sintesi(instance); });
        if (thread->started()) return thread;
        delete thread;
    } catch (...) {  // out of memory: reported by the caller
    }
    return nullptr;
}

// The request, the events, the FIFOs and last the thread that uses them.
SNVResult makeThreadParts(SNVInstanceHandle* instance) {
    SNVLogContext* log = &instance->engine->log;
    instance->request = SNVRequestCreate(1);
    if (!instance->request) {
        SNVReport(SNV_LOG_ERROR, log, "Error in SNVRequestCreate\n");
        return SNV_ERR_REFUSED;
    }
    const bool textsMade = instance->texts.open(instance->engine, SNV_INPUT_TEXTS);
    instance->skips = SNVInitFifo(SNV_REQUEST_FIFO_CODES, sizeof(SNVSkip));
    if (!textsMade || !instance->skips) {
        SNVReport(SNV_LOG_ERROR, log, "Error in SNVInitFifo\n");
        return SNV_ERR_NO_MEMORY;
    }
    instance->thread = startThread(instance);
    if (!instance->thread) {
        SNVReport(SNV_LOG_ERROR, log, "Error in creating \"Sintesi\" thread\n");
        return SNV_ERR_REFUSED;
    }
    return SNV_OK;
}

// Frees what makeThreadParts made once no thread uses it, texts still
// waiting in the input FIFO included.
void freeThreadParts(SNVInstanceHandle* instance) {
    instance->texts.close();
    SNVFreeFifo(instance->skips);
    SNVRequestDestroy(instance->request);
}

void freeHandle(SNVInstanceHandle* instance) {
    SNVDeleteCriticalSection(instance->lock);
    SNVDeleteCriticalSection(instance->callbackLock);
    instance->magic = 0;
    SNVHandleGone(instance);
    delete instance;
}

// Adds a request the deletion cannot do without. While the request FIFO is
// full the thread is given time to empty it, with the window messages it may
// be sending to this thread served meanwhile. Fails only when the thread has
// ended.
SNVResult addWhileRunning(SNVInstanceHandle* instance, uint32_t code, const char* failure) {
    for (bool reported = false; SNVRequestAdd(instance->request, code) != SNV_OK; reported = true) {
        if (!reported) SNVReport(SNV_LOG_ERROR, &instance->engine->log, "%s", failure);
        if (plat::waitPumping(*instance->thread, 10) != plat::WaitResult::TimedOut) return SNV_ERR_REFUSED;
    }
    return SNV_OK;
}

// Stops what the thread reads, so that nothing is in hand when it ends. A
// real-time destination raises the end of speech of the stop from its own
// thread, a moment after the stop: it is waited for, a bounded time.
void stopReading(SNVInstanceHandle* instance) {
    if (!SNVBusy(instance).load()) return;
    if (addWhileRunning(instance, snv::REQ_STOP, "Internal error (SNVRequestAdd) in ttsStop\n") == SNV_OK) {
        SNVSynchronize(instance);
        plat::waitPumping(instance->idle, kStopEndWaitMs);
    }
}

// What keeps a call on another thread waiting while the instance is being
// deleted: the text it reads.
void stopForDeletion(const void* record) {
    auto* instance = static_cast<SNVInstanceHandle*>(const_cast<void*>(record));
    if (SNVBusy(instance).load()) SNVStopInstance(instance);
}

// Asks the thread to end and waits for it.
SNVResult endThread(SNVInstanceHandle* instance) {
    if (!instance->thread) return SNV_OK;
    addWhileRunning(instance, snv::REQ_KILL, "Internal error (SNVRequestAdd) in closing audio\n");
    if (plat::waitPumping(*instance->thread) != plat::WaitResult::Signalled) {
        SNVReport(SNV_LOG_ERROR, &instance->engine->log, "Thread Kill failed\n");
        return SNV_ERR_REFUSED;
    }
    delete instance->thread;
    instance->thread = nullptr;
    return SNV_OK;
}

// With its thread ended, an instance whose pipeline ends at ACU should hold
// no text and no paused audio; the deletion goes on either way, so the
// message goes to the session, which outlives the instance.
SNVResult checkStopped(SNVInstanceHandle* instance) {
    SNVInstanceRecord* engine = instance->engine;
    if (engine->modules.last != SNV_ACU || (!SNVBusy(instance).load() && !SNVPaused(instance).load())) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, &engine->session->log, "Error in closing audio. The synthesis process is still active\n");
    return SNV_ERR_STILL_ACTIVE;
}

// Opens the engine record under the handle's lock and hands its events to
// the handle. The record is null when it could not be made, and the result
// then an error.
SNVResult openEngine(SNVInstanceHandle* instance, SNVSessionRecord* session, const char* source) {
    snv::Hold hold(instance->lock);
    const SNVResult opened = SNVOpen(&instance->engine, session, source, 0);
    if (!instance->engine) {
        if (opened == SNV_ERR_REGISTRY) showMissingSource(source);
        return opened ? opened : SNV_ERR_REFUSED;
    }
    SNVRegisterCallback(instance->engine, ttsCallback, reinterpret_cast<intptr_t>(instance));
    SNVEnableImplicitVoiceLoading(instance->engine);
    SNVEnableLexiconSwitch(instance->engine);
    std::memset(instance->eventSwitches, 1, sizeof instance->eventSwitches);
    instance->processId = plat::processId();
    return opened;
}

}  // namespace

SNVResult SNVCreateInstanceHandle(SNVInstanceHandle** out, SNVSessionRecord* session, const char* source) {
    *out = nullptr;
    auto* instance = new (std::nothrow) SNVInstanceHandle{};
    if (!instance) {
        SNVReport(SNV_LOG_ERROR, &session->log, "Out of memory in ttsNewInstance\n");
        return SNV_ERR_NO_MEMORY;
    }
    instance->creatorThread = plat::currentThreadId();
    instance->lock = SNVCreateCriticalSection();
    instance->callbackLock = SNVCreateCriticalSection();
    if (!instance->lock || !instance->callbackLock) {
        SNVReport(SNV_LOG_ERROR, &session->log, "Error while creating Critical Section\n");
        freeHandle(instance);
        return SNV_ERR_LOCK;
    }
    const SNVResult opened = openEngine(instance, session, source);
    if (!instance->engine) {
        freeHandle(instance);
        return opened;
    }

    if (SNVResult r = makeThreadParts(instance)) {
        freeThreadParts(instance);
        SNVClose(instance->engine);
        freeHandle(instance);
        return r;
    }
    instance->magic = SNV_INSTANCE_MAGIC;
    SNVHandleBorn(instance);
    SNVReport(SNV_LOG_TRACE, &instance->engine->log, "* API CALL: ttsNewInstance\n");
    if (session->instances && !SNVListAppend(session->instances, instance)) {
        SNVReport(SNV_LOG_ERROR, &session->log, "Out of memory in ttsNewInstance\n");
        SNVDeleteInstanceHandle(instance);
        return SNV_ERR_NO_MEMORY;
    }
    *out = instance;
    return SNV_OK;
}

SNVResult SNVDeleteInstanceHandle(SNVInstanceHandle* instance) {
    SNVInstanceRecord* engine = instance->engine;
    if (SNVDispatchingEvents(instance)) {
        SNVReport(SNV_LOG_ERROR, &engine->log,
                  "ttsDeleteInstance: an instance cannot be deleted from inside its own event callback\n");
        return TTS_E_WRONG_THREAD;
    }
    // Calls on other threads end before anything is taken apart; a text
    // one of them waits for is stopped.
    if (!SNVRetireRecord(instance, stopForDeletion)) {
        SNVReport(SNV_LOG_ERROR, &engine->log, "ttsDeleteInstance: the instance is being deleted by another thread\n");
        return TTS_E_INVALID_HANDLE;
    }
    {
        // Deliveries in progress keep their own reference to the targets.
        snv::Hold hold(instance->callbackLock);
        instance->callbackTargets.reset();
        instance->retiredTargets.clear();
    }
    // Deleted from a window procedure that serves an event message of the
    // synthesis thread or of a real-time destination's Notifier: the sender
    // waits for the answer and would never serve the stop and the end asked
    // of it below. It gets its answer now.
    SNVAnswerWindowSenders(instance);
    stopReading(instance);
    if (SNVResult r = endThread(instance)) {
        SNVReviveRecord(instance);
        return r;
    }
    const SNVResult result = checkStopped(instance);
    SNVCloseAudio(engine);

    // Nothing may reach this handle while the record closes.
    SNVRegisterCallback(engine, nullptr, 0);
    instance->texts.dropAll();
    SNVDeleteVoices(engine);
    SNVSessionRecord* session = engine->session;
    SNVForgetPreloadedCallbacks(session, reinterpret_cast<intptr_t>(instance));
    {
        snv::Hold hold(instance->lock);
        SNVReport(SNV_LOG_TRACE, &engine->log, "* SYSTEM: Instance successfully deleted\n");
        SNVClose(engine);
    }
    // Only now: a session deletion on another thread waits for the instances
    // in its list, and the record used the session's data until it closed.
    if (session->instances) SNVListRemove(session->instances, instance);
    freeThreadParts(instance);
    freeHandle(instance);
    return result;
}
