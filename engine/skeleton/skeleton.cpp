/*
 * Fills two tables of stage operations that carry no work: a channel asks for input, accepts
 * whatever it is given without looking at it, and reports that no output is ready. The small
 * templates serve both channel types, so the tables differ just in how a channel is opened and in
 * what the output operation returns. Opening allocates the channel and closing deletes it.
 */
#include "skeleton/skeleton.h"
#include <new>
#include "core/stage/channel_records.h"
#include "core/stage/stage_ops.h"
#include "core/stage/stage_records.h"

namespace skeleton {
namespace {

// One channel type per place, as every stage has its own.
template <uint32_t Module>
struct SkeletonChannel {
    SNVStageShared* shared;
};
using MiddleChannel = SkeletonChannel<SNV_LES>;

// In FON's place the skeleton makes no phrases, but holds the phrase record
// that CAT's input is read into when the pipeline starts at CAT.
struct FonChannel {
    SNVStageShared* shared;
    FonPhonemeType phonemes[FON_SENTENCE_PHONEMES] = {};
    FonSentenceType phrase = {};
};

template <class C>
SNVResult open(C** channel, const SNVChannelSetup& setup) {
    *channel = new (std::nothrow) C{setup.shared};
    return *channel ? SNV_OK : SNV_ERR_NO_MEMORY;
}

template <class C>
SNVResult close(C* channel) {
    delete channel;
    return SNV_OK;
}

template <class C>
uint8_t yes(C&) { return 1; }
template <class C>
uint8_t no(C&) { return 0; }
template <class C>
void* none(C&) { return nullptr; }
template <class C>
SNVResult takeNothing(C&, void*) { return SNV_OK; }
template <class C>
SNVResult nothing(C&) { return SNV_OK; }

// The phrase points at the phoneme array inside the same channel, so the record lives no longer
// than the channel, and a copied channel would still point into the first one.
SNVResult fonOpen(FonChannel** channel, const SNVChannelSetup& setup) {
    *channel = new (std::nothrow) FonChannel{setup.shared};
    if (!*channel) return SNV_ERR_NO_MEMORY;
    (*channel)->phrase.phonemes = (*channel)->phonemes;
    (*channel)->phrase.modality = 'D';
    return SNV_OK;
}

// Returned although hasOutput answers no: the record is a place to be filled, not a finished
// phrase.
void* fonPhrase(FonChannel& channel) { return &channel.phrase; }

}  // namespace

const SNVStageOperations kMiddleOps = SNVMakeStageOps<MiddleChannel>({
    .openChannel = open<MiddleChannel>, .closeChannel = close<MiddleChannel>, .resetChannel = nothing<MiddleChannel>,
    .needsInput = yes<MiddleChannel>, .hasOutput = no<MiddleChannel>, .process = takeNothing<MiddleChannel>,
    .output = none<MiddleChannel>,
});

const SNVStageOperations kFonOps = SNVMakeStageOps<FonChannel>({
    .openChannel = fonOpen, .closeChannel = close<FonChannel>, .resetChannel = nothing<FonChannel>,
    .needsInput = yes<FonChannel>, .hasOutput = no<FonChannel>, .process = takeNothing<FonChannel>,
    .output = fonPhrase,
});

}  // namespace skeleton
