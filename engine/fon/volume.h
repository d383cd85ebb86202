// Volume tags of the phonemes of a phrase.
#pragma once

#include "fon/prosody_channel.h"

// Reads the "V" and "volume" tags of every phoneme of the current phrase
// into the current volume. A phoneme without a volume gets the nominal one
// and the current volume returns to it; one that the language preset keeps
// its own. The end record gets the nominal volume.
void FonApplyVolume(fon::ProsodyChannel& channel);

namespace fon {

// The current volume after the "V" and "volume" tags of one tag text.
void applyVolumeTags(ProsodyChannel& channel, const char* tags);

}  // namespace fon
