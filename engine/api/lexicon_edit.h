// Editing the lexicon of a lexicon handle: its entries live in LES's part
// (pronunciations) and TOP's part (regular expressions) of the voice's
// lexicon entry. Every function holds the record's drive lock while it reads
// or changes the lexicon, so a reading on the synthesis thread never meets
// it half changed.
#pragma once
#include <cstddef>
#include "core/handle/handles.h"

// Writes both parts of the lexicon to the file in the lexicon file format:
// the multi-word entries, the single entries, then the regular expressions.
SNVResult SNVSaveLexicon(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* fileName);
// Adds or replaces the entry of a word. The lexicon is written with the
// change into a temporary file and loaded again from it; it is replaced only
// once that load has succeeded, so a failure leaves it as it was.
SNVResult SNVAddLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word,
                             const char* transcription);
// Removes the entry of a word; reported when there is none.
SNVResult SNVRemoveLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word);
// The right side of the word's entry into out (size bytes, cut to fit), or
// the empty text.
void SNVGetLexiconEntry(SNVInstanceRecord* engine, SNVLexiconHandle* lexicon, const char* word, char* out, size_t size);
