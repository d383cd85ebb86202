// Grows one subtree of the duration tree on measured phoneme durations: a
// regression tree whose node tests are the tree's own (a threshold, or a bit
// mask of values, on one byte of the feature vector), grown best first (the
// split that lowers the squared error most, wherever it is) until the
// subtree has the number of nodes it must have, its nodes laid out in the
// tree's node format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "fon/duration_tree.h"

namespace durationdata {

using fon::DurationVector;

// A phoneme as the tree sees it and the duration it should get, in ms.
struct Sample {
    DurationVector vector;
    double ms;
};

struct GrowthSettings {
    // Fewest samples a leaf may hold.
    size_t leastLeaf = 5;
    // Each node's value is its samples' mean drawn towards its parent's
    // value as if the parent added this many samples of its own value: a
    // node that holds few samples keeps near its parent.
    double shrink = 10;
};

// The lowest and highest value of a node, in ms.
inline constexpr uint16_t kLeastValue = 29;
inline constexpr uint16_t kMostValue = 236;

struct GrownSubtree {
    std::vector<FonDurationNode> nodes;  // empty when it could not be grown
    // Nodes of tests that no sample answers both ways (see growSubtree).
    size_t filled = 0;
};

// A subtree of `size` nodes grown on the samples. The given nodes stand at
// the indexes 0, 1, ... as they are (test, children, value); a child index
// of a given node beyond them is where a node grown on the samples that
// reach it is stored. When the samples run out of splits before the
// subtree has its size, the rest are tests that send all of a leaf's
// samples one way and a value that other samples of the subtree have the
// other way, to a leaf that keeps its parent's value: they change no
// duration. Without such tests either, no nodes, with the cause in *error.
GrownSubtree growSubtree(std::span<const Sample> samples, size_t size, std::span<const FonDurationNode> given,
                         const GrowthSettings& settings, std::string* error);

}  // namespace durationdata
