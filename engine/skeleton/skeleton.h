// The skeleton stage: it holds the place of a stage not built yet, so that a
// text passes the pipeline without making speech. In a middle place it takes
// nothing; in ACU's place it ends every text and every reset with the end of
// speech, so that the instance sees its texts end and goes idle.
#pragma once
#include "core/stage/stage.h"

namespace skeleton {

extern const SNVStageOperations kMiddleOps;
extern const SNVStageOperations kAcuOps;

}  // namespace skeleton
