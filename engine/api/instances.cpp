// Instances: creation and deletion, control of the synthesis thread, events.
// The reading functions are in read.cpp.
#include <atomic>
#include "api/frame.h"
#include "core/handle/instance_handle.h"
#include "core/record/change_messages.h"
#include "core/session/engine_library.h"

namespace {

// Makes and deletes instances, steers a reading that is under way and sets where events go. Apart
// from the null session case of ttsNewInstance, each call starts with SNVApiEnter on a local
// frame, then works on the records the frame holds until return. Calls that drive the reading ask
// for the creator-thread check and accept a voice in place of its instance. The calls for the
// prompt number, callbacks and event switches leave that check out and take an instance only.
// Pausing and resuming share one wanted flag and one request to the synthesis thread.
constexpr unsigned kInstanceOrVoice = SNV_TAKES_INSTANCE_OR_VOICE;
constexpr int32_t kDoneWait = 5000;  // ms

// Reports and yields the code in one expression, so a caller can return it directly. The message
// goes through "%s", so a percent sign in it is not read as a format.
SNVResult invalid(SNVLogContext* log, const char* message) {
    SNVReport(SNV_LOG_ERROR, log, "%s", message);
    return TTS_E_INVALID_ARGUMENT;
}

}  // namespace

SNVResult TTSAPI ttsNewInstance(ttsHandleType* out, ttsHandleType session, const char* source) {
    if (!session) {
        // The global session reads the instance's own source when this call makes it.
        SNVSessionHandle* global = nullptr;
        // A null session is settled here and not left to SNVApiEnter, because the source has to
        // reach the global session. A nonzero answer is a failure; no frame exists yet, so the
        // report needs a local log.
        if (SNVGlobalSession(&global, source)) {
            SNVLocalLog local;
            SNVReport(SNV_LOG_ERROR, &local.context, "Fatal error: unable to initialize global session\n");
            return TTS_E_INVALID_HANDLE;
        }
        session = SNVToHandle(global);
    }
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsNewInstance", .takes = SNV_TAKES_SESSION}, session, &frame)) return r;
    // Checked after the frame is made, so that the error lands in the session's own log.
    if (!out) return invalid(frame.log, "Invalid parameter in ttsNewInstance API call\n");
    // Starts as null because it is converted and written to the caller's handle whatever the
    // creation answers; the result code tells whether it succeeded.
    SNVInstanceHandle* instance = nullptr;
    const SNVResult r = SNVCreateInstanceHandle(&instance, frame.session->record, source);
    *out = SNVToHandle(instance);
    return r;
}

SNVResult TTSAPI ttsDeleteInstance(ttsHandleType instance) {
    SNVApiFrame frame;
    // Only an instance handle is taken, so a voice handle is refused with TTS_E_INVALID_HANDLE and
    // its instance stays.
    if (SNVResult r = SNVApiEnter({.name = "ttsDeleteInstance", .takes = SNV_TAKES_INSTANCE, .checkThread = true},
                                  instance, &frame)) {
        return r;
    }
    return SNVDeleteInstanceHandle(frame.instance);
}

SNVResult TTSAPI ttsStop(ttsHandleType handle) {
    SNVApiFrame frame;
    if (SNVResult r =
            SNVApiEnter({.name = "ttsStop", .takes = kInstanceOrVoice, .checkThread = true}, handle, &frame)) {
        return r;
    }
    return SNVStopInstance(frame.instance);
}

SNVResult TTSAPI ttsPause(ttsHandleType handle) {
    SNVApiFrame frame;
    if (SNVResult r =
            SNVApiEnter({.name = "ttsPause", .takes = kInstanceOrVoice, .checkThread = true}, handle, &frame)) {
        return r;
    }
    SNVInstanceHandle* instance = frame.instance;
    // The order matters: an idle instance answers at the first test and its flag stays untouched.
    // The exchange sets the flag and tells its old value in one step, so a first pause finds 0 and
    // goes on to ask the thread, while a second finds 1 and answers SNV_OK without another
    // request.
    if (!SNVBusy(instance).load() || SNVPauseWanted(instance).exchange(1)) return SNV_OK;
    const SNVResult r = SNVAskThread(instance, snv::REQ_PAUSE, "ttsPause");
    // Takes the flag back when the request failed; otherwise the next ttsPause would find 1 and
    // answer SNV_OK without asking.
    if (r) SNVPauseWanted(instance).store(0);
    return r;
}

SNVResult TTSAPI ttsResume(ttsHandleType handle) {
    SNVApiFrame frame;
    if (SNVResult r =
            SNVApiEnter({.name = "ttsResume", .takes = kInstanceOrVoice, .checkThread = true}, handle, &frame)) {
        return r;
    }
    SNVInstanceHandle* instance = frame.instance;
    // The mirror of ttsPause: the exchange clears the flag, and an old value of 0 means no pause
    // was wanted, so there is nothing to ask for.
    if (!SNVBusy(instance).load() || !SNVPauseWanted(instance).exchange(0)) return SNV_OK;
    // The request is the same REQ_PAUSE that ttsPause sends; only the flag, changed before it,
    // differs between the two.
    const SNVResult r = SNVAskThread(instance, snv::REQ_PAUSE, "ttsResume");
    if (r) SNVPauseWanted(instance).store(1);
    return r;
}

SNVResult TTSAPI ttsSkip(ttsHandleType handle, int32_t kind, int32_t count) {
    SNVApiFrame frame;
    if (SNVResult r =
            SNVApiEnter({.name = "ttsSkip", .takes = kInstanceOrVoice, .checkThread = true}, handle, &frame)) {
        return r;
    }
    // Only these two kinds refuse a negative count. A count of -2 with SNV_SKIP_SENTENCES is
    // passed on, with SNV_SKIP_TEXTS it is an error, and 0 is accepted for all three kinds.
    if ((kind == SNV_SKIP_TEXTS || kind == SNV_SKIP_TO_SENTENCE) && count < 0) {
        return invalid(frame.log, "Invalid value in ttsSkip call. Must be greater than zero\n");
    }
    if (kind != SNV_SKIP_SENTENCES && kind != SNV_SKIP_TEXTS && kind != SNV_SKIP_TO_SENTENCE) {
        return invalid(frame.log, "Invalid parameter in ttsSkip API call\n");
    }
    return SNVSkipRequest(frame.instance, kind, count);
}

// Answers "done" whenever it cannot tell, so that a caller waiting for the
// end is never kept waiting.
int32_t TTSAPI ttsDone(ttsHandleType handle) {
    SNVApiFrame frame;
    if (SNVApiEnter({.name = "ttsDone", .takes = kInstanceOrVoice, .checkThread = true}, handle, &frame)) return 1;
    SNVInstanceHandle* instance = frame.instance;
    // Both have to agree that the reading is over: a set busy flag or a pipeline that still has
    // work gives 0 at once, without waiting.
    if (SNVBusy(instance).load() || !SNVPipelineIdle(instance->engine)) return 0;
    // Reached only when the instance already looks idle. The outcome of the wait is not looked at,
    // so the answer is 1 either way.
    snv::WaitForIdle(instance, kDoneWait);
    return 1;
}

SNVResult TTSAPI ttsGetPromptID(ttsHandleType handle, uint32_t* sequence, int32_t played) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsGetPromptID", .takes = SNV_TAKES_INSTANCE}, handle, &frame)) return r;
    if (!sequence) return invalid(frame.log, "Invalid parameter in ttsGetPromptID API call\n");
    SNVInstanceHandle* instance = frame.instance;
    // With played at 0 the answer is the instance's text counter. It is loaded atomically because
    // this call may come from a thread other than the creator's.
    if (!played) {
        *sequence = std::atomic_ref<uint32_t>(instance->textCounter).load();
        return SNV_OK;
    }
    const SNVStageShared& shared = instance->engine->shared;
    const uint64_t notifier = AcuSharedNotifierThread(shared.acu);
    // A notifier id of 0 counts as no notifier. On the notifier thread itself the number comes
    // from the audio output's shared state, on other threads from TOP's.
    const bool onNotifier = notifier && notifier == plat::currentThreadId();
    *sequence = onNotifier ? AcuSharedSequence(shared.acu) : shared.top.sequence;
    return SNV_OK;
}

SNVResult TTSAPI ttsRegisterCallback(ttsHandleType handle, void* target, intptr_t user, int32_t kind) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsRegisterCallback", .takes = SNV_TAKES_INSTANCE}, handle, &frame)) {
        return r;
    }
    SNVInstanceHandle* instance = frame.instance;
    SNVInstanceRecord* engine = instance->engine;
    // The kind decides how target is read: as a function, a window or an audio destination. The
    // user value is passed on for the first two only.
    switch (kind) {
        case TTS_CALLBACK_FUNCTION:
            SNVSetUserFunction(instance, reinterpret_cast<ttsEventCallbackType>(target), user);
            return SNV_OK;
        case TTS_CALLBACK_WINDOW:
            SNVSetUserWindow(instance, static_cast<plat::WindowHandle>(target), user);
            return SNV_OK;
        // Accepted as a valid kind, but no registration is changed.
        case TTS_CALLBACK_NONE: return SNV_OK;
        case TTS_CALLBACK_AUDIO_DESTINATION:
            // Stored before the request, so that the destination bound for
            // it is the application's own.
            engine->shared.acu.applicationDestination = reinterpret_cast<SNVTableFunction>(target);
            return SNVSetAudioRequest(engine, "", "", "l", 0);
        default:
            SNVReport(SNV_LOG_ERROR, frame.log, "Type %d in unknown in ttsRegisterCallback\n", static_cast<int>(kind));
            return TTS_E_INVALID_ARGUMENT;
    }
}

SNVResult TTSAPI ttsEnableEvent(ttsHandleType handle, int32_t event, int32_t on) {
    SNVApiFrame frame;
    if (SNVResult r = SNVApiEnter({.name = "ttsEnableEvent", .takes = SNV_TAKES_INSTANCE}, handle, &frame)) return r;
    // Only the events the engine raises can be switched: a number past the
    // last is a mistake the caller should hear of.
    if (event < 0 || event > TTSEVT_LANGUAGECHANGE) {
        SNVReport(SNV_LOG_ERROR, frame.log, "Invalid event number (%d)\n", static_cast<int>(event));
        return TTS_E_INVALID_ARGUMENT;
    }
    // The comparison folds every nonzero value to 1; stored as it is, 256 would be cut to 0 in the
    // byte and switch the event off. The store is atomic because the caller's thread is not
    // checked.
    std::atomic_ref<uint8_t>(frame.instance->eventSwitches[event]).store(on != 0);
    return SNV_OK;
}
