/*
 * Gathers TOP's functions into the one operations table through which the stage is driven. Most
 * entries point straight at functions defined elsewhere; the small adapters here fit the rest to
 * the signatures the table expects. A session is opened first and then handed its guesser and
 * catalogue by attachSession.
 */
#include "top/stage.h"
#include "core/stage/stage_ops.h"
#include "top/process.h"
#include "top/regex_lexicon.h"
#include "top/text_decoding.h"
#include "top/writer.h"

namespace top {
namespace {

void* output(TopChannelType& channel) { return &channel.common; }
// Takes over the pointers, not what they point to, so the guesser and catalogue must outlive their
// use by the session.
void attachSession(void* session, const SNVSessionParts* parts) {
    auto* record = static_cast<TopSessionRecord*>(session);
    record->guesser = parts->guesser;
    record->catalogue = parts->catalogue;
    record->instanceVoicesOnly = parts->instanceVoicesOnly;
}
SNVResult setLanguage(TopChannelType& channel, const SNVVoiceSwitch& language) {
    return TopSetLanguage(channel, language);
}
// The expressions of a lexicon handle's file; TOP's lines hold no words.
void saveLexicon(TopChannelType&, const SNVLexiconEntryType& entry, const char*, FILE* file) {
    TopSaveRegexLexicon(entry.regex, file);
}

}  // namespace

// The extern declaration in the header gives this const external linkage; without it the table
// would be private to this file.
const SNVStageOperations kOps = SNVMakeStageOps<TopChannelType, SNVList>({
    .openSession = TopIniGlob,
    .closeSession = TopCloseGlob,
    .attachSession = attachSession,
    .init = TopIniChan,
    .close = TopCloseChan,
    .outOfMemory = "Out of memory for TopCommonInstanceType\n",
    .warningFails = true,
    .resetChannel = TopResetChan,
    .needsInput = TopNeedsInput,
    .hasOutput = TopHasOutput,
    .process = TopProcess,
    .output = output,
    .writer = SNVWriteTopText,
    .setLanguage = setLanguage,
    .setLexicon = TopSetLexiconSlot,
    .setHandleLexicon = TopSetHandleLexicon,
    .closeLanguage = TopCloseLanguage,
    .convertMarkup = TopConvertAside,
    .saveLexicon = saveLexicon,
});

}  // namespace top
