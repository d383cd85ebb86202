// The sentence procedures of the LES stage that prepare its prosody: the
// classes of the Spanish function words and the accent degree of every word.
#pragma once

#include <cstdint>
#include "language_module.h"

// Gives the function words of the sentence's first count words their
// classes. Returns 0.
SNVResult Analizza(LesSentenceType* sentence);
// Gives every word its accent class and marks the record after the last
// word handled as the end of the sentence. Returns 0.
SNVResult GradiAccentuali(LesSentenceType* sentence);

namespace spanish {

struct FunctionWordRow {
    const char* word;
    uint8_t class1;
    uint8_t class2;
    uint8_t class3;
    uint8_t zero;
};

constexpr int kFunctionWords = 70;
// Sorted by word in byte order, for a binary search.
extern const FunctionWordRow FunctionWordTable[kFunctionWords];

// The row whose word is exactly text, or null.
const FunctionWordRow* findFunctionWord(const char* text);

// The accent class that GradiAccentuali gives a word not yet graded.
uint8_t accentDegree(const LesWordType& word);

}  // namespace spanish
