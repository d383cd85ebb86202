#include "acu/mixer_output.h"
#include "acu/blocks.h"
#include "acu/tags.h"

namespace acu {
namespace {

SNVResult failed(AcuChannelType& ch, SNVResult r) {
    SNVReport(SNV_LOG_ERROR, ch.log, "Mixer Capability: Fatal Error.\n");
    return r;
}

// The mixer's oldest block goes out as a voice block would; one the
// destination had no room for is offered again first.
SNVResult handOutMixed(AcuChannelType& ch) {
    AcuBlockType& out = ch.mixer->block;
    if (!ch.mixer->outWaits) {
        if (SNVResult r = mixerGetBlock(ch.mixer)) return failed(ch, r);
        out.duration = AcuBlockDuration(out.bytes, ch.sampleRate, ch.coding);
    }
    const SNVResult r = AcuHandOut(ch, out);
    ch.mixer->outWaits = AcuWaitsForRoom(ch);
    return r;
}

// The silence is put in the output block's area, so a waiting block goes
// out first.
SNVResult handOutSilence(AcuChannelType& ch) {
    if (ch.mixer->outWaits) return handOutMixed(ch);
    if (SNVResult r = mixerPutSilence(ch.mixer)) return failed(ch, r);
    return handOutMixed(ch);
}

// A block the destination did not take leaves the voice block waiting.
SNVResult stopped(AcuChannelType& ch, SNVResult r) {
    ch.blockWaits = r == SNV_OK;
    return r;
}

}  // namespace

MixerFormat mixerFormatOf(const AcuChannelType& ch) { return {ch.sampleRate, ch.coding, ch.blockSize}; }

SNVResult mixVoiceBlock(AcuChannelType& ch) {
    if (mixerHoldsBlock(ch.mixer) || ch.mixer->outWaits) {
        if (SNVResult r = handOutMixed(ch); r || !ch.ready) return stopped(ch, r);
    }
    if (mixerRecords(ch.mixer)) {
        if (SNVResult r = mixerRecorder(ch.mixer, ch.block)) return failed(ch, r);
        // A recorded block is not heard, but its tags still happened: the
        // "recstart" that began the recording, a bookmark inside it.
        AcuDeliverTags(ch, ch.block.tags);
        return SNV_OK;
    }
    if (mixerPlaysSource(ch.mixer)) {
        const SNVResult r = handOutSilence(ch);
        if (r || !ch.ready || mixerPlaysSource(ch.mixer)) return stopped(ch, r);
    }
    if (SNVResult r = mixerPutBlock(ch.mixer, ch.block)) return failed(ch, r);
    return handOutMixed(ch);
}

bool mixerPlaysOut(const AcuChannelType& ch) {
    return ch.mixer && !mixerRecords(ch.mixer) && (mixerPlaysSource(ch.mixer) || mixerAwaitsSource(ch.mixer));
}

bool mixerOutWaits(const AcuChannelType& ch) { return ch.mixer && ch.mixer->outWaits; }

SNVResult playOutMixer(AcuChannelType& ch) {
    if (mixerOutWaits(ch)) return handOutMixed(ch);
    return mixerPlaysOut(ch) ? handOutSilence(ch) : SNV_OK;
}

}  // namespace acu
