// The engine's own stage of each module. Until a stage is built, a stand-in
// holds its place: TOP takes each text of the read list and hands nothing
// on, the middle stages take nothing, and ACU ends every text and every
// reset with the end of speech, so that the instance sees its texts end and
// goes idle. A built stage takes its module's place in the table below.
#include <new>
#include "cat/stage.h"
#include "core/channel_records.h"
#include "core/read_element.h"
#include "core/stage_records.h"
#include "stts.h"

namespace {

struct StandIn {
    SNVStageShared* shared;
};

SNVResult open(void** channel, const SNVChannelSetup* setup) {
    auto* standIn = new (std::nothrow) StandIn{setup->shared};
    *channel = standIn;
    return standIn ? SNV_OK : SNV_ERR_NO_MEMORY;
}

SNVResult close(void* channel) {
    delete static_cast<StandIn*>(channel);
    return SNV_OK;
}

SNVResult nothing(void*) { return SNV_OK; }
uint8_t yes(void*) { return 1; }
uint8_t no(void*) { return 0; }
SNVResult take(void*, void*) { return SNV_OK; }
void* none(void*) { return nullptr; }

TopChannelShared& top(void* channel) { return static_cast<StandIn*>(channel)->shared->top; }

SNVResult topReset(void* channel) {
    TopChannelShared& t = top(channel);
    t.pendingVoice[0] = t.pendingLanguage[0] = t.pendingConfiguration[0] = 0;
    return SNV_OK;
}

uint8_t topNeedsInput(void* channel) { return !top(channel).textInProgress; }

SNVResult topTakeText(void* channel, void* readList) {
    TopChannelShared& t = top(channel);
    void* item = nullptr;
    if (t.textInProgress && SNVListFirst(static_cast<SNVList*>(readList), &item, nullptr)) {
        auto* element = static_cast<SNVReadElement*>(item);
        element->taken = 1;
        t.sequence = element->sequence;
        t.readingCode = element->readingCode;
    }
    t.textInProgress = 0;
    return SNV_OK;
}

SNVResult endOfSpeech(void* channel) {
    SNVRaiseEvent(static_cast<StandIn*>(channel)->shared, TTSEVT_ENDOFSPEECH, 0);
    return SNV_OK;
}

SNVResult acuFlush(void* channel, void*) { return endOfSpeech(channel); }

// FON's stand-in makes no phrases, but holds the phrase record that CAT's
// input is read into when the pipeline starts at CAT.
struct FonStandIn {
    StandIn base;
    FonPhonemeType phonemes[FON_SENTENCE_PHONEMES];
    FonSentenceType phrase;
};

SNVResult fonOpen(void** channel, const SNVChannelSetup* setup) {
    auto* fon = new (std::nothrow) FonStandIn{};
    *channel = fon;
    if (!fon) return SNV_ERR_NO_MEMORY;
    fon->base.shared = setup->shared;
    fon->phrase.phonemes = fon->phonemes;
    fon->phrase.modality = 'D';
    return SNV_OK;
}

SNVResult fonClose(void* channel) {
    delete static_cast<FonStandIn*>(channel);
    return SNV_OK;
}

void* fonPhrase(void* channel) { return &static_cast<FonStandIn*>(channel)->phrase; }

constexpr SNVStageOperations kStandInTop = {
    .openChannel = open, .closeChannel = close, .resetChannel = topReset,
    .needsInput = topNeedsInput, .hasOutput = no, .process = topTakeText, .output = none,
};

constexpr SNVStageOperations kStandInMiddle = {
    .openChannel = open, .closeChannel = close, .resetChannel = nothing,
    .needsInput = yes, .hasOutput = no, .process = take, .output = none,
};

constexpr SNVStageOperations kStandInFon = {
    .openChannel = fonOpen, .closeChannel = fonClose, .resetChannel = nothing,
    .needsInput = yes, .hasOutput = no, .process = take, .output = fonPhrase,
};

constexpr SNVStageOperations kStandInAcu = {
    .openChannel = open, .closeChannel = close, .resetChannel = endOfSpeech,
    .needsInput = yes, .hasOutput = no, .process = take, .output = none,
    .flush = acuFlush,
};

}  // namespace

const SNVStageOperations* SNVDefaultStage(uint32_t module) {
    static const SNVStageOperations* const kDefaultStages[SNV_MODULE_COUNT] = {
        &kStandInTop, &kStandInMiddle, &kStandInFon, CatStage(), &kStandInMiddle, &kStandInAcu,
    };
    return module < SNV_MODULE_COUNT ? kDefaultStages[module] : nullptr;
}
