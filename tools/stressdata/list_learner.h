// Chooses the items of one node's continuation list. The words that reach a
// node are known by what follows its key in the word written backwards (the
// rest) and by the stress positions that would mark their stressed vowel;
// the list is the cheapest one, by a fixed price per item and per character,
// whose first matching item gives each word an accepted position, wrong
// positions costing the words' weights. A word's prior stands for the words
// never seen that end like it: wherever a position is in force, the priors of
// the words below that it does not suit are paid too, even when a deeper
// item mends those words, so that a group's item does not cover words of
// another kind that only deeper items keep right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stressdata {

// Positions 1 to kMaxPosition, one digit each.
constexpr int kMaxPosition = 9;

struct NodeWord {
    std::string rest;   // what follows the key in the reversed word
    uint16_t accepted;  // bit p set: position p marks the stressed vowel
    double weight;
    double prior = 0;
};

struct ItemPrice {
    double item;       // for each item
    double character;  // for each character of an item, its blank included
};

// The list text ("" when no item is needed): items ended by a blank, the
// more particular before the more general. defaultPosition holds when no item
// matches; itemPosition is what an item without digits gives. Items that pay
// for themselves reach words never seen; each word they still stress wrongly
// then gets an item with '$' of its own, which no other word matches.
std::string learnList(const std::vector<NodeWord>& words, int defaultPosition, int itemPosition, ItemPrice price);

}  // namespace stressdata
