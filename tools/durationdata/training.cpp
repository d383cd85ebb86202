/*
 * Grows the nine subtrees from measured phonemes and scores a tree against such measurements.
 * growTree groups the phonemes by subtree and has growSubtree turn each group into nodes;
 * GrownTree joins the results into one tree that evaluate can look durations up in. Growing takes
 * the lengthening out of the measured duration, while scoring applies it to the predicted one.
 */
#include "training.h"
#include <cmath>

namespace durationdata {

namespace {

// The first nodes of subtree 1, fixed as they stand.
constexpr FonDurationNode kGivenNodes[] = {
    {128, 1, 26, 0x7FC0, FON_TREE_MASK, 16}, {159, 2, 13, 0xB0C0, FON_TREE_MASK, 8},
    {170, 3, 4, 3, FON_TREE_THRESHOLD, 29},  {183, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF},
    {167, 5, 6, 0xFD00, FON_TREE_MASK, 5},   {144, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF},
};

// What the lengthening rules multiply the tree's value by.
double lengtheningFactor(Lengthening lengthening) { return lengthening == Lengthening::kByAThird ? 4.0 / 3 : 1; }

}  // namespace

GrownTree::GrownTree(const Subtrees& subtrees) {
    for (size_t k = 0; k < subtrees.size(); ++k) {
        // Child indices are copied unchanged, so they still count from the first node of their own
        // subtree; sizes_ tells where each subtree begins.
        nodes_.insert(nodes_.end(), subtrees[k].begin(), subtrees[k].end());
        sizes_[k] = static_cast<uint16_t>(subtrees[k].size());
    }
}

Figures evaluate(const FonDurationTreeType& tree, const std::vector<MeasuredPhone>& phones, double rateFactor) {
    Figures f;
    double sp = 0, sm = 0, spp = 0, smm = 0, spm = 0, squared = 0;
    for (const MeasuredPhone& p : phones) {
        const double predicted = afterLengthening(fon::lookupDuration(tree, p.vector), p.lengthening);
        const double measured = p.ms / rateFactor;
        sp += predicted, sm += measured, spp += predicted * predicted, smm += measured * measured;
        spm += predicted * measured;
        squared += (predicted - measured) * (predicted - measured);
    }
    f.phonemes = phones.size();
    // Without phonemes all figures stay 0, and the divisions by n are never reached.
    if (phones.empty()) return f;
    const double n = static_cast<double>(phones.size());
    f.rmse = std::sqrt(squared / n);
    f.meanPredicted = sp / n;
    f.meanMeasured = sm / n;
    // The product of both sums of squared deviations; it is 0 when either side is constant, and
    // the correlation is then reported as 0.
    const double spread = (spp - sp * sp / n) * (smm - sm * sm / n);
    f.correlation = spread > 0 ? (spm - sp * sm / n) / std::sqrt(spread) : 0;
    return f;
}

bool growTree(const std::vector<MeasuredPhone>& phones, double rateFactor, const GrowthSettings& settings,
              TreeGrowth* growth, std::string* error) {
    std::array<std::vector<Sample>, FON_DURATION_SUBTREES> bySubtree;
    for (const MeasuredPhone& p : phones) {
        // With a rateFactor of 1.25, 200 ms becomes 160, and 120 if lengthened by a third.
        const double ms = p.ms / rateFactor / lengtheningFactor(p.lengthening);
        // durationSubtree counts from 1, the array from 0.
        bySubtree[static_cast<size_t>(fon::durationSubtree(p.vector) - 1)].push_back({p.vector, ms});
    }
    for (size_t k = 0; k < bySubtree.size(); ++k) {
        const std::span<const FonDurationNode> given =
            k == 0 ? std::span<const FonDurationNode>(kGivenNodes) : std::span<const FonDurationNode>();
        std::string why;
        GrownSubtree grown = growSubtree(bySubtree[k], kSubtreeSizes[k], given, settings, &why);
        // A failure here leaves the subtrees before k already stored in *growth.
        if (grown.nodes.empty()) {
            *error = "subtree " + std::to_string(k + 1) + ": " + why;
            return false;
        }
        growth->subtrees[k] = std::move(grown.nodes);
        growth->phonemes[k] = bySubtree[k].size();
        growth->filled[k] = grown.filled;
    }
    return true;
}

}  // namespace durationdata
