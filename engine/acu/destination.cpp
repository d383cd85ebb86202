#include "acu/destination.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "acu/channel.h"
#include "acu/tags.h"
#include "core/stage/destination_name.h"
#include "snv/portable.h"
#include "stts.h"

namespace {

constexpr uint32_t kPutDataCalls = 30;  // offers of a block to a destination that has no room before it is dropped
constexpr uint32_t kErrorTextSize = 512;
constexpr const char* kApplicationName = "callback";
constexpr int32_t kNotifierEndWaitMs = 200;  // for a Notifier to end when its binding is released

// Operation number of the destination in force, from its library or the
// application's table.
SNVResult lookUp(const AcuDestination& d, uint32_t number, SNVProcedure* procedure) {
    if (!d.table) return SNVGetProcedure(&d.library, number, procedure);
    *procedure = d.table(number, nullptr);
    return *procedure ? SNV_OK : SNV_ERR_NO_PROCEDURE;
}

// An optional operation: absent is no failure, any other failure is reported.
template <typename Procedure>
SNVResult lookUpOptional(AcuChannelType& ch, uint32_t number, const char* name, Procedure* to) {
    SNVProcedure procedure = nullptr;
    const SNVResult r = lookUp(ch.destination, number, &procedure);
    if (r && r != SNV_ERR_NO_PROCEDURE) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"%s\" function\n", name);
        return r;
    }
    *to = reinterpret_cast<Procedure>(procedure);
    return SNV_OK;
}

SNVResult openDestination(AcuChannelType& ch, const char* parameters, intptr_t user) {
    AcuDestination& d = ch.destination;
    const char coding[2] = {ch.coding, 0};
    const char* parameter = parameters ? parameters : "";
    CustomAudioOpenProcedure customOpen = nullptr;
    if (SNVResult r = lookUpOptional(ch, AUDIO_DESTINATION_CUSTOM_OPEN, "CustomAudioOpen", &customOpen)) return r;
    uint32_t r = 0;
    if (customOpen) {
        r = customOpen(&d.handle, parameter, ch.sampleRate, coding, &d.realTime, user);
    } else {
        SNVProcedure open = nullptr;
        if (SNVResult lookup = lookUp(d, AUDIO_DESTINATION_OPEN, &open)) {
            SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"AudioOpen\" and/or \"CustomAudioOpen\" function\n");
            return lookup;
        }
        r = reinterpret_cast<AudioOpenProcedure>(open)(&d.handle, parameter, ch.sampleRate, coding, &d.realTime);
    }
    if (r) {
        d.handle = nullptr;
        AcuReportDestinationError(ch, r);
        return SNV_ERR_AUDIO_DESTINATION | r;
    }
    return SNV_OK;
}

SNVResult bindOperations(AcuChannelType& ch, const char* parameters, intptr_t user) {
    AcuDestination& d = ch.destination;
    if (SNVResult r = lookUpOptional(ch, AUDIO_DESTINATION_ERROR_MESSAGE, "AudioGetErrorMessage", &d.errorMessage)) {
        return r;
    }
    if (SNVResult r = openDestination(ch, parameters, user)) return r;
    SNVProcedure putData = nullptr;
    if (SNVResult r = lookUp(d, AUDIO_DESTINATION_PUT_DATA, &putData)) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"AudioPutData\" function\n");
        return r;
    }
    d.putData = reinterpret_cast<AudioPutDataProcedure>(putData);
    if (SNVResult r = lookUpOptional(ch, AUDIO_DESTINATION_STOP, "AudioStop", &d.stop)) return r;
    if (SNVResult r = lookUpOptional(ch, AUDIO_DESTINATION_PAUSE, "AudioPause", &d.pause)) return r;
    return lookUpOptional(ch, AUDIO_DESTINATION_RESUME, "AudioResume", &d.resume);
}

// The Notifier of a real-time destination, and what the runtime reads of it.
SNVResult startNotifier(AcuChannelType& ch) {
    SNVResult r = SNV_OK;
    ch.notifier = acu::Notifier::start(ch, ch.queueSlots, &r);
    if (r) return r;
    if (ch.shared) AcuShareNotifier(ch.shared->acu, ch.notifier->threadId());
    return SNV_OK;
}

// A Notifier whose utterance still plays (the pipeline is idle once the
// last block went out, and a voice of another rate rebinds the destination
// then) is retired: its audio plays out and its events, the end of speech
// last, reach the application; it then ends alone. Any other ends at once
// unless it is inside an event callback, which may be waiting for the thread
// releasing it (a rebinding holds the record), or be that thread: it then
// goes on alone too. Either is joined at the latest when the channel closes.
void releaseNotifier(AcuChannelType& ch) {
    if (ch.shared) AcuShareNotifier(ch.shared->acu, 0);
    auto& retired = ch.retiredNotifiers;
    std::erase_if(retired, [](const std::unique_ptr<acu::Notifier>& n) { return n->finished(); });
    if (!ch.notifier) return;
    if (ch.notifier->playing()) {
        ch.notifier->retire();
        retired.push_back(std::move(ch.notifier));
    } else if (!ch.notifier->finish(kNotifierEndWaitMs)) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "AcuUnsetAudio: the Notifier is still in an event callback\n");
        retired.push_back(std::move(ch.notifier));
    }
    ch.notifier.reset();
}

SNVResult bind(AcuChannelType& ch, const char* name, const char* parameters, intptr_t user) {
    AcuDestination& d = ch.destination;
    const bool named = name && name[0];
    if (named) {
        if (SNVResult r = SNVCheckDestinationName(ch.log, name)) return r;
        if (SNVResult r = SNVLoadLibrary(&d.library, ch.log, name, ch.libraryPath, name, nullptr)) return r;
        if (SNVResult r = SNVCheckLibraryVersion(&d.library, ch.log)) return r;
    } else {
        d.table = ch.shared ? ch.shared->acu.applicationDestination : nullptr;
        if (!d.table) return SNV_OK;
    }
    if (SNVResult r = bindOperations(ch, parameters, user)) return r;
    if (AcuIsRealTime(ch.realTimeMode, named ? name : kApplicationName)) d.realTime = 1;
    return d.realTime ? startNotifier(ch) : SNV_OK;
}

// Offers the bytes once. A destination without room leaves the block
// waiting for a block's duration (the caller returns at once; the runtime
// waits outside the drive lock), up to the kPutDataCalls-th offer, whose
// answer is the result.
uint32_t offer(AcuChannelType& ch, const AcuBlockType& block) {
    AcuDestination& d = ch.destination;
    const uint32_t r = d.putData(d.handle, block.samples, block.bytes, nullptr);
    if (r == AUDIO_DESTINATION_NO_ROOM) {
        SNVReport(SNV_LOG_TRACE, ch.log, "* AUDIO: Producer too fast\n");
        if (++ch.noRoomCalls < kPutDataCalls) {
            ch.ready = false;
            ch.roomWaitMs = block.duration ? block.duration : 1;
            return r;
        }
    }
    ch.noRoomCalls = 0;
    if (r) {
        SNVReport(SNV_LOG_TRACE, ch.log, "* AUDIO: Device not responding...\n");
    } else {
        SNVReport(SNV_LOG_TRACE, ch.log, "* AUDIO: PutData %d\n", static_cast<int>(block.bytes));
        SNVRaiseEvent(ch.shared, TTSEVT_FREESPACE, 0);
    }
    return r;
}

// A block or end the destination did not take: a full destination drops it
// (result 0), any other failure ends the text.
SNVResult notSent(AcuChannelType& ch, uint32_t r) {
    ch.ready = false;
    SNVRaiseEvent(ch.shared, TTSEVT_NOTSENT, r);
    if (r == AUDIO_DESTINATION_NO_ROOM) return SNV_OK;
    AcuReportDestinationError(ch, r);
    ch.audioStarted = false;
    return SNV_ERR_AUDIO_DESTINATION | r;
}

SNVResult endOfText(AcuChannelType& ch) {
    AcuDestination& d = ch.destination;
    const uint32_t r = d.putData(d.handle, nullptr, 0, nullptr);
    SNVRaiseEvent(ch.shared, TTSEVT_ENDOFSPEECH, 0);
    ch.audioStarted = false;
    if (r) return notSent(ch, r);
    ch.ready = true;
    return SNV_OK;
}

// The block goes to the destination now; its description is queued only
// once the destination took it, so that a dropped block raises no events.
// A block that comes while the destination is paused, or while the queue
// has no free slot, is dropped with TTSEVT_NOTSENT and the ready flag
// cleared: the synthesis thread then waits for the TTSEVT_FREESPACE of the
// next block that starts to play. A block of tags alone is only queued: no
// samples would be the end of the utterance.
SNVResult toRealTimeBoard(AcuChannelType& ch, const AcuBlockType& block) {
    ch.audioStarted = true;
    if (ch.notifier->pauseWanted() || ch.notifier->freeSlots() == 0) {
        ch.ready = false;
        SNVRaiseEvent(ch.shared, TTSEVT_NOTSENT, 0);
        return SNV_OK;
    }
    if (uint32_t r = block.bytes ? offer(ch, block) : 0) {
        if (AcuWaitsForRoom(ch)) return SNV_OK;
        if (r != AUDIO_DESTINATION_NO_ROOM) SNVReport(SNV_LOG_ERROR, ch.log, "WriteData error!\n");
        return notSent(ch, r);
    }
    ch.notifier->queue(block, ch.shared ? ch.shared->top.sequence : 0);
    ch.ready = true;
    if (ch.notifier->request(acu::kNotifierData)) SNVReport(SNV_LOG_RESERVED, ch.log, "Error in SNVRequestAdd\n");
    return SNV_OK;
}

// The Notifier raises the end of speech once the blocks queued have played.
SNVResult endOfRealTimeText(AcuChannelType& ch) {
    AcuDestination& d = ch.destination;
    ch.audioStarted = false;
    if (d.putData(d.handle, nullptr, 0, nullptr)) SNVReport(SNV_LOG_ERROR, ch.log, "PutData error (end of PCM)\n");
    ch.ready = true;
    if (ch.notifier->endUtterance(AcuGeneration(ch))) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "ToBoard: SNVRequestAdd error\n");
    }
    return SNV_OK;
}

}  // namespace

void AcuReportDestinationError(AcuChannelType& ch, uint32_t code) {
    char text[kErrorTextSize] = "Generic audio write error";
    if (ch.destination.errorMessage) ch.destination.errorMessage(code, text, sizeof text);
    SNVReport(SNV_LOG_ERROR, ch.log, "Audio destination error: %s\n", text);
}

bool AcuIsRealTime(const char* list, const char* name) {
    if (!list || !name) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; *p;) {
        const size_t gap = std::strspn(p, ",; \t");
        p += gap;
        const size_t word = std::strcspn(p, ",; \t");
        if (word == length && word && SNVStrCmpNoCase(std::string(p, word).c_str(), name) == 0) return true;
        p += word;
    }
    return false;
}

SNVResult AcuBindDestination(AcuChannelType& ch, const char* name, const char* parameters, intptr_t user) {
    AcuUnsetAudio(ch);
    const SNVResult r = bind(ch, name, parameters, user);
    if (r) AcuUnsetAudio(ch);
    return r;
}

void AcuUnsetAudio(AcuChannelType& ch) {
    releaseNotifier(ch);
    AcuDestination& d = ch.destination;
    if (d.handle) {
        SNVProcedure close = nullptr;
        if (lookUp(d, AUDIO_DESTINATION_CLOSE, &close)) {
            SNVReport(SNV_LOG_ERROR, ch.log, "Error in detecting \"AudioClose\" function\n");
        } else if (uint32_t r = reinterpret_cast<AudioCloseProcedure>(close)(d.handle)) {
            AcuReportDestinationError(ch, r);
        }
    }
    SNVUnloadLibrary(&d.library);
    d = AcuDestination{};
}

SNVResult ToBoard(AcuChannelType& ch, const AcuBlockType* block) {
    ch.roomWaitMs = 0;
    if (ch.notifier) return block ? toRealTimeBoard(ch, *block) : endOfRealTimeText(ch);
    if (!block) return endOfText(ch);
    if (block->bytes == 0) {
        ch.ready = true;
        AcuDeliverTags(ch, block->tags);
        return SNV_OK;
    }
    if (!ch.audioStarted) {
        ch.audioStarted = true;
        SNVRaiseEvent(ch.shared, TTSEVT_AUDIOSTART, 0);
    }
    if (uint32_t r = offer(ch, *block)) return AcuWaitsForRoom(ch) ? SNV_OK : notSent(ch, r);
    ch.ready = true;
    AcuDeliverTags(ch, block->tags);
    return SNV_OK;
}
