// The control tags that reach ACU with SIG's markers: those ACU acts on
// itself (speed, audio, prerecorded items) and those it carries with the
// block in which their phoneme starts, for the application.
#pragma once
#include "acu/channel.h"

namespace acu {

// Acts on the speed tags of every marker of SIG's output: SpeedFast= sets
// the speed change for the whole output.
void scanMarkerTags(AcuChannelType& ch, const SigSampleBlock& input);

// The tags start a clip that plays alone: an audio tag with a "play"
// command, or a prerecorded item the voice has.
bool startsClip(const AcuChannelType& ch, const char* tags);
// Audio tags run their mixer commands and prerecorded items are played, from
// the block that goes out next: the copy runs them when it reaches their
// marker, so that a clip plays where it stands in the text and a command
// takes effect there.
void runMixerTags(AcuChannelType& ch, const char* tags);

// Appends a marker's tags to the block's tag text; a text that would pass
// 511 characters keeps what it has and is reported.
void appendBlockTags(AcuChannelType& ch, const char* tags);

}  // namespace acu

// Raises the events of a block's tags: a bookmark event per bookmark tag, an
// audio event per audio tag, then the tag event with the whole text. An
// empty text raises nothing.
void AcuDeliverTags(AcuChannelType& ch, const char* tags);
