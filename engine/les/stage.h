// The LES stage: its table of operations, and the steps it is made of, for
// those that drive it directly.
#pragma once

#include "core/stage/channel_records.h"
#include "core/stage/stage.h"
#include "les/channel.h"

namespace les {
extern const SNVStageOperations kOps;
}  // namespace les

// The session's lexicon caches: 0, or SNV_ERR_NO_MEMORY.
SNVResult LesIniGlob(void** session);
SNVResult LesCloseGlob(void** session);

// Sets a new channel up: 0, or SNV_ERR_NO_MEMORY (reported). The operations
// table's maker makes and frees the record around it and LesCloseChan.
SNVResult LesIniChan(LesChannelType& channel, const SNVChannelSetup& setup);
SNVResult LesCloseChan(LesChannelType& channel);
// Word count 0, no paragraph, no pending text; the string space emptied.
SNVResult LesResetChan(LesChannelType& channel);
// GrammaticalAnalysis yes, Pauses phrase.
SNVResult LesResetDefaults(LesChannelType& channel);

// Loads (SNV_LEXICON_LOAD in flags) or releases the lexicon of a slot.
SNVResult LesSetLexicon(LesChannelType& channel, uint32_t slot, const char* path, uint32_t flags);
// Loads (SNV_LEXICON_LOAD) or frees (SNV_LEXICON_RELEASE) the pronunciation
// part of a lexicon handle's file, outside the session's caches: a handle's
// lexicon is its voice's own, which its edits change.
SNVResult LesSetHandleLexicon(LesChannelType& channel, SNVLexiconEntryType& entry, uint32_t flags);

uint8_t LesNeedsInput(LesChannelType& channel);
uint8_t LesHasOutput(LesChannelType& channel);
// One sentence of the paragraph, with its kind, classes and pauses.
SNVResult LesProcess(LesChannelType& channel, TopCommonInstanceType* paragraph);
