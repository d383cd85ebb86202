// The CAT stage as the instance runtime sees it: its table of operations.
#pragma once

#include "core/stage/stage.h"

namespace cat {

extern const SNVStageOperations kOps;

}  // namespace cat
