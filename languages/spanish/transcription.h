// Word transcription: the phoneme codes of one written word, in the one
// numbering of every dialect's phoneme table, for the FON stage.
#pragma once

#include <cstdint>
#include "language_module.h"
#include "letter_rules.h"

// Procedure 18. Writes the codes of word, ended by 0, into codes
// (FON_WORD_CODES bytes; a word writes at most twice its length plus one).
// The dialect and idiolect come from the sentence's FonSpanishChannelType
// (castilian without idiolect when it has none); wordIndex counts from the
// current phrase's first word and finds the word's accent degree. unitCount
// is not used.
SNVResult TrasParola(FonSentenceType* sentence, uint8_t* codes, const char* word, uint32_t unitCount,
                     uint32_t wordIndex);

namespace spanish {

// The LES word at the current phrase's first word plus wordIndex; null when
// that lies beyond the sentence's words (its end record included) or there
// is no current phrase.
const LesWordType* phraseLesWord(const FonSentenceType* sentence, uint32_t wordIndex);

struct WordSettings {
    int32_t dialect = SPANISH_CASTILIAN;  // a SpanishDialect
    int32_t idiolect = 0;
    bool functionWord = false;  // accent degree DEA: unstressed, its written accent dropped
};

// What the sentence record says about the word at wordIndex of the current
// phrase; a word outside the sentence's words is no function word.
WordSettings wordSettings(const FonSentenceType* sentence, uint32_t wordIndex);

// The spelling that the letter pass reads: word cut to kWordLetters, the
// silent 'h' between vowels dropped (but in Mexican), a function word's first
// written accent dropped, an 'e' put before an initial "s" or "x" and
// consonant. Returns its length.
int preprocessWord(const char* word, const WordSettings& settings, uint8_t working[kWorkingWordSize],
                   RuleTracer tracer = {});

// Writes the codes of word and a 0 into codes (room for kMaxWordCodes + 1);
// returns the number of codes before the 0. A dialect code outside the
// dialects reads as castilian.
int transcribeWord(const char* word, const WordSettings& settings, uint8_t* codes, RuleTracer tracer = {});

}  // namespace spanish
