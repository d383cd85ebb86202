// The FON stage: its table of operations. The steps it is made of are
// declared with its channel (fon/channel.h).
#pragma once

#include "core/stage/stage.h"

namespace fon {
extern const SNVStageOperations kOps;
}  // namespace fon
