// FON's input read from a file of LES words: one word a line, with its
// accent class, boundary class and control tags.
#pragma once

#include <cstdio>
#include "core/stage/stage_records.h"
#include "snv/containers.h"

// Reads one sentence into the word block (LES_SENTENCE_WORDS records), the
// texts and tags into space. A sentence ends at a word whose boundary class
// closes one (DIC to ABO), at the end of the file or at the most words, and
// is followed by the end record. Sets *end when no word was read, or when
// space ran out. Stress is not placed and the classes are NONTRO, X, NONTRO:
// the form carries neither. A line is read up to 511 characters and the rest
// of a longer one passed over; words from standard input come in the
// console's OEM code page. Always 0.
SNVResult SNVReadLesWords(FILE* file, LesWordType* words, SNVSpace* space, uint8_t* end);
