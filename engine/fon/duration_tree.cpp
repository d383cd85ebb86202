/*
 * Finds a duration value by choosing one of nine subtrees with fixed rules, then following
 * threshold and mask tests through it. The subtrees lie back to back in one node array, so the
 * sizes table must match their order. Damaged or missing data ends the search with 0 or the value
 * of the node reached.
 */
#include "fon/duration_tree.h"
#include <initializer_list>

namespace fon {

namespace {

uint16_t walk(std::span<const FonDurationNode> subtree, const DurationVector& vector) {
    if (subtree.empty()) return 0;
    size_t index = 0;
    // Child indexes count from the subtree's start. The step limit ends the walk even if the nodes
    // form a loop.
    for (size_t steps = 0; steps < subtree.size(); ++steps) {
        const FonDurationNode& node = subtree[index];
        bool test = node.test == FON_TREE_THRESHOLD || node.test == FON_TREE_MASK;
        // A node with neither test is a leaf; one naming a feature outside the vector is treated
        // the same way.
        if (!test || node.feature >= vector.size()) return node.value;
        int next = testHolds(node, vector[node.feature]) ? node.whenHolds : node.otherwise;
        if (next < 0 || static_cast<size_t>(next) >= subtree.size()) return node.value;
        index = static_cast<size_t>(next);
    }
    return subtree[index].value;
}

bool among(uint8_t value, std::initializer_list<uint8_t> set) {
    for (uint8_t v : set)
        if (v == value) return true;
    return false;
}

}  // namespace

bool testHolds(const FonDurationNode& node, uint8_t feature) {
    if (node.test == FON_TREE_THRESHOLD) {
        // The byte is sign-extended before an unsigned comparison: 100 stays 100, but 200 becomes
        // 65480 and fails ordinary thresholds.
        auto extended = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(feature)));
        return extended < node.threshold;
    }
    // The bit of a value of 16 or more lies outside the mask: the test holds.
    uint16_t bit = feature < 16 ? static_cast<uint16_t>(0x8000u >> feature) : 0;
    // A set bit sends its value to the otherwise branch: feature 3 tests 0x1000.
    return (node.threshold & bit) == 0;
}

// Returns 1 to 9, and the order of the rules decides. A word's last phoneme has no next class, so
// it takes 1 before voicing is looked at, unless its stress kind already gave 9.
int durationSubtree(const DurationVector& v) {
    if (among(v[kCurrent + kStressKind], {0, kStressGeminate, kStressStressed})) return 9;
    if (v[kNext + kClass] < kClassLateral || v[kNext + kClass] > kClassSemi) return 1;
    if (v[kCurrent + kVoicing] == kVoiceless) return 2;
    if (v[kPrevious + kClass] == kClassNone) return 8;
    if (v[kWordStresses] <= 1) return 3;
    if (among(v[kCurrent + kClass], {kClassLateral, kClassTrill, kClassHighVowel, kClassSemi})) return 7;
    if (among(v[kNext + kStressKind], {kStressGeminate, kStressUnstressed})) return 6;
    if (among(v[kCurrent + kPlace], {kPlaceBilabial, kPlaceAlveolar, kPlacePalatal, kPlaceVelar})) return 5;
    return 4;
}

uint16_t lookupDuration(const FonDurationTreeType& tree, const DurationVector& vector) {
    int chosen = durationSubtree(vector);
    size_t first = 0;
    // Subtree 3 starts at sizes[0] + sizes[1].
    for (int k = 1; k < chosen; ++k) first += tree.sizes[k - 1];
    size_t size = tree.sizes[chosen - 1];
    // Checked first because subspan requires a range inside the array.
    if (first + size > tree.nodes.size()) return 0;
    return walk(tree.nodes.subspan(first, size), vector);
}

}  // namespace fon

// Binds the lookup to the engine's own tree; lookupDuration itself accepts another one.
uint16_t FonDurationTreeLookup(const fon::DurationVector& vector) {
    return fon::lookupDuration(FonDurationTree, vector);
}
