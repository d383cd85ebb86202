// What happens to phoneme codes beyond one word: the rules that join a word
// to the end of the phrase written before it, and the folding of a finished
// phrase's narrow variants onto each dialect's broader phonemes.
#pragma once

#include <cstdint>
#include "language_module.h"

// Procedure 19, called for every word of a phrase (and for every pause unit
// after one) before its codes become units. codes: the word's codes, ended
// by 0, rewritten in place and never lengthened. The phrase's units up to
// *unitCount may be rewritten, and the count lowered by one when the last
// unit is dropped. wordIndex counts from the current phrase's first word.
SNVResult TrasConfini(FonSentenceType* sentence, uint8_t* codes, uint32_t* unitCount, uint32_t wordIndex);

// Procedure 17, called when a phrase is finished: the codes of the
// sentence's phoneme records, up to code 0 and never beyond the
// FON_SENTENCE_PHONEMES records, become the broad phonemes of the dialect.
// Castilian "Dz" becomes "dd" and "s", the list growing by one record when
// its end still fits.
SNVResult Stretta2Larga(FonSentenceType* sentence);
