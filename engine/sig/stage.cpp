// The operations table of SIG, written against SIG's own channel record.
#include "sig/stage.h"
#include "core/stage/stage_ops.h"
#include "sig/channel.h"
#include "sig/sample_writer.h"
#include "sig/sequens.h"
#include "sig/unit_reader.h"

namespace sig {
namespace {

SNVResult init(SigChannelType& channel, const SNVChannelSetup& setup) { return SigIniChan(&channel, &setup); }
SNVResult close(SigChannelType& channel) { return SigCloseChan(&channel); }

SNVResult resetChannel(SigChannelType& channel) { return SigResetChan(&channel); }
uint8_t needsInput(SigChannelType& channel) { return channel.needsInput; }
uint8_t hasOutput(SigChannelType& channel) { return channel.hasOutput; }
SNVResult process(SigChannelType& channel, CatUnitType* unit) { return Sequens(&channel, unit); }
void* output(SigChannelType& channel) { return &channel.output; }
SNVResult writeOutput(FILE* stream, SigChannelType& channel, SNVTraceProcedure) {
    return SNVWriteSigSamples(stream, &channel);
}
SNVResult readInput(FILE* file, void* unit, SigChannelType& channel, uint8_t* end) {
    return SNVReadCatUnit(file, static_cast<CatUnitType*>(unit), &channel, end);
}
SNVResult setVoice(SigChannelType& channel, const SNVVoiceSwitch& voice) { return SigSetVoice(&channel, &voice); }
// The destination is ACU's; SIG only writes in the coding it asks for.
SNVResult setAudio(SigChannelType& channel, const char*, const char*, uint32_t, char, intptr_t) {
    sig::followOutputCoding(&channel);
    return SNV_OK;
}

}  // namespace

const SNVStageOperations kOps = SNVMakeStageOps<SigChannelType, CatUnitType>({
    .openSession = SigIniGlob,
    .closeSession = SigCloseGlob,
    .attachSession = SigAttachSession,
    .init = init,
    .close = close,
    .outOfMemoryCode = SNV_ERR_SIG_MEMORY,
    .resetChannel = resetChannel,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = process,
    .output = output,
    .writer = writeOutput,
    .reader = readInput,
    .setVoice = setVoice,
    .setAudio = setAudio,
});

}  // namespace sig
