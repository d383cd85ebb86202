// SIG's tap: the samples handed to ACU, raw in the output coding.
#pragma once

#include <cstdio>
#include "sig/channel.h"

// Writes the block's samples to stream (nothing for a null stream):
// SNV_ERR_SIG_TAP when the stream takes fewer.
SNVResult SNVWriteSigSamples(FILE* stream, const SigChannelType& channel);
