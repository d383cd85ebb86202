// The module's FON language channel: one record per FON channel of the
// engine, made when the engine opens the language there and handed back to
// the transcription procedures through the FON sentence record.
#pragma once

#include <cstdint>
#include "language_module.h"

struct FonSpanishChannelType {
    int32_t idiolect;  // 0 none, 1 to 3 from "Idiolect"
    int32_t dialect;   // SpanishDialect, castilian by default
};

// What the sentence record's channel says: castilian without idiolect when
// it has no channel, castilian for a dialect code outside the dialects.
FonSpanishChannelType SpanishSentenceChannel(const FonSentenceType* sentence);

// record: the instance's FonSentenceType, carrying the language's descriptor
// and the instance's log context; *channel receives the new
// FonSpanishChannelType (null when it cannot be made).
SNVResult FonSpanishIniChan(void* record, void** channel);
// Frees what FonSpanishIniChan made; a null channel is nothing to free.
SNVResult FonSpanishCloseChan(void* record, void* channel);

// The initialisation table: only FON has a channel to open.
const SNVLanguageChannelTable* SpanishChannelTable();
