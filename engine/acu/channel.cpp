#include "acu/channel.h"
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include "acu/blocks.h"
#include "core/descriptors/descriptors.h"

namespace {

constexpr uint32_t kDefaultRate = 16000;
constexpr uint32_t kBlockBuffers = 4;  // block sizes in the block buffer
constexpr uint32_t kSpeedBuffers = 8;  // block sizes in the speed change's buffer

char codingLetter(char coding) {
    if (coding == 0 || coding == 'L') return 'l';
    return coding;
}

void clearBlock(AcuChannelType& ch) {
    ch.blockWaits = false;
    ch.roomWaitMs = 0;
    ch.noRoomCalls = 0;
    if (ch.mixer) ch.mixer->outWaits = false;
    ch.endPending = false;
    ch.block = {};
    ch.block.ipa = IPA_CODE_NONE;
    ch.block.samples = ch.samples.empty() ? nullptr : ch.samples.data();
    ch.block.capacity = ch.blockSize;
    ch.saved = {};
}

// The block buffers for the channel's rate and coding.
SNVResult allocateBuffers(AcuChannelType& ch) {
    try {
        ch.samples.assign(static_cast<size_t>(ch.blockSize) * kBlockBuffers, 0);
        ch.speedWork.assign(static_cast<size_t>(ch.blockSize) * kSpeedBuffers, 0);
    } catch (const std::bad_alloc&) {
        ch.samples.clear();
        ch.speedWork.clear();
        SNVReport(SNV_LOG_ERROR, ch.log, "Out of memory\n");
        return SNV_ERR_ACU_MEMORY;
    }
    return SNV_OK;
}

// The audio in force, for the runtime to compare requests with.
void noteAudio(AcuChannelType& ch, const char* destination, const char* parameters, intptr_t user) {
    if (!ch.shared) return;
    AcuChannelShared& shared = ch.shared->acu;
    std::snprintf(shared.destination, sizeof shared.destination, "%s", destination ? destination : "");
    std::snprintf(shared.parameters, sizeof shared.parameters, "%s", parameters ? parameters : "");
    shared.coding[0] = ch.coding;
    shared.coding[1] = 0;
    shared.sampleRate = ch.sampleRate;
    shared.user = user;
}

// A destination's own code r as the engine's result, reported.
SNVResult destinationResult(AcuChannelType& ch, uint32_t r) {
    if (!r) return SNV_OK;
    AcuReportDestinationError(ch, r);
    return SNV_ERR_AUDIO_DESTINATION | r;
}

}  // namespace

SNVResult AcuIniGlob(void** moduleData) {
    auto* session = new (std::nothrow) AcuSession;
    if (!session) return SNV_ERR_NO_MEMORY;
    if (SNVResult r = SNVCacheInit(&session->itemLists, AcuReadItemList, AcuFreeItemList)) {
        delete session;
        return r;
    }
    *moduleData = session;
    return SNV_OK;
}

SNVResult AcuCloseGlob(void** moduleData) {
    auto* session = static_cast<AcuSession*>(*moduleData);
    if (session) SNVCacheDestroy(&session->itemLists);
    delete session;
    *moduleData = nullptr;
    return SNV_OK;
}

SNVResult AcuIniChan(AcuChannelType& ch, const SNVChannelSetup& setup) {
    ch.shared = setup.shared;
    ch.log = setup.log;
    ch.session = static_cast<AcuSession*>(setup.moduleData);
    ch.light = setup.quiet != 0;
    ch.speedFast = ACU_SPEED_NORMAL;
    ch.libraryPath = setup.libraryPath;
    ch.realTimeMode = setup.realTimeMode;
    ch.queueSlots = setup.acuQueueSize > 0 ? static_cast<uint32_t>(setup.acuQueueSize) : 0;
    ch.url = setup.url;
    ch.keepMixer = setup.keepMixer;
    return AcuSetAudio(ch, nullptr, nullptr, kDefaultRate, 'l', 0);
}

SNVResult AcuSetAudio(AcuChannelType& ch, const char* destination, const char* parameters, uint32_t rate, char coding,
                      intptr_t user) {
    // Without a voice SIG has no rate yet: the blocks keep theirs.
    if (rate == 0) rate = ch.sampleRate ? ch.sampleRate : kDefaultRate;
    if (rate < 1000) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Invalid sample rate %u for the audio\n", rate);
        return SNV_ERR_ARGUMENT;
    }
    ch.sampleRate = rate;
    ch.coding = codingLetter(coding);
    ch.ready = true;
    ch.blockSize = rate / 1000 * AcuBytesPerSample(ch.coding) * ACU_BLOCK_MS;
    if (ch.mixer && acu::mixerSetFormat(ch.mixer, {ch.sampleRate, ch.coding, ch.blockSize})) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Mixer Capability: Fatal Error.\n");
        acu::mixerDestroy(&ch.mixer);
    }
    if (!ch.light) {
        if (SNVResult r = allocateBuffers(ch)) return r;
    }
    clearBlock(ch);
    // A destination that cannot be bound leaves none.
    const SNVResult r = AcuBindDestination(ch, destination, parameters, user);
    noteAudio(ch, r ? "" : destination, r ? "" : parameters, r ? 0 : user);
    return r;
}

SNVResult AcuResetChan(AcuChannelType& ch) {
    ch.ready = true;
    // A reset ends a pause: the Notifier forgets it with the stop, and the
    // destination is resumed once it has dropped what it held, so that the
    // next text plays.
    const bool paused = ch.notifier && ch.notifier->pauseWanted();
    // The Notifier ends the utterance in its own time: it may be raising
    // an event whose answer waits for the thread stopping.
    if (ch.notifier && ch.notifier->stop(AcuGeneration(ch))) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "AcuResetChan: SNVRequestAdd error\n");
    }
    ch.audioStarted = false;
    clearBlock(ch);
    AcuShareHandingOut(ch);
    const AcuDestination& d = ch.destination;
    const SNVResult stopped = d.stop ? destinationResult(ch, d.stop(d.handle)) : SNV_OK;
    if (paused && d.resume) {
        if (SNVResult r = destinationResult(ch, d.resume(d.handle))) return stopped ? stopped : r;
    }
    return stopped;
}

namespace {

// Pause and resume act on a real-time destination only: the destination
// first, then the Notifier, so that a failing destination changes nothing.
SNVResult controlPlaying(AcuChannelType& ch, AudioControlProcedure operation, bool paused, const char* refusal,
                         const char* requestFailure) {
    if (!ch.notifier || !operation) {
        SNVReport(SNV_LOG_ERROR, ch.log, "%s", refusal);
        return SNV_ERR_NOT_REAL_TIME;
    }
    if (SNVResult r = destinationResult(ch, operation(ch.destination.handle))) return r;
    if (ch.notifier->wantPause(paused)) SNVReport(SNV_LOG_RESERVED, ch.log, "%s", requestFailure);
    return SNV_OK;
}

}  // namespace

SNVResult AcuPauseChan(AcuChannelType& ch) {
    return controlPlaying(ch, ch.destination.pause, true, "Pause function requires a realtime audio destination\n",
                          "AcuPauseChan: SNVRequestAdd error\n");
}

SNVResult AcuResumeChan(AcuChannelType& ch) {
    return controlPlaying(ch, ch.destination.resume, false, "Resume function requires an audio destination\n",
                          "AcuResumeChan: SNVRequestAdd error\n");
}

SNVResult AcuLoadItemList(AcuChannelType& ch, const SNVVoiceSwitch& voice) {
    if (!ch.session) return SNV_OK;
    if (ch.items) SNVCacheRelease(&ch.session->itemLists, ch.itemsBase, ch.log);
    ch.items = nullptr;
    ch.itemsBase[0] = 0;
    const char* primed = voice.descriptor ? SNVDescriptorValue(voice.descriptor, "PrimedTTS") : nullptr;
    if (!primed || !std::strchr("YySs", primed[0]) || !primed[0]) return SNV_OK;
    const char* signal = SNVDescriptorValue(voice.descriptor, "SignalDescriptor[0]");
    if (!signal || !signal[0]) return SNV_OK;
    if (signal[0] == '*') ++signal;
    char base[SNV_PATH_SIZE];
    if (!SNVMakePath(base, voice.dataDirectory ? voice.dataDirectory : "", signal)) return SNV_OK;
    void* list = nullptr;
    // A voice whose list cannot be read speaks without its items.
    if (SNVCacheAcquire(&ch.session->itemLists, &list, base, ch.log) == SNV_OK) {
        ch.items = static_cast<AcuItemList*>(list);
        std::snprintf(ch.itemsBase, sizeof ch.itemsBase, "%s", base);
    }
    return SNV_OK;
}

SNVResult AcuCloseChan(AcuChannelType& ch) {
    AcuUnsetAudio(ch);
    ch.retiredNotifiers.clear();  // each joined, its thread having left the callback
    acu::mixerDestroy(&ch.mixer);
    if (ch.items && ch.session) SNVCacheRelease(&ch.session->itemLists, ch.itemsBase, ch.log);
    ch.items = nullptr;
    ch.samples.clear();
    ch.speedWork.clear();
    return SNV_OK;
}
