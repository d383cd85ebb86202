// The control tags that reach ACU with SIG's markers: those ACU acts on
// itself (speed, audio, prerecorded items) and those it carries with the
// block in which their phoneme starts, for the application.
#pragma once
#include "acu/channel.h"

namespace acu {

// Acts on the tags of every marker of SIG's output: SpeedFast= sets the
// speed change; audio and prerecorded-item tags go to the mixer.
void scanMarkerTags(AcuChannelType* ch, const SigSampleBlock& input);

// Appends a marker's tags to the block's tag text; a text that would pass
// 511 characters keeps what it has and is reported.
void appendBlockTags(AcuChannelType* ch, const char* tags);

}  // namespace acu

// Raises the events of a block's tags: a bookmark event per bookmark tag, an
// audio event per audio tag, then the tag event with the whole text. An
// empty text raises nothing.
void AcuDeliverTags(AcuChannelType* ch, const char* tags);
