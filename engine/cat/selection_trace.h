// The selection trace: one line per demiphone step naming what was chosen.
#pragma once

#include <string>
#include "cat/channel.h"

namespace cat {

// The line for a kept item for the target phoneme code (ending with a line
// feed), at a trace level above CAT_TRACE_NONE.
std::string selectionTraceLine(CatChannelType& ch, uint8_t level, uint8_t code, const SelectedItem& item,
                               const ScoreParts& parts);
// The line for a demiphone without a candidate.
std::string missingTraceLine(const CatChannelType& ch, uint8_t code);

}  // namespace cat
