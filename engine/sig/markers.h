// The marker table next to SIG's output: where each phoneme (or inserted
// audio unit) begins, with the control tags that arrived with it.
#pragma once

#include "sig/channel.h"

namespace sig {

// Adds a unit's control tags to those waiting for the next marker.
SNVResult addPendingTags(SigChannelType& channel, const char* tags);
// A unit begins: a phoneme starts with its first half (demiphone) and an
// inserted audio unit with itself; the marker takes the tags pending so far.
void unitBegins(SigChannelType& channel, const CatUnitType& unit);
// A unit is done: counts the halves of the phoneme.
void unitEnds(SigChannelType& channel, const CatUnitType& unit);
// A marker of the pending tags alone, at the end of the output.
void markPendingTags(SigChannelType& channel, IpaCode ipa);
// Markers at or after handed belong to the next block: set aside.
void setAsideStraddling(SigChannelType& channel, uint32_t handed);
// The markers set aside become the first of the new block, moved by handed.
void restoreStraddling(SigChannelType& channel, uint32_t handed);
void clearMarkers(SigChannelType& channel);

}  // namespace sig
