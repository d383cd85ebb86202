/*
 * Gathers TOP's session, channel, processing, writer and language procedures into one stage
 * operations table, made for TopChannel and SNVList.
 */
#include "top/top_stage.h"
#include "core/stage/stage_ops.h"
#include "top/top_process.h"
#include "top/top_writer.h"

namespace top {
namespace {

// What the stage hands on is the channel's own common part, not a copy, so it changes with the
// channel.
void* output(TopChannel& channel) { return &channel.common; }
SNVResult setLanguage(TopChannel& channel, const SNVVoiceSwitch& language) { return TopSetLanguage(channel, language); }

}  // namespace

const SNVStageOperations kOps = SNVMakeStageOps<TopChannel, SNVList>({
    .openSession = TopIniGlob,
    .closeSession = TopCloseGlob,
    .openChannel = TopIniChan,
    .closeChannel = TopCloseChan,
    .resetChannel = TopResetChan,
    .needsInput = TopNeedsInput,
    .hasOutput = TopHasOutput,
    .process = TopProcess,
    .output = output,
    .writer = SNVWriteTopText,
    .setLanguage = setLanguage,
    .closeLanguage = TopCloseLanguage,
});

}  // namespace top
