// Building one sentence of words from the paragraph: the chunk window that
// slides over it, the lexicons applied to the window, and where the next
// sentence starts.
#pragma once

#include "core/stage/channel_records.h"
#include "les/channel.h"

// (Re)allocates the window with windowMax records: 0, or SNV_ERR_NO_MEMORY
// (reported).
SNVResult LesAllocChunks(LesChannelType& channel);

// Builds one sentence of the paragraph from the channel's paragraph
// position: 0, or the warning of the limit that ended it early. In a
// partial paragraph it stops, setting starved, where the chunks run out
// before what the sentence needs of them: the caller takes the step back.
SNVResult LesBuildSentence(LesChannelType& channel, const TopCommonInstanceType* paragraph);

// Writes the chunks of text over the n window chunks from position (control
// tags among them stay); an extra chunk pushes the window's last record out,
// and a paragraph chunk pushed out is read again: the answer is the
// paragraph position to read on from.
int32_t LesReplaceChunks(LesChannelType& channel, const char* text, int32_t n, int32_t paragraphPosition,
                         int32_t position);

// The closing record of a paragraph that ends without a sentence end.
SNVResult LesCloseSentence(const TopCommonInstanceType* paragraph, LesChannelType& channel, int32_t position);

// Cuts text into at most capacity - 1 (and windowRecords - 1) chunks, ended
// by a FINE record; answers the number of chunks.
int32_t LesSplitChunks(const LesChannelType& channel, LesChunkType* chunks, int32_t capacity, const char* text,
                       bool subToken);
