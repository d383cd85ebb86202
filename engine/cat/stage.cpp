// The operations table of CAT, written against CAT's own channel record.
#include "cat/stage.h"
#include "cat/channel.h"
#include "cat/fon_reader.h"
#include "cat/unit_writer.h"
#include "core/stage/stage_ops.h"

namespace cat {
namespace {

SNVResult init(CatChannelType& channel, const SNVChannelSetup& setup) { return CatIniChan(&channel, &setup); }
SNVResult close(CatChannelType& channel) { return CatCloseChan(&channel); }

SNVResult resetChannel(CatChannelType& channel) { return CatResetChan(&channel); }
uint8_t needsInput(CatChannelType& channel) { return channel.state == CAT_NEEDS_INPUT; }
uint8_t hasOutput(CatChannelType& channel) { return channel.state == CAT_UNIT_READY; }
SNVResult process(CatChannelType& channel, FonSentenceType* phrase) { return CatProcess(&channel, phrase); }
void* output(CatChannelType& channel) { return &channel.unit; }
SNVResult writeOutput(FILE* stream, CatChannelType& channel, SNVTraceProcedure trace) {
    return SNVWriteCatUnit(stream, &channel, trace);
}
SNVResult readInput(FILE* file, void* phrase, CatChannelType& channel, uint8_t* end) {
    return SNVReadFonPhonemes(file, static_cast<FonSentenceType*>(phrase), &channel, end);
}
SNVResult setVoice(CatChannelType& channel, const SNVVoiceSwitch& voice) { return CatSetVoice(&channel, &voice); }
SNVResult setDefaults(CatChannelType& channel) { return CatSetDefaults(&channel); }

}  // namespace

const SNVStageOperations kOps = SNVMakeStageOps<CatChannelType, FonSentenceType>({
    .openSession = CatIniGlob,
    .closeSession = CatCloseGlob,
    .init = init,
    .close = close,
    .outOfMemory = "Out of memory in CatIniChan\n",
    .outOfMemoryCode = SNV_ERR_CAT_MEMORY,
    .resetChannel = resetChannel,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = process,
    .output = output,
    .writer = writeOutput,
    .reader = readInput,
    .setVoice = setVoice,
    .setDefaults = setDefaults,
});

}  // namespace cat
