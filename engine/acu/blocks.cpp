#include "acu/blocks.h"
#include <cstring>
#include <utility>
#include "acu/destination.h"
#include "acu/mixer_output.h"
#include "acu/speed_change.h"
#include "acu/tags.h"
#include "stts.h"

namespace {

// Bytes of 2 ms of samples: a marker that far behind the copy, and a rest
// that long at the end, mean SIG's output is wrong.
uint32_t twoMilliseconds(const AcuChannelType& ch) { return ch.sampleRate / 500 * AcuBytesPerSample(ch.coding); }

void clearBlock(AcuChannelType& ch) {
    ch.block.bytes = 0;
    ch.block.ipa = IPA_CODE_NONE;
    ch.block.phonemeStart = 0;
    ch.block.tags[0] = 0;
}

// Time-scales the block when a speed change is in force; a failing change
// leaves the block as it was.
void changeSpeed(AcuChannelType& ch) {
    if (ch.speedFast == ACU_SPEED_NORMAL || ch.block.bytes == 0) return;
    const uint32_t width = AcuBytesPerSample(ch.coding);
    const uint32_t period = ch.pitch ? ch.sampleRate / ch.pitch : 0;
    uint32_t out = 0;
    if (KnobElab(ch.block.samples, ch.speedWork.data(), ch.coding, ch.block.bytes / width, true, period, ch.speedFast,
                 &out, ch.log)) {
        return;
    }
    std::swap(ch.samples, ch.speedWork);
    ch.block.samples = ch.samples.data();
    ch.block.bytes = out * width;
}

}  // namespace

SNVResult AcuHandOut(AcuChannelType& ch, AcuBlockType& block) {
    if (AcuHasDestination(ch)) {
        const SNVResult r = ToBoard(ch, &block);
        if (r || !ch.ready) return r;
    } else {
        if (!ch.audioStarted && block.bytes) {
            ch.audioStarted = true;
            SNVRaiseEvent(ch.shared, TTSEVT_AUDIOSTART, 0);
        }
        AcuDeliverTags(ch, block.tags);
    }
    if (block.bytes) SNVRaiseEvent(ch.shared, TTSEVT_DATA, reinterpret_cast<uintptr_t>(&block));
    return SNV_OK;
}

namespace {

// A complete block goes out, through the mixer when there is one. A block
// that waits for the mixer was time-scaled already.
SNVResult deliverBlock(AcuChannelType& ch) {
    if (!ch.blockWaits) {
        changeSpeed(ch);
        ch.block.duration = AcuBlockDuration(ch.block.bytes, ch.sampleRate, ch.coding);
    }
    ch.blockWaits = false;
    const SNVResult r = ch.mixer ? acu::mixVoiceBlock(ch) : AcuHandOut(ch, ch.block);
    // A voice block the destination had no room for is offered again as it is.
    if (!ch.mixer && AcuWaitsForRoom(ch)) ch.blockWaits = true;
    if (!ch.blockWaits) clearBlock(ch);
    return r;
}

// A phoneme starts in the block: it takes the phoneme's code and tags.
void startPhoneme(AcuChannelType& ch, const SigMarker& marker) {
    ch.block.ipa = marker.ipa;
    ch.block.phonemeStart = 1;
    ch.pitch = marker.pitch;
    acu::appendBlockTags(ch, marker.tags);
}

// The copy reaches a marker: its audio and item tags go to the mixer. Where
// they start a clip that plays alone, the speech before the marker goes out
// first, in a block of its own, and the clip starts with the next block, so
// that it plays where it stands in the text. When that block is not taken,
// the copy stops before the marker and runs its tags when it comes back to
// it with an empty block.
SNVResult reachMarker(AcuChannelType& ch, const SigMarker& marker) {
    if (ch.block.bytes && acu::startsClip(ch, marker.tags)) {
        if (SNVResult r = deliverBlock(ch)) return r;
        if (!ch.ready || ch.blockWaits) return SNV_OK;
    }
    acu::runMixerTags(ch, marker.tags);
    return SNV_OK;
}

// Copies SIG's samples and markers into blocks from the saved position on;
// every block that fills is handed out. A destination that did not take a
// block, or a block that waits for a source the mixer plays alone, stops
// the copy, which the next call resumes from the saved position.
SNVResult CopiaFonema(AcuChannelType& ch, const SigSampleBlock& input) {
    const uint32_t width = AcuBytesPerSample(ch.coding);
    const uint32_t markers = input.markerCount < SIG_MARKER_SLOTS ? input.markerCount : SIG_MARKER_SLOTS;
    const uint32_t held = input.samples ? input.capacity / width : 0;
    const uint32_t length = input.length <= held ? input.length : held;
    AcuCopyPosition& at = ch.saved;
    if (ch.blockWaits) {
        if (SNVResult r = deliverBlock(ch)) return r;
        if (!ch.ready || ch.blockWaits) return SNV_OK;
    }
    while (at.input < length || at.marker < markers) {
        if (at.marker < markers && input.markers[at.marker].position <= at.input) {
            const uint32_t behind = (at.input - input.markers[at.marker].position) * width;
            if (behind > twoMilliseconds(ch)) {
                SNVReport(SNV_LOG_RESERVED, ch.log, "Misleading phonetic information (%d bytes) in \"CopiaFonema\"\n",
                          static_cast<int>(behind));
            }
            if (SNVResult r = reachMarker(ch, input.markers[at.marker])) return r;
            if (!ch.ready || ch.blockWaits) return SNV_OK;
            startPhoneme(ch, input.markers[at.marker++]);
            continue;
        }
        if (at.input >= length) {
            SNVReport(SNV_LOG_RESERVED, ch.log, "Not enough input samples in \"CopiaFonema\"\n");
            if (SNVResult r = reachMarker(ch, input.markers[at.marker])) return r;
            if (!ch.ready || ch.blockWaits) return SNV_OK;
            startPhoneme(ch, input.markers[at.marker++]);
            continue;
        }
        const uint32_t next = at.marker < markers ? input.markers[at.marker].position : length;
        const uint32_t until = next < length ? next : length;
        const uint32_t room = (ch.blockSize - ch.block.bytes) / width;
        const uint32_t take = until - at.input < room ? until - at.input : room;
        std::memcpy(ch.block.samples + ch.block.bytes, input.samples + static_cast<size_t>(at.input) * width,
                    static_cast<size_t>(take) * width);
        ch.block.bytes += take * width;
        at.input += take;
        if (ch.block.bytes >= ch.blockSize) {
            if (SNVResult r = deliverBlock(ch)) return r;
            if (!ch.ready || ch.blockWaits) return SNV_OK;
        }
    }
    at.input = 0;
    at.marker = 0;
    return SNV_OK;
}

// The end of a text, after the rest of the block and what the mixer still has
// to play alone, which go out a block a call: until they are out the end
// waits (endPending), and the next flush goes on with them. Unless it lives
// on from text to text, the mixer is dropped here, on the thread that mixes,
// whichever thread raises the end of speech.
SNVResult endUtterance(AcuChannelType& ch) {
    SNVResult r = SNV_OK;
    if (ch.block.bytes || ch.block.tags[0] || ch.blockWaits) r = deliverBlock(ch);
    if (!r && !ch.blockWaits) r = acu::playOutMixer(ch);
    ch.endPending = !r && (ch.blockWaits || acu::mixerPlaysOut(ch) || acu::mixerOutWaits(ch));
    if (ch.endPending) return SNV_OK;
    if (ch.block.bytes > twoMilliseconds(ch)) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "%d unflushed sample(s) in PhonBuffer\n",
                  static_cast<int>(ch.block.bytes / AcuBytesPerSample(ch.coding)));
    }
    if (AcuHasDestination(ch)) {
        const SNVResult end = ToBoard(ch, nullptr);
        if (!r) r = end;
    } else {
        SNVRaiseEvent(ch.shared, TTSEVT_ENDOFSPEECH, 0);
        ch.audioStarted = false;
    }
    if (!ch.keepMixer) acu::mixerDestroy(&ch.mixer);
    SNVReport(SNV_LOG_TRACE, ch.log, "* AUDIO: End of speech\n");
    ch.saved = {};
    clearBlock(ch);
    return r;
}

}  // namespace

uint16_t AcuBlockDuration(uint32_t bytes, uint32_t rate, char coding) {
    const uint32_t perMs = rate / 1000;
    if (perMs == 0) return 0;
    const uint32_t ms = (bytes + perMs / 2) / perMs;
    return static_cast<uint16_t>(coding == 'l' ? ms / 2 : ms);
}

SNVResult PhonBuffer(AcuChannelType& ch, const SigSampleBlock* input) {
    if (ch.samples.empty()) {
        SNVReport(SNV_LOG_ERROR, ch.log, "Audio destination not initialized\n");
        return SNV_ERR_AUDIO_NOT_INITIALIZED;
    }
    ch.block.samples = ch.samples.data();
    const bool hasSpeech = input && (input->length || input->markerCount);
    SNVResult r = SNV_OK;
    if (hasSpeech) {
        if (ch.saved.input == 0 && ch.saved.marker == 0) acu::scanMarkerTags(ch, *input);
        ch.ready = true;
        r = CopiaFonema(ch, *input);
    } else {
        r = endUtterance(ch);
    }
    ch.block.capacity = ch.blockSize;
    AcuShareHandingOut(ch);
    return r;
}

SNVResult AcuFlushChan(AcuChannelType& ch, const SigSampleBlock*) { return PhonBuffer(ch, nullptr); }

void AcuShareHandingOut(AcuChannelType& ch) {
    if (!ch.shared) return;
    AcuChannelShared& shared = ch.shared->acu;
    shared.moreBlocks = ch.ready && (ch.blockWaits || ch.endPending);
    shared.endPending = ch.endPending;
    shared.roomWaitMs = ch.roomWaitMs;
}
