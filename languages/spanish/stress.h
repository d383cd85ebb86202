// Written stress: the stress suffix tree that predicts a word's stressed
// vowel from its ending, and the two procedures that write stress and
// accents into word texts. Later steps find the stress in the spelling.
#pragma once

#include <cstdint>
#include "language_module.h"
#include "snv/lexical.h"

// A node of the tree: a Spanish word ending written backwards (1 to 6
// lower-case letters), its continuation list, and a code packing the default
// stress position, the position of a matching list item without digits and
// the key length. Positions count vowels from the end of the word, 1 the last.
using StressSuffixNode = SNVLexEntry;
constexpr uint16_t SPANISH_STRESS_NODES = 652;

// The tree: SPANISH_STRESS_NODES nodes sorted by key in byte order.
const StressSuffixNode* SpanishStressTree();

// The continuation list of every node, in node order, with the node's key.
struct SpanishStressList {
    const char* key;
    const char* list;  // null: the node has no list
};
const SpanishStressList* SpanishStressLists();

// The stress position a tree gives a word written backwards: the module's
// own tree, or one with other lists over the same nodes.
int32_t SpanishStressPosition(const char* reversed, const StressSuffixNode* tree = SpanishStressTree());
// Puts an acute accent on the position-th vowel from the end of word (on its
// first vowel when it has fewer); position 0 marks nothing.
void SpanishPlaceAccent(char* word, int32_t position);

// Procedure 6: marks the stressed vowel of every word of the sentence with an
// acute accent (adverbs in "-mente" get two). Returns 0.
SNVResult Accenta(LesSentenceType* sentence);
// Procedure 7: turns accent marks typed after a vowel and grave accents into
// acute accents, in place; the text never grows. Returns 0.
SNVResult NormalizzaAccento(char* word);
