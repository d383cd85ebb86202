// The operations table of SIG, written against SIG's own channel record.
#include "sig/stage.h"
#include "core/stage/stage_ops.h"
#include "sig/channel.h"
#include "sig/sample_writer.h"
#include "sig/sequens.h"
#include "sig/unit_reader.h"

namespace sig {
namespace {

uint8_t needsInput(SigChannelType& channel) { return channel.needsInput; }
uint8_t hasOutput(SigChannelType& channel) { return channel.hasOutput; }
// The pointer leads into the channel record itself, not to a copy, so it lives as long as the
// channel and shows whatever its output holds at the time.
void* output(SigChannelType& channel) { return &channel.output; }
SNVResult writeOutput(FILE* stream, SigChannelType& channel, SNVTraceProcedure) {
    return SNVWriteSigSamples(stream, channel);
}
// The cast from void* is unchecked: the caller must pass a CatUnitType, the unit type kOps is
// built with.
SNVResult readInput(FILE* file, void* unit, SigChannelType& channel, uint8_t* end) {
    return SNVReadCatUnit(file, static_cast<CatUnitType*>(unit), channel, end);
}
// The destination is ACU's; SIG only writes in the coding it asks for.
SNVResult setAudio(SigChannelType& channel, const char*, const char*, uint32_t, char, intptr_t) {
    // None of the other arguments is used, and the call reports success whatever was asked for.
    sig::followOutputCoding(channel);
    return SNV_OK;
}

}  // namespace

// The template arguments let the handlers above take typed channels and units. The designated
// initialisers must stay in the order in which the struct declares its members.
const SNVStageOperations kOps = SNVMakeStageOps<SigChannelType, const CatUnitType>({
    .openSession = SigIniGlob,
    .closeSession = SigCloseGlob,
    .attachSession = SigAttachSession,
    .init = SigIniChan,
    .close = SigCloseChan,
    .outOfMemoryCode = SNV_ERR_SIG_MEMORY,
    .resetChannel = SigResetChan,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = Sequens,
    .output = output,
    .writer = writeOutput,
    .reader = readInput,
    .setVoice = SigSetVoice,
    .setAudio = setAudio,
});

}  // namespace sig
