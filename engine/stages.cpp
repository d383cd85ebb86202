// The six stages of the pipeline, in order: the only place that names them
// all.
#include "acu/stage.h"
#include "cat/stage.h"
#include "core/stage/stage.h"
#include "fon/stage.h"
#include "les/stage.h"
#include "sig/stage.h"
#include "top/stage.h"

namespace {

const SNVStageOperations* const kStages[SNV_MODULE_COUNT] = {
    &top::kOps,  // TOP
    &les::kOps,  // LES
    &fon::kOps,  // FON
    &cat::kOps,  // CAT
    &sig::kOps,  // SIG
    &acu::kOps,  // ACU
};

}  // namespace

const SNVStageOperations* SNVDefaultStage(uint32_t module) {
    return module < SNV_MODULE_COUNT ? kStages[module] : nullptr;
}
