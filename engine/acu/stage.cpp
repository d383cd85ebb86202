// The operations table of ACU, written against ACU's own channel record.
// ACU hands nothing on: its blocks leave as events.
#include "acu/stage.h"
#include "acu/blocks.h"
#include "acu/channel.h"
#include "core/stage/sample_block.h"
#include "core/stage/stage_ops.h"

namespace acu {
namespace {

// A block waiting for a source the mixer plays alone goes out before more
// input is taken.
uint8_t needsInput(AcuChannelType& channel) { return channel.ready && !channel.blockWaits; }
uint8_t hasOutput(AcuChannelType&) { return 0; }
// The end of a text comes through flush alone, so that a text has one end
// of speech however SIG divides its samples: an empty output is no end.
SNVResult process(AcuChannelType& channel, const SigSampleBlock* samples) {
    if (!samples || (!samples->length && !samples->markerCount)) return SNV_OK;
    return PhonBuffer(channel, samples);
}
void* output(AcuChannelType&) { return nullptr; }
// ACU as first module: each step reads what SIG's sample block holds, raw
// samples in ACU's output coding; the end of the file ends the text.
SNVResult readSamples(FILE* file, void* samples, AcuChannelType& channel, uint8_t* end) {
    return SNVReadSigSamples(file, static_cast<SigSampleBlock*>(samples), channel.coding, end);
}
void dropMixer(AcuChannelType& channel) { mixerDestroy(&channel.mixer); }

}  // namespace

const SNVStageOperations kOps = SNVMakeStageOps<AcuChannelType, const SigSampleBlock>({
    .openSession = AcuIniGlob,
    .closeSession = AcuCloseGlob,
    .init = AcuIniChan,
    .close = AcuCloseChan,
    .outOfMemoryCode = SNV_ERR_ACU_MEMORY,
    .warningFails = true,
    .resetChannel = AcuResetChan,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = process,
    .output = output,
    .reader = readSamples,
    // The audio follows a voice through an audio request of its own (made by
    // whoever opens or activates the voice), never here: a voice switch must
    // not reopen a destination that holds what an earlier voice said.
    .setVoice = AcuLoadItemList,
    .flush = AcuFlushChan,
    .pause = AcuPauseChan,
    .resume = AcuResumeChan,
    .setAudio = AcuSetAudio,
    .dropMixer = dropMixer,
});

}  // namespace acu
