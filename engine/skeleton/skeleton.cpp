#include "skeleton/skeleton.h"
#include <new>
#include "core/stage/channel_records.h"
#include "core/stage/stage_ops.h"
#include "core/stage/stage_records.h"
#include "stts.h"

namespace skeleton {
namespace {

// One channel type per place, as every stage has its own.
template <uint32_t Module>
struct SkeletonChannel {
    SNVStageShared* shared;
};
using MiddleChannel = SkeletonChannel<SNV_LES>;
using AcuChannel = SkeletonChannel<SNV_ACU>;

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

SNVResult endOfSpeech(AcuChannel& channel) {
    SNVRaiseEvent(channel.shared, TTSEVT_ENDOFSPEECH, 0);
    return SNV_OK;
}

SNVResult endOfText(AcuChannel& channel, void*) { return endOfSpeech(channel); }

}  // namespace

const SNVStageOperations kMiddleOps = SNVMakeStageOps<MiddleChannel>({
    .openChannel = open<MiddleChannel>, .closeChannel = close<MiddleChannel>, .resetChannel = nothing<MiddleChannel>,
    .needsInput = yes<MiddleChannel>, .hasOutput = no<MiddleChannel>, .process = takeNothing<MiddleChannel>,
    .output = none<MiddleChannel>,
});

const SNVStageOperations kAcuOps = SNVMakeStageOps<AcuChannel>({
    .openChannel = open<AcuChannel>, .closeChannel = close<AcuChannel>, .resetChannel = endOfSpeech,
    .needsInput = yes<AcuChannel>, .hasOutput = no<AcuChannel>, .process = takeNothing<AcuChannel>,
    .output = none<AcuChannel>, .flush = endOfText,
});

}  // namespace skeleton
