// The TOP stage: the first of the six, from the texts of the read list to
// one paragraph per step for LES.
#pragma once
#include "core/stage/stage.h"

namespace top {

extern const SNVStageOperations kOps;

}  // namespace top
