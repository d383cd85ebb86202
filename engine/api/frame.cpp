// The calling frame of the interface functions.
#include "api/frame.h"
#include <atomic>
#include <cstddef>
#include "core/session/engine_library.h"
#include "core/stage/channel_records.h"
#include "plat/thread.h"

// stts.h repeats these codes for C callers that see no other header.
static_assert(TTS_E_INVALID_HANDLE == SNV_ERR_NULL_HANDLE);
static_assert(TTS_E_INVALID_ARGUMENT == SNV_ERR_ARGUMENT);
static_assert(TTS_E_WRONG_THREAD == SNV_ERR_WRONG_THREAD);
static_assert(TTS_E_NOT_IMPLEMENTED == SNV_ERR_NOT_IMPLEMENTED);
static_assert(TTS_E_BUSY == SNV_ERR_INSTANCE_BUSY);
static_assert(TTS_W_TEXT_CUT == SNV_WARN_TEXT_CUT);
// ... and the layout of the block that TTSEVT_DATA hands out.
static_assert(sizeof(ttsAudioBlock) == sizeof(AcuBlockType));
// Equal sizes alone would not notice two fields that changed places, so the offsets are compared
// too.
static_assert(offsetof(ttsAudioBlock, bytes) == offsetof(AcuBlockType, bytes));
static_assert(offsetof(ttsAudioBlock, duration) == offsetof(AcuBlockType, duration));
static_assert(offsetof(ttsAudioBlock, tags) == offsetof(AcuBlockType, tags));

namespace {

// The kinds are tried in a fixed order, so a call that takes several is described by the first
// match: session, instance, voice, then lexicon.
const char* badHandleMessage(ttsHandleType handle, unsigned takes) {
    if (takes & SNV_TAKES_SESSION) {
        return handle ? "Invalid session handle. This session has not been initialized\n"
                      : "Fatal error: unable to initialize global session\n";
    }
    if (takes & SNV_TAKES_INSTANCE) return "Invalid instance handle. This instance has not been initialized\n";
    if (takes & SNV_TAKES_VOICE) return "Invalid voice handle. This voice has not been initialized\n";
    return "Invalid lexicon handle. This lexicon has not been initialized\n";
}

}  // namespace

// The free slot is checked before the hold is taken; a hold without a slot could not be released
// by clear(). Null means no slot or no hold.
void* SNVApiFrame::holdHandle(ttsHandleType handle) {
    void* record = heldCount_ < kMostHeld ? SNVHoldHandle(handle) : nullptr;
    if (record) held_[heldCount_++] = record;
    return record;
}

bool SNVApiFrame::holdRecord(const void* record) {
    if (heldCount_ == kMostHeld || !SNVHoldRecord(record)) return false;
    held_[heldCount_++] = record;
    return true;
}

// Releases the newest hold first, so an instance goes before the voice that led to it. The
// pointers are reset because nothing keeps their records in place afterwards.
void SNVApiFrame::clear() {
    while (heldCount_ > 0) SNVReleaseRecord(held_[--heldCount_]);
    session = nullptr;
    instance = nullptr;
    voice = nullptr;
    lexicon = nullptr;
    log = nullptr;
}

namespace {

// The records a handle stands for, each held before it is read: a held
// lexicon keeps its voice's record in place, a held voice its instance's.
bool resolveHeld(ttsHandleType handle, unsigned takes, SNVApiFrame* f) {
    if (!f->holdHandle(handle)) return false;
    if (takes & SNV_TAKES_SESSION) f->session = SNVAsSession(handle);
    if (takes & SNV_TAKES_LEXICON) f->lexicon = SNVAsLexicon(handle);
    if (f->lexicon) {
        // The voice is held before its own instance pointer is read. A failure here leaves earlier
        // holds in the frame for SNVResolveHandle to clear.
        if (!f->holdRecord(f->lexicon->voice)) return false;
        f->voice = f->lexicon->voice;
    } else if (takes & SNV_TAKES_VOICE) {
        f->voice = SNVAsVoice(handle);
    }
    if (f->voice) {
        if (!f->holdRecord(f->voice->instance)) return false;
        f->instance = f->voice->instance;
    } else if (takes & SNV_TAKES_INSTANCE) {
        f->instance = SNVAsInstance(handle);
    }
    return true;
}

}  // namespace

// True means the frame has a log and at least a session or an instance; false means it is empty
// and holds nothing. Earlier contents are dropped first. A null handle stands for the global
// session, but only where the call takes sessions.
bool SNVResolveHandle(ttsHandleType handle, unsigned takes, SNVApiFrame* f) {
    f->clear();
    if (!handle) {
        SNVSessionHandle* global = nullptr;
        if (takes & SNV_TAKES_SESSION) SNVGlobalSession(&global);
        // The record is tested once it is held. If it is not live, no session is set, so no log is
        // found and the clear() below releases the hold.
        if (global && f->holdRecord(global) && SNVLiveRecord(global, SNV_SESSION_MAGIC)) f->session = global;
    } else if (!resolveHeld(handle, takes, f)) {
        f->clear();
        return false;
    }
    // A voice or lexicon reports into its instance's log, which resolveHeld has filled in by now.
    if (f->session) f->log = &f->session->record->log;
    else if (f->instance) f->log = &f->instance->engine->log;
    // A handle that was held but gave neither session nor instance ends here as a failure.
    if (!f->log) f->clear();
    return f->log != nullptr;
}

// Passes on the thread that created the instance, or on any thread while the instance's parameter
// allows it. A refusal is reported in the instance's log.
bool SNVCheckThread(SNVInstanceHandle* instance) {
    // A session's deletion on another thread may be setting it.
    const bool anyThread = std::atomic_ref<uint8_t>(instance->engine->params.ignoreThreadBoundaryCrossing).load();
    if (anyThread || plat::currentThreadId() == instance->creatorThread) {
        return true;
    }
    SNVReport(SNV_LOG_ERROR, &instance->engine->log,
              "Thread boundary crossing. You cannot call this API from a different thread than the one you have "
              "called ttsNewInstance (%x)\n",
              static_cast<unsigned>(instance->creatorThread));
    return false;
}

// The order matters: the handle is resolved to find the log, the old error is erased, and only
// then is the thread checked, so that a refusal's message is what ttsGetError finds. The frame's
// pointers may be used only after SNV_OK.
SNVResult SNVApiEnter(const SNVApiCall& call, ttsHandleType handle, SNVApiFrame* frame) {
    if (!SNVResolveHandle(handle, call.takes, frame)) {
        SNVLocalLog local;
        SNVReport(SNV_LOG_ERROR, &local.context, "%s", badHandleMessage(handle, call.takes));
        // Null and bad handles have separate codes that a call can choose; ttsGetExamples answers
        // null with TTS_E_INVALID_ARGUMENT.
        return handle ? call.badHandle : call.nullHandle;
    }
    // Under the lock the log writes it with: an instance's engine threads
    // report into the same text.
    {
        snv::Hold hold(frame->log->lock);
        frame->log->lastError[0] = 0;
    }
    SNVReport(SNV_LOG_TRACE, frame->log, "* API CALL: %s\n", call.name);
    if (call.checkThread && frame->instance && !SNVCheckThread(frame->instance)) return TTS_E_WRONG_THREAD;
    return SNV_OK;
}

// A null log is allowed; the message then goes to a local one.
SNVResult SNVApiNotImplemented(const char* name, SNVLogContext* log) {
    SNVLocalLog local;
    SNVReport(SNV_LOG_ERROR, log ? log : &local.context, "%s: not implemented in this build of the engine\n", name);
    return TTS_E_NOT_IMPLEMENTED;
}

// The handle is checked first, so a bad one gets its usual error and a good one keeps the "not
// implemented" text as its last error.
SNVResult SNVApiUnavailable(const SNVApiCall& call, ttsHandleType handle) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter(call, handle, &frame)) return r;
    return SNVApiNotImplemented(call.name, frame.log);
}
