// The CAT stage as the instance runtime sees it: its table of operations.
#pragma once

#include "core/stage.h"

const SNVStageOperations* CatStage();
