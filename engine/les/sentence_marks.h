// What LES adds to a built sentence before handing it on: parts of speech
// from tags, names, the sentence kind, and the pause handling that tags ask.
#pragma once

#include "les/channel.h"

// Every POS tag of a word whose value names a part of speech sets class 1.
void LesApplyPosTags(LesSentenceType& sentence);
// Lower-cases the words through the grapheme table; a capital after a
// word's first character, or at the first of a word that does not start the
// sentence and does not follow an opening double quote, marks it SOST.
void LesMarkNames(LesSentenceType& sentence, const SNVGraphemeRow* graphemes);
// The kind from the first word of class FORTE (0 without one).
int32_t LesSentenceKind(const LesSentenceType& sentence);
// The accent class of an "a" tag, the boundary class of a "c" tag, the
// Pauses letter of "Pp", "Pw", "Pm"; 0 for any other tag.
int32_t LesTagClass(uint32_t code, const char* value);
// Pauses tags and the "a" and "c" tags of each word, with the Pauses mode
// of the channel carried from word to word and from sentence to sentence.
SNVResult LesApplyPauseTags(LesChannelType& channel);
