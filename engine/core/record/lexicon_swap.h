// Loading and releasing the lexicon of one slot in TOP and LES: what a
// lexicon message does, and what a voice switch does for the voice's own
// lexicons without passing through the message queue.
#pragma once
#include <cstdint>
#include "core/record/instance.h"

// Tells LES, then TOP, to load or release (SNV_LEXICON_LOAD or
// SNV_LEXICON_RELEASE in flags) the lexicon file of the slot (0 or 1), found
// in the record's DataPath. The slot's name is kept on success, cleared on
// release. The first stage failure is returned (reported when the stage left
// no message).
SNVResult SNVSwapLexicon(SNVInstanceRecord* record, uint32_t slot, const char* name, uint32_t flags);
