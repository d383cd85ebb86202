// The operations table of ACU, written against ACU's own channel record.
// ACU hands nothing on: its blocks leave as events.
#include "acu/stage.h"
#include "acu/blocks.h"
#include "acu/channel.h"
#include "core/stage/sample_block.h"
#include "core/stage/stage_ops.h"

namespace acu {
namespace {

SNVResult init(AcuChannelType& channel, const SNVChannelSetup& setup) { return AcuIniChan(&channel, &setup); }
SNVResult close(AcuChannelType& channel) { return AcuCloseChan(&channel); }

SNVResult resetChannel(AcuChannelType& channel) { return AcuResetChan(&channel); }
// A block waiting for a source the mixer plays alone goes out before more
// input is taken.
uint8_t needsInput(AcuChannelType& channel) { return channel.ready && !channel.blockWaits; }
uint8_t hasOutput(AcuChannelType&) { return 0; }
// The end of a text comes through flush alone, so that a text has one end
// of speech however SIG divides its samples: an empty output is no end.
SNVResult process(AcuChannelType& channel, SigSampleBlock* samples) {
    if (!samples || (!samples->length && !samples->markerCount)) return SNV_OK;
    return PhonBuffer(&channel, samples);
}
void* output(AcuChannelType&) { return nullptr; }
// ACU as first module: each step reads what SIG's sample block holds, raw
// samples in ACU's output coding; the end of the file ends the text.
SNVResult readSamples(FILE* file, void* samples, AcuChannelType& channel, uint8_t* end) {
    return SNVReadSigSamples(file, static_cast<SigSampleBlock*>(samples), channel.coding, end);
}
SNVResult flush(AcuChannelType& channel, SigSampleBlock* samples) { return AcuFlushChan(&channel, samples); }
// The audio follows a voice through an audio request of its own (made by
// whoever opens or activates the voice), never here: a voice switch must not
// reopen a destination that holds what an earlier voice said.
SNVResult setVoice(AcuChannelType& channel, const SNVVoiceSwitch& voice) { return AcuLoadItemList(&channel, &voice); }
SNVResult setAudio(AcuChannelType& channel, const char* destination, const char* parameters, uint32_t rate, char coding,
                   intptr_t user) {
    return AcuSetAudio(&channel, destination, parameters, rate, coding, user);
}
SNVResult pause(AcuChannelType& channel) { return AcuPauseChan(&channel); }
SNVResult resume(AcuChannelType& channel) { return AcuResumeChan(&channel); }
void dropMixer(AcuChannelType& channel) { mixerDestroy(&channel.mixer); }

}  // namespace

const SNVStageOperations kOps = SNVMakeStageOps<AcuChannelType, SigSampleBlock>({
    .openSession = AcuIniGlob,
    .closeSession = AcuCloseGlob,
    .init = init,
    .close = close,
    .outOfMemoryCode = SNV_ERR_ACU_MEMORY,
    .warningFails = true,
    .resetChannel = resetChannel,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = process,
    .output = output,
    .reader = readSamples,
    .setVoice = setVoice,
    .flush = flush,
    .pause = pause,
    .resume = resume,
    .setAudio = setAudio,
    .dropMixer = dropMixer,
});

}  // namespace acu
