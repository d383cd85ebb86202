// ACU's blocks through the mixer, once an audio tag or a prerecorded item
// has made one: what goes out in place of the voice block, and the sources
// still to play when a text ends.
#pragma once
#include "acu/channel.h"

namespace acu {

// The mixer's format for the channel's rate, coding and block size.
MixerFormat mixerFormatOf(const AcuChannelType& ch);

// A complete voice block through the mixer, in this order: a mixed block the
// mixer still holds goes out first; while the mixer records, the voice block
// goes to the recorder and nothing goes out; while a source plays alone,
// silence is mixed in the voice's place and goes out, one block a call, as
// speech goes out; then the voice block is mixed and goes out. While a
// source still plays alone, or when the destination stops taking blocks
// before the voice block went in, the block waits for the next call
// (ch.blockWaits). A mixer failure is reported and returned.
SNVResult mixVoiceBlock(AcuChannelType& ch);

// The end of a text: sources that play alone, or wait to, are played out
// over silence, one block a call, so that an item near the end is heard
// whole before the end of speech.
SNVResult playOutMixer(AcuChannelType& ch);
// A source still to be played out at the end of a text.
bool mixerPlaysOut(const AcuChannelType& ch);
// A mixed block waits for room in the destination.
bool mixerOutWaits(const AcuChannelType& ch);

}  // namespace acu
