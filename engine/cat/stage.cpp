// The operations table of CAT: thin adapters from the table's untyped
// channel to CAT's own channel record.
#include "cat/stage.h"

#include <new>

#include "cat/channel.h"
#include "cat/fon_reader.h"

namespace {

CatChannelType* channelOf(void* channel) { return static_cast<CatChannelType*>(channel); }

SNVResult openChannel(void** channel, const SNVChannelSetup* setup) {
    auto* ch = new (std::nothrow) CatChannelType{};
    *channel = ch;
    if (!ch) {
        SNVReport(SNV_LOG_ERROR, setup->log, "Out of memory in CatIniChan\n");
        return SNV_ERR_CAT_MEMORY;
    }
    return CatIniChan(ch, setup);
}

SNVResult closeChannel(void* channel) {
    if (!channel) return SNV_OK;
    const SNVResult r = CatCloseChan(channelOf(channel));
    delete channelOf(channel);
    return r;
}

SNVResult resetChannel(void* channel) { return CatResetChan(channelOf(channel)); }
uint8_t needsInput(void* channel) { return channelOf(channel)->state == CAT_NEEDS_INPUT; }
uint8_t hasOutput(void* channel) { return channelOf(channel)->state == CAT_UNIT_READY; }
SNVResult process(void* channel, void* phrase) {
    return CatProcess(channelOf(channel), static_cast<FonSentenceType*>(phrase));
}
void* output(void* channel) { return &channelOf(channel)->unit; }
SNVResult readInput(FILE* file, void* phrase, void* channel, uint8_t* end) {
    return SNVReadFonPhonemes(file, static_cast<FonSentenceType*>(phrase), channelOf(channel), end);
}
SNVResult setVoice(void* channel, const SNVVoiceSwitch* voice) { return CatSetVoice(channelOf(channel), voice); }
SNVResult setDefaults(void* channel) { return CatSetDefaults(channelOf(channel)); }

constexpr SNVStageOperations kCat = {
    .openSession = CatIniGlob,
    .closeSession = CatCloseGlob,
    .openChannel = openChannel,
    .closeChannel = closeChannel,
    .resetChannel = resetChannel,
    .needsInput = needsInput,
    .hasOutput = hasOutput,
    .process = process,
    .output = output,
    .reader = readInput,
    .setVoice = setVoice,
    .setDefaults = setDefaults,
};

}  // namespace

const SNVStageOperations* CatStage() { return &kCat; }
