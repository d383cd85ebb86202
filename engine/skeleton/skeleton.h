// The skeleton stage: it holds the place of a stage not built yet, so that a
// text passes the pipeline without making speech: in a middle place it takes
// nothing.
#pragma once
#include "core/stage/stage.h"

namespace skeleton {

extern const SNVStageOperations kMiddleOps;
// In FON's place: also holds the phrase record a file read for CAT fills.
extern const SNVStageOperations kFonOps;

}  // namespace skeleton
