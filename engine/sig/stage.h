// The SIG stage as the instance runtime sees it: its table of operations.
#pragma once

#include "core/stage/stage.h"

namespace sig {

extern const SNVStageOperations kOps;

}  // namespace sig
