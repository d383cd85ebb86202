// The regression tree that gives a phoneme its duration from its feature
// vector: nine subtrees of 10-byte nodes stored one after the other, the
// subtree chosen by a few bytes of the vector.
#pragma once

#include <cstdint>
#include <span>
#include "fon/duration_features.h"

constexpr int FON_DURATION_SUBTREES = 9;

// One node. A threshold test holds when the feature byte, sign-extended, is
// below the threshold (compared unsigned); a bit-mask test holds when the
// mask lacks the bit 0x8000 shifted right by the feature's value.
struct FonDurationNode {
    uint16_t value;     // ms; the duration when the node is a leaf
    int16_t whenHolds;  // index within the subtree
    int16_t otherwise;
    uint16_t threshold;  // or the bit mask
    uint8_t test;
    uint8_t feature;  // vector index; FON_TREE_LEAF for a leaf
};
static_assert(sizeof(FonDurationNode) == 10);

constexpr uint8_t FON_TREE_MASK = 0;
constexpr uint8_t FON_TREE_THRESHOLD = 1;
constexpr uint8_t FON_TREE_LEAF = 0xFF;

// The nodes, and the size of each subtree in storage order.
struct FonDurationTreeType {
    std::span<const FonDurationNode> nodes;
    std::span<const uint16_t, FON_DURATION_SUBTREES> sizes;
};

// The engine's built-in tree (duration_tree_data.cpp).
extern const FonDurationTreeType FonDurationTree;

// ms for the vector, from the built-in tree.
uint16_t FonDurationTreeLookup(const fon::DurationVector& vector);

namespace fon {

// Whether the test of a node that is no leaf holds for the feature byte.
bool testHolds(const FonDurationNode& node, uint8_t feature);

// Which subtree (1 to 9) the vector is walked in.
int durationSubtree(const DurationVector& vector);

// The walk in any tree. A child outside its subtree, a walk longer than the
// subtree or a feature index outside the vector ends the walk with that
// node's value; a subtree outside the table gives 0.
uint16_t lookupDuration(const FonDurationTreeType& tree, const DurationVector& vector);

}  // namespace fon
