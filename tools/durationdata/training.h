// The duration tree grown on measured phonemes, and how well a tree
// predicts them.
#pragma once

#include <array>
#include <string>
#include <vector>
#include "measurements.h"
#include "tree_file.h"
#include "tree_grower.h"

namespace durationdata {

// The number of nodes of each subtree, in storage order.
inline constexpr std::array<uint16_t, FON_DURATION_SUBTREES> kSubtreeSizes = {57, 359, 55, 471, 141, 245, 377, 99, 527};

// A tree of nine grown subtrees, in the form the engine walks.
class GrownTree {
public:
    explicit GrownTree(const Subtrees& subtrees);
    FonDurationTreeType tree() const { return {nodes_, sizes_}; }

private:
    std::vector<FonDurationNode> nodes_;
    std::array<uint16_t, FON_DURATION_SUBTREES> sizes_{};
};

// Predicted against measured durations of the phonemes, in ms.
struct Figures {
    size_t phonemes = 0;
    double rmse = 0;
    double correlation = 0;
    double meanPredicted = 0;
    double meanMeasured = 0;
};

// The durations FON would give the phonemes with the tree, against the
// measured ones divided by rateFactor (at the rate the tree is read for).
Figures evaluate(const FonDurationTreeType& tree, const std::vector<MeasuredPhone>& phones, double rateFactor);

struct TreeGrowth {
    Subtrees subtrees;
    // Per subtree: the phonemes it was grown on, and its nodes that change
    // no duration (for want of phonemes to tell them apart).
    std::array<size_t, FON_DURATION_SUBTREES> phonemes{};
    std::array<size_t, FON_DURATION_SUBTREES> filled{};
};

// Each subtree grown on the phonemes the subtree choice sends to it, their
// measured durations divided by rateFactor and by what the lengthening
// rules will add. False with the cause in *error.
bool growTree(const std::vector<MeasuredPhone>& phones, double rateFactor, const GrowthSettings& settings,
              TreeGrowth* growth, std::string* error);

}  // namespace durationdata
