// The operations table of CAT, written against CAT's own channel record.
#include "cat/stage.h"
#include "cat/channel.h"
#include "cat/fon_reader.h"
#include "cat/unit_writer.h"
#include "core/stage/stage_ops.h"

namespace cat {
namespace {

// In a state such as CAT_LIST_BUILT both this and hasOutput answer 0.
uint8_t needsInput(CatChannelType& channel) { return channel.state == CAT_NEEDS_INPUT; }
uint8_t hasOutput(CatChannelType& channel) { return channel.state == CAT_UNIT_READY; }
// Points into the channel itself, so the unit lives no longer than the channel and changes
// whenever channel.unit does.
void* output(CatChannelType& channel) { return &channel.unit; }
SNVResult readInput(FILE* file, void* phrase, CatChannelType& channel, uint8_t* end) {
    return SNVReadFonPhonemes(file, static_cast<FonSentenceType*>(phrase), channel, end);
}

}  // namespace

// The two template types must be the ones the functions below take. Designated initialisers have
// to follow the declaration order of the fields, so a new entry goes in at its field's place.
const SNVStageOperations kOps = SNVMakeStageOps<CatChannelType, FonSentenceType>({
    .openSession = CatIniGlob,
    .closeSession = CatCloseGlob,
    .init = CatIniChan,
    .close = CatCloseChan,
    .outOfMemory = "Out of memory in CatIniChan\n",
    .outOfMemoryCode = SNV_ERR_CAT_MEMORY,
    .resetChannel = CatResetChan,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = CatProcess,
    .output = output,
    .writer = SNVWriteCatUnit,
    .reader = readInput,
    .setVoice = CatSetVoice,
    .setDefaults = CatSetDefaults,
});

}  // namespace cat
