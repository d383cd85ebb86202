// The unit list of a phrase: the selected demiphones grouped into unit items
// under the concatenation algorithm in force, their target durations and
// pitches, explicit durations, and the realised durations written back into
// the phrase; then the unit records handed to SIG one at a time.
#pragma once

#include "cat/channel.h"

namespace cat {

// Builds the items from the selected items (once per phrase, after the
// selection). SNV_WARN_CAT_LIST_FULL when an item no longer fit; the items
// made so far stay.
SNVResult buildUnitItems(CatChannelType& ch, const FonSentenceType* phrase);
// Rescales the items between a "dur=" and a "durEnd" tag to the duration asked.
void applyExplicitDurations(CatChannelType& ch, const FonSentenceType* phrase);
// Writes what each phoneme will last, at the prosody its tags ask for, as
// the phoneme's duration. CAT's prosody is left as it was.
void writeRealisedDurations(CatChannelType& ch, FonSentenceType* phrase);

// Fills the channel's unit record with the next unit: an inserted sound the
// phoneme's tags ask for, or the next item. False when every item was handed.
bool handOverUnit(CatChannelType& ch, const FonSentenceType* phrase);

// The recorded length of an item's demiphones, hundredths of a millisecond.
uint32_t recordedDuration(const CatChannelType& ch, const CatItemType& item);

}  // namespace cat
