// The operations table of SIG, written against SIG's own channel record.
// Until the waveform step comes, SIG takes each unit and hands nothing on.
#include "sig/stage.h"
#include <new>
#include "core/stage/stage_ops.h"
#include "sig/channel.h"
#include "sig/unit_reader.h"

namespace sig {
namespace {

SNVResult openChannel(SigChannelType** channel, const SNVChannelSetup& setup) {
    *channel = new (std::nothrow) SigChannelType{};
    if (!*channel) {
        SNVReport(SNV_LOG_ERROR, setup.log, "Out of memory\n");
        return SNV_ERR_SIG_MEMORY;
    }
    const SNVResult r = SigIniChan(*channel, &setup);
    if (SNV_IS_ERROR(r)) {
        SigCloseChan(*channel);
        delete *channel;
        *channel = nullptr;
    }
    return r;
}

SNVResult closeChannel(SigChannelType* channel) {
    if (!channel) return SNV_OK;
    const SNVResult r = SigCloseChan(channel);
    delete channel;
    return r;
}

SNVResult resetChannel(SigChannelType& channel) { return SigResetChan(&channel); }
uint8_t needsInput(SigChannelType&) { return 1; }
uint8_t hasOutput(SigChannelType&) { return 0; }
SNVResult process(SigChannelType&, CatUnitType*) { return SNV_OK; }
void* output(SigChannelType&) { return nullptr; }
SNVResult readInput(FILE* file, void* unit, SigChannelType& channel, uint8_t* end) {
    return SNVReadCatUnit(file, static_cast<CatUnitType*>(unit), &channel, end);
}
SNVResult setVoice(SigChannelType& channel, const SNVVoiceSwitch& voice) { return SigSetVoice(&channel, &voice); }

}  // namespace

const SNVStageOperations kOps = SNVMakeStageOps<SigChannelType, CatUnitType>({
    .openSession = SigIniGlob,
    .closeSession = SigCloseGlob,
    .openChannel = openChannel,
    .closeChannel = closeChannel,
    .resetChannel = resetChannel,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = process,
    .output = output,
    .reader = readInput,
    .setVoice = setVoice,
});

}  // namespace sig
