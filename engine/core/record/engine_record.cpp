// Opening and closing an engine record, and the callback of its channels and
// log.
#include <atomic>
#include <cstring>
#include <new>
#include "core/descriptors/descriptors.h"
#include "core/record/instance.h"
#include "core/record/instance_settings.h"
#include "core/record/language_binding.h"
#include "core/record/modular_structure.h"
#include "core/record/status.h"
#include "core/session/engine_library.h"
#include "core/session/session.h"
#include "core/stage/read_element.h"
#include "plat/thread.h"
#include "snv/log_mask.h"
#include "snv/portable.h"

namespace {

// Builds an engine record in steps and takes it down from whatever step it reached. SNVOpen copies
// the session's settings, applies the instance source and lets build make the work space,
// channels, message queue, lists and guesser; on failure it hands the partial record to SNVClose.
// The state byte ties the two together: it counts open channels until build sets the idle letter,
// and closeChannels reads it to know how many to close. SNVRegisterCallback later joins the log
// and channel events to the application's callback.
constexpr size_t kWorkSpaceSize = 2048;
constexpr uint32_t kChangeMessages = 25;

// The log of an instance hands its errors and traces to the instance
// callback.
void forwardLog(uint32_t event, const char* message, void* user) {
    // The text's address travels as the integer parameter of the event, so the receiver has to
    // cast it back to a string.
    SNVForwardEvent(static_cast<SNVInstanceRecord*>(user), event, reinterpret_cast<uintptr_t>(message));
}

void takeFromSession(SNVInstanceRecord* record, SNVSessionRecord* session, uint8_t quiet) {
    record->session = session;
    record->quiet = quiet;
    SNVLogContext& log = record->log;
    std::memcpy(log.target, session->log.target, sizeof log.target);
    std::memcpy(log.traceTarget, session->log.traceTarget, sizeof log.traceTarget);
    snv::setLogMask(log, snv::logMask(session->log));
    log.lock = session->log.lock;  // the session lock serialises the output of all its instances
    log.processId = plat::processId();
    log.instance = quiet ? 0 : SNVInstanceCounter();
    record->dataPath = SNVSessionDataPath(session);
    record->url = &record->urlSettings;
    record->urlSettings.pluginName = "SonUrl";
    record->urlSettings.pluginDirectory = SNVSessionLibraryPath(session);
    record->languageInForce = &record->language;
    // No channel is open yet; if the instance source fails, SNVClose finds a count of 0 and closes
    // none.
    record->state = 0;
    SNVInitModularStructure(&record->modules);
}

// Opens the channels TOP to ACU; the state byte counts those opened. A
// failure leaves it at the channels that did open.
SNVResult openChannels(SNVInstanceRecord* record) {
    SNVResult result = SNV_OK;
    for (uint32_t m = 0; m < SNV_MODULE_COUNT; ++m) {
        record->stages[m] = SNVStageOf(m);
        // The first stages, up to FON, work with a language. They get the address of
        // languageInForce, not its value, so a later change of that pointer reaches them without
        // reopening the channels.
        const bool languageStage = m <= SNV_FON;
        const SNVChannelSetup setup = {
            .moduleData = record->session->moduleData[m],
            .workSpace = record->workSpace,
            .quiet = record->quiet,
            .log = &record->log,
            .shared = &record->shared,
            .params = &record->params,
            .language = languageStage ? &record->languageInForce : nullptr,
            .url = languageStage || m == SNV_ACU ? record->url : nullptr,
            .loadingMode = languageStage || m == SNV_SIG ? SNVChannelLoadingMode(record->session, m) : '\0',
            .libraryPath = SNVSessionLibraryPath(record->session),
            .realTimeMode = record->session->settings.realTimeMode,
            .acuQueueSize = record->session->settings.acuQueueSize,
            .keepMixer = SNVTagScopeIsMultiPrompt(record->session),
        };
        // Counts the channel while it is being opened and takes it back on failure: if m = 2
        // fails, the state goes from 3 back to 2 and closeChannels closes only channels 1 and 0.
        record->state = static_cast<uint8_t>(m + 1);
        const SNVResult r = record->stages[m]->openChannel(&record->channels[m], &setup);
        if (SNV_IS_ERROR(r) || (m == SNV_ACU && r)) {
            record->state = static_cast<uint8_t>(m);
            return r;
        }
        // A warning does not stop the opening; a later one replaces an earlier one.
        if (r) result = r;
    }
    return result;
}

SNVResult makeLists(SNVInstanceRecord* record) {
    if (!SNVListCreateList(&record->readList, nullptr, SNVFreeReadElement, nullptr, nullptr)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory (ReadList)\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (!SNVCreateInstanceDescriptorList(&record->voiceDescriptors, record)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory (InstanceVoiceDescriptorList)\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (!SNVListCreateList(&record->voiceHandles, record, SNVFree, nullptr, SNVSameItem)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory (VoiceHandleList)\n");
        return SNV_ERR_NO_MEMORY;
    }
    return SNV_OK;
}

// The record's error text becomes the session's, where the caller reads it
// once the record that failed to open is gone.
void keepErrorText(SNVInstanceRecord* record) {
    // Needed because SNVOpen deletes the failed record, and its log with it, before the caller can
    // ask for the reason.
    std::memcpy(record->session->log.lastError, record->log.lastError, sizeof record->log.lastError);
}

// What SNVOpen builds once the record has its settings; the record is whole
// when its state is the idle letter and the result no error.
SNVResult build(SNVInstanceRecord* record) {
    SNVLogCheckTarget(&record->log);
    if (!record->quiet) {
        char banner[TTS_VERSION_INFO_SIZE];
        ttsGetVersionInfo(banner);
        SNVReport(SNV_LOG_TRACE, &record->log, "* SYSTEM: %s\n", banner);
    }
    record->workSpace = SNVSpaceAlloc(kWorkSpaceSize);
    if (!record->workSpace) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory in SNVSpaceAlloc\n");
        return SNV_ERR_NO_MEMORY;
    }
    const SNVResult opened = openChannels(record);
    // Tests the count instead of the result, because a warning from ACU also ends the opening. The
    // result may then be no error, and SNVOpen recognises the failure by the state not being the
    // idle letter.
    if (record->state < SNV_MODULE_COUNT) {
        keepErrorText(record);
        return opened;
    }
    // From here on the byte is a letter and no longer a count, so every later failure in build
    // closes the full set of channels.
    record->state = SNV_STATE_IDLE;
    record->messages = SNVInitCodaMessaggi(kChangeMessages);
    if (!record->messages) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Out of memory (SNVInitCodaMessaggi)\n");
        return SNV_ERR_NO_MEMORY;
    }
    SNVResetCodaMessaggi(record->messages);
    if (SNVResult r = makeLists(record)) return r;
    if (!record->quiet) {
        if (SNVResult r = SNVOpenLanguageGuesser(&record->session->guesser, &record->guesser, &record->log)) return r;
    }
    // These are filled in after the channels are open because the lists and the guesser did not
    // exist before; TOP was given the address of shared in its setup and can reach them there.
    record->shared.top.voiceDescriptors = record->voiceDescriptors;
    record->shared.top.guesser = record->guesser;
    record->shared.top.dataPath = record->dataPath;
    record->shared.top.params = &record->params;
    // A recall without an earlier save puts back the state after opening.
    SNVSaveStatus(record);
    // Passes on a warning from a channel although the record is complete.
    return opened;
}

SNVResult closeChannels(SNVInstanceRecord* record) {
    // The idle letter 'e' is 101, far above the module count, so any letter is cut to the full
    // count, while a record that failed during opening keeps its true number.
    const uint32_t opened = record->state > SNV_MODULE_COUNT ? uint32_t{SNV_MODULE_COUNT} : record->state;
    SNVResult result = SNV_OK;
    for (uint32_t m = opened; m-- > 0;) {
        if (m == SNV_ACU && !record->channels[m]) continue;  // closed early by SNVCloseAudio
        // Each close overwrites the result, and the loop runs downwards, so the answer is that of
        // channel 0.
        result = record->stages[m]->closeChannel(record->channels[m]);
        record->channels[m] = nullptr;
        record->state = static_cast<uint8_t>(m);
    }
    return result;
}

}  // namespace

SNVResult SNVOpen(SNVInstanceRecord** out, SNVSessionRecord* session, const char* source, uint8_t quiet) {
    *out = nullptr;
    auto* record = new (std::nothrow) SNVInstanceRecord{};
    if (!record) {
        SNVReport(SNV_LOG_ERROR, &session->log, "Out of memory in SNVOpen\n");
        return SNV_ERR_NO_MEMORY;
    }
    takeFromSession(record, session, quiet);
    SNVResult result = SNVApplyInstanceSource(record, source);
    // build reports its own channel failures through keepErrorText; a bad instance source never
    // gets that far, so its text is saved here.
    if (SNV_IS_ERROR(result)) keepErrorText(record);
    else result = build(record);
    if (SNV_IS_ERROR(result) || record->state != SNV_STATE_IDLE) {
        SNVClose(record);
        return result;
    }
    *out = record;
    return result;
}

SNVResult SNVCloseAudio(SNVInstanceRecord* record) {
    // A count up to SNV_ACU means that channel was never opened, and a null pointer means it is
    // closed already, which makes a second call harmless.
    if (record->state <= SNV_ACU || !record->channels[SNV_ACU]) return SNV_OK;
    const SNVResult r = record->stages[SNV_ACU]->closeChannel(record->channels[SNV_ACU]);
    record->channels[SNV_ACU] = nullptr;
    return r;
}

SNVResult SNVClose(SNVInstanceRecord* record) {
    if (!record) return SNV_OK;
    // The audio stage goes first, while the rest of the record is whole; its result is dropped,
    // and closeChannels skips it afterwards.
    SNVCloseAudio(record);
    SNVCloseLanguageGuesser(&record->session->guesser, &record->guesser, &record->log);
    SonUrlUnload(&record->urlSettings, &record->log);
    SNVListDestroyList(record->voiceHandles);
    SNVListDestroyList(record->voiceDescriptors);
    SNVListDestroyList(record->readList);
    // Comes before the two libraries are unloaded; a nonzero answer is only reported and the
    // closing goes on.
    if (CloseLanguageChannels(record, 0)) {
        SNVReport(SNV_LOG_ERROR, &record->log, "Unexpected error in CloseLanguageChannels\n");
    }
    SNVUnloadLibrary(&record->language);
    SNVUnloadLibrary(&record->secondary);
    const SNVResult result = closeChannels(record);
    // Freed after the channels because each of them was given this work space when it opened.
    SNVSpaceFree(record->workSpace);
    SNVFreeCodaMessaggi(record->messages);
    SNVCloseModularStructure(&record->modules);
    delete record;
    return result;
}

SNVResult SNVRegisterCallback(SNVInstanceRecord* record, ttsEventCallbackType callback, intptr_t user) {
    record->callback = callback;
    record->callbackUser = user;
    // Without a callback the log stops forwarding altogether, whereas the channels keep their
    // event target and SNVForwardEvent answers 0 for them.
    record->log.callback = callback ? forwardLog : nullptr;
    record->log.user = record;
    record->shared.events = {SNVModuleEventCallback, record};
    return SNV_OK;
}

int32_t SNVForwardEvent(SNVInstanceRecord* record, uint32_t event, uintptr_t param) {
    return record->callback ? record->callback(event, param, record->callbackUser) : 0;
}

int32_t SNVInstanceCounter() {
    static std::atomic<int32_t> next{1};
    // The atomic increment returns the old value: the first call gets 1 and the next 2, and
    // simultaneous calls never share a number.
    return next++;
}
