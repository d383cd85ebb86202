// The ACU stage as the instance runtime sees it: its table of operations.
#pragma once

#include "core/stage/stage.h"

namespace acu {

extern const SNVStageOperations kOps;

}  // namespace acu
