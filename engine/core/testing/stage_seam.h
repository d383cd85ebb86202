// The tests' seam of the stage table: a stand-in stage put in force in place
// of the engine's own. The runtime reads the stage in force through
// SNVStageOf (core/stage/stage.h); nothing but tests sets it, and the
// engine's library exports no symbol of it.
#pragma once
#include <cstdint>
#include "core/stage/stage.h"

// Puts a stage in force for records opened from now on; null puts the
// engine's own back.
void SNVSetStage(uint32_t module, const SNVStageOperations* stage);
