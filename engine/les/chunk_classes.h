// Turning one chunk of the window into words of the sentence.
#pragma once

#include "core/stage/channel_records.h"
#include "les/channel.h"

// Classifies the chunk at the window position: 0, or a warning when the
// sentence reached a limit (it then ends after this chunk).
SNVResult LesClassifyChunk(LesChannelType& channel, const TopCommonInstanceType* paragraph, LesChunkType* window,
                           int32_t position);

// Reads the waiting tags for the chunk about to be classified: spelling,
// grammatical analysis, the number kind and date order. Sets *spellChunk
// when an "s" tag asks this chunk to be spelled.
void LesParseSentenceTags(LesChannelType& channel, bool* spellChunk);

// The chunk read as pauses (at least 2 * kMaxPunctuationChars + 1 bytes).
void LesPunctuationReading(const char* chunk, char* output);
// Whether the chunk read as pauses holds a mark that ends a sentence.
bool LesHasSentenceEnd(const char* chunk);

namespace les {
inline constexpr int32_t kMaxPunctuationChars = 6;
// SpellingLevel's letter as LES counts it, and back.
SpellingLevel spellingLevelOf(char letter);
char spellingLetterOf(SpellingLevel level);
}  // namespace les
