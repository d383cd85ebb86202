// Adding words to the sentence in the making: their texts and the tags that
// wait for them go into the channel's string space.
#pragma once

#include "core/stage/channel_records.h"
#include "les/channel.h"

// A word's position in the input text: the chunk's paragraph position mapped
// back through TOP's replacements, plus the paragraph's offset, never before
// the previous word's.
int32_t LesWordOffset(const LesChannelType& channel, const TopCommonInstanceType* paragraph, uint32_t chunkOffset);

namespace les {

struct WordClasses {
    uint8_t class1;
    uint8_t class2;
    uint8_t class3;
    int16_t stress;
};

// Adds a word that takes the waiting tags (which are then cleared). A text
// over kMaxWordChars characters is cut. False, with nothing added and the
// channel's spaceFull set, when the string space cannot hold it, and when
// the sentence has its most words.
bool addWord(LesChannelType& channel, const TopCommonInstanceType* paragraph, uint32_t chunkOffset, const char* text,
             WordClasses classes);

// Appends a tag to the waiting tags; false (reported) when they would grow
// past kMaxTagChars.
bool addWaitingTag(LesChannelType& channel, const char* tag);

// The last word added, or null.
LesWordType* lastWord(LesChannelType& channel);

// Writes the end record at the word count.
void endSentence(LesSentenceType& sentence);

}  // namespace les
