// The waveform step: one unit at a time into the synthesis buffer, handed
// to ACU whenever the buffer is full or the phrase ends.
#pragma once

#include "sig/channel.h"

// Takes the unit (or goes on with it after a hand-over). At a hand-over in
// the middle of a phrase ACU gets the samples up to the join position: the
// tail after it is still to be overlapped by the next unit and goes out with
// a later block. At the end of a phrase everything goes.
SNVResult Sequens(SigChannelType& channel, const CatUnitType* unit);
