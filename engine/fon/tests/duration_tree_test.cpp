/*
 * Checks how a phoneme's duration is found by walking a decision tree, first on small hand-made
 * trees and then on the built-in one, and ends with the rate table that gives the pauses. The walk
 * picks a subtree from the feature vector, starts at that subtree's node 0 and follows child
 * indexes until a leaf or a broken link stops it. The hand-made trees isolate one rule of the walk
 * at a time, since their values name the node that was reached. The tests of the built-in data
 * check its shape and a few known entries, because a wrong index there would only show up as a
 * slightly wrong duration.
 */
#include "fon/duration_tree.h"
#include <array>
#include <gtest/gtest.h>
#include <span>
#include <vector>
#include "fon/rate_table.h"

namespace {

using fon::DurationVector;

// The children are -1 here but 0 in the built-in tree's leaves, so the walk has to stop on the
// test kind and not on the child indexes.
constexpr FonDurationNode leaf(uint16_t ms) { return {ms, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF}; }
constexpr FonDurationNode below(uint16_t ms, uint8_t feature, uint16_t threshold, int16_t yes, int16_t no) {
    return {ms, yes, no, threshold, FON_TREE_THRESHOLD, feature};
}
// The threshold field carries the mask. The first child is taken when the value is not in the
// mask, the reverse of what a membership test suggests.
constexpr FonDurationNode outside(uint16_t ms, uint8_t feature, uint16_t mask, int16_t yes, int16_t no) {
    return {ms, yes, no, mask, FON_TREE_MASK, feature};
}

// A vector that the subtree choice sends to subtree 4: an unstressed vowel
// with neighbours on both sides in a word of two stresses.
DurationVector plainVector() {
    DurationVector v{};
    v[fon::kPrevious + fon::kClass] = fon::kClassPlosive;
    v[fon::kCurrent + fon::kClass] = fon::kClassOther;
    v[fon::kCurrent + fon::kPlace] = 6;
    v[fon::kCurrent + fon::kStressKind] = fon::kStressUnstressed;
    v[fon::kCurrent + fon::kVoicing] = fon::kVoiced;
    v[fon::kNext + fon::kClass] = fon::kClassPlosive;
    v[fon::kNext + fon::kStressKind] = 1;
    v[fon::kWordStresses] = 2;
    return v;
}

// One tree whose every subtree is the given nodes.
struct HandTree {
    // Child indexes count from the subtree's own first node, so the same list can be repeated for
    // each subtree without adjusting them.
    explicit HandTree(std::vector<FonDurationNode> subtree) {
        for (int k = 0; k < FON_DURATION_SUBTREES; ++k) {
            nodes.insert(nodes.end(), subtree.begin(), subtree.end());
            sizes[k] = static_cast<uint16_t>(subtree.size());
        }
    }
    uint16_t walk(const DurationVector& v) const { return fon::lookupDuration({nodes, sizes}, v); }
    std::vector<FonDurationNode> nodes;
    std::array<uint16_t, FON_DURATION_SUBTREES> sizes{};
};

TEST(DurationTreeWalk, ThresholdComparesTheSignExtendedByteUnsigned) {
    // Byte 30 is compared with 5: 4 goes to node 1 (111), while 5 itself is not below 5 and goes
    // to node 2 (222).
    HandTree tree({below(0, 30, 5, 1, 2), leaf(111), leaf(222)});
    DurationVector v = plainVector();
    v[30] = 4;
    EXPECT_EQ(tree.walk(v), 111);
    v[30] = 5;
    EXPECT_EQ(tree.walk(v), 222);
    // Compared as a signed number this would be -128, below 5, and would wrongly give 111.
    v[30] = 0x80;  // 0xFF80 is not below 5
    EXPECT_EQ(tree.walk(v), 222);
}

TEST(DurationTreeWalk, MaskHoldsWhenTheValuesBitIsMissing) {
    // Value n stands for bit 15 - n, so 0x7FC0 (bits 14 down to 6) holds the values 1 to 9. Values
    // above 15 have no bit at all; 200 is in the list because a shift count that wrapped to 8
    // would find bit 7 set.
    HandTree tree({outside(0, 30, 0x7FC0, 1, 2), leaf(111), leaf(222)});  // values 1 to 9
    DurationVector v = plainVector();
    for (uint8_t value : {0, 10, 15, 16, 32, 200}) {
        v[30] = value;
        EXPECT_EQ(tree.walk(v), 111) << int(value);
    }
    for (uint8_t value : {1, 5, 9}) {
        v[30] = value;
        EXPECT_EQ(tree.walk(v), 222) << int(value);
    }
}

// In each broken tree both children are equally bad, so the result doesn't depend on how the
// node's test turns out. The walk answers with the value of the node where it stopped: 77 and not
// 88 for the loop, 66 and not the leaf's 1 for the feature past the last one, 32.
TEST(DurationTreeWalk, BrokenTreesEndWithTheNodeReached) {
    DurationVector v = plainVector();
    EXPECT_EQ(HandTree({below(77, 30, 5, 9, -3)}).walk(v), 77);                         // children outside
    EXPECT_EQ(HandTree({below(77, 30, 5, 1, 1), below(88, 30, 5, 0, 0)}).walk(v), 77);  // a loop
    EXPECT_EQ(HandTree({below(66, 33, 5, 1, 1), leaf(1)}).walk(v), 66);                 // no such feature
    EXPECT_EQ(HandTree({leaf(55)}).walk(v), 55);
}

TEST(DurationTreeWalk, EachSubtreeIsChosenByItsTest) {
    using namespace fon;
    struct Case {
        // Counted from 1, while the sizes array is indexed from 0.
        int subtree;
        int byte;
        uint8_t value;
    };
    // Each change of the plain vector (subtree 4) makes the first test that
    // holds another one.
    const Case cases[] = {
        {9, kCurrent + kStressKind, kStressStressed},
        {9, kCurrent + kStressKind, kStressGeminate},
        {9, kCurrent + kStressKind, 0},
        {1, kNext + kClass, kClassNone},
        {2, kCurrent + kVoicing, kVoiceless},
        {8, kPrevious + kClass, kClassNone},
        {3, kWordStresses, 1},
        {7, kCurrent + kClass, kClassLateral},
        {7, kCurrent + kClass, kClassSemi},
        {6, kNext + kStressKind, kStressUnstressed},
        {5, kCurrent + kPlace, kPlaceVelar},
        {4, kCurrent + kPlace, kPlaceLabiodental},
    };
    // Nine kinds of result from one-node subtrees: the leaf of subtree k + 1 has the value k + 1,
    // so the duration looked up names the subtree that was walked. This also checks that the sizes
    // before it are added up correctly to find its first node.
    std::vector<FonDurationNode> nodes;
    std::array<uint16_t, FON_DURATION_SUBTREES> sizes{};
    for (int k = 0; k < FON_DURATION_SUBTREES; ++k) {
        nodes.push_back(leaf(static_cast<uint16_t>(k + 1)));
        sizes[k] = 1;
    }
    for (const Case& c : cases) {
        // A fresh vector for each case, so that one change can't hide the next.
        DurationVector v = plainVector();
        v[c.byte] = c.value;
        EXPECT_EQ(durationSubtree(v), c.subtree) << c.byte;
        EXPECT_EQ(lookupDuration({nodes, sizes}, v), c.subtree) << c.byte;
    }
}

// ---- the built-in tree ------------------------------------------------------

// How often each node of a subtree is reached from its node 0.
std::vector<int> timesReached(std::span<const FonDurationNode> subtree) {
    std::vector<int> reached(subtree.size(), 0);
    std::vector<size_t> open = {0};
    while (!open.empty()) {
        const size_t at = open.back();
        open.pop_back();
        // The range check has to come before the count, which would otherwise write outside the
        // vector. A node met again is counted but its children are not opened a second time, so
        // the search ends even on a loop.
        if (at >= subtree.size() || ++reached[at] > 1) continue;  // a loop or a shared node stops here
        const FonDurationNode& n = subtree[at];
        if (n.test == FON_TREE_LEAF) continue;
        // A negative index becomes a huge size_t here and is dropped by the range check above.
        open.push_back(static_cast<size_t>(n.whenHolds));
        open.push_back(static_cast<size_t>(n.otherwise));
    }
    return reached;
}

TEST(DurationTreeData, SizesIndexesAndGivenNodes) {
    const uint16_t sizes[FON_DURATION_SUBTREES] = {57, 359, 55, 471, 141, 245, 377, 99, 527};
    size_t total = 0;
    for (int k = 0; k < FON_DURATION_SUBTREES; ++k) {
        EXPECT_EQ(FonDurationTree.sizes[k], sizes[k]) << "subtree " << k + 1;
        total += FonDurationTree.sizes[k];
    }
    // Fatal, because the subspans below are cut by these sizes and would run past the nodes if the
    // sum were too large.
    ASSERT_EQ(total, 2331u);
    ASSERT_EQ(total, FonDurationTree.nodes.size());
    size_t first = 0;
    for (uint16_t size : FonDurationTree.sizes) {
        // A tree: every node is reached from node 0 once, by one path.
        const std::vector<int> reached = timesReached(FonDurationTree.nodes.subspan(first, size));
        for (size_t k = 0; k < size; ++k) EXPECT_EQ(reached[k], 1) << "node " << first + k;
        for (size_t k = first; k < first + size; ++k) {
            const FonDurationNode& n = FonDurationTree.nodes[k];
            if (n.test == FON_TREE_LEAF) {
                EXPECT_EQ(n.feature, FON_TREE_LEAF);
                EXPECT_GE(n.value, 29) << k;
                EXPECT_LE(n.value, 236) << k;
                continue;
            }
            EXPECT_TRUE(n.test == FON_TREE_THRESHOLD || n.test == FON_TREE_MASK) << k;
            EXPECT_LE(n.feature, 32) << k;
            // Indexes are relative to the subtree. 0 is excluded since a link back to the root
            // would be a loop.
            EXPECT_TRUE(n.whenHolds > 0 && n.whenHolds < size) << k;
            EXPECT_TRUE(n.otherwise > 0 && n.otherwise < size) << k;
            // No unsigned value is below 0, so such a threshold never holds; an empty mask
            // contains no value, so its test always holds.
            EXPECT_NE(n.threshold, 0) << k;  // a test that always holds, or never
        }
        first += size;
    }
    // The first six nodes of subtree 1, field by field. As an example of the masks, 0xB0C0 has
    // bits 15, 13, 12, 7 and 6 set and so contains the values 0, 2, 3, 8 and 9.
    const FonDurationNode given[] = {
        {128, 1, 26, 0x7FC0, FON_TREE_MASK, 16}, {159, 2, 13, 0xB0C0, FON_TREE_MASK, 8},
        {170, 3, 4, 3, FON_TREE_THRESHOLD, 29},  {183, 0, 0, 0, FON_TREE_LEAF, FON_TREE_LEAF},
        {167, 5, 6, 0xFD00, FON_TREE_MASK, 5},   {144, 0, 0, 0, FON_TREE_LEAF, FON_TREE_LEAF},
    };
    for (size_t k = 0; k < std::size(given); ++k) {
        const FonDurationNode& n = FonDurationTree.nodes[k];
        EXPECT_EQ(n.value, given[k].value) << k;
        EXPECT_EQ(n.test, given[k].test) << k;
        EXPECT_EQ(n.feature, given[k].feature) << k;
        if (n.test == FON_TREE_LEAF) continue;
        EXPECT_EQ(n.whenHolds, given[k].whenHolds) << k;
        EXPECT_EQ(n.otherwise, given[k].otherwise) << k;
        EXPECT_EQ(n.threshold, given[k].threshold) << k;
    }
}

TEST(RateTableData, GivenRowsAndLeastValue) {
    struct Row {
        int row;
        uint16_t normal, shortPhrase;
    };
    const SNVProsodyRange speed = {50, 500, 128};
    for (Row r : {Row{9, 52, 56}, Row{15, 300, 336}, Row{16, 500, 589}, Row{17, 120, 125}}) {
        // Column 10 holds the value for normal phrases and column 11 the one for short phrases;
        // the flag passed to FonRateScale chooses between them.
        EXPECT_EQ(FonRateTable[r.row][10], r.normal);
        EXPECT_EQ(FonRateTable[r.row][11], r.shortPhrase);
        EXPECT_EQ(FonRateScale(r.row, 128, false, speed), r.normal);
        EXPECT_EQ(FonRateScale(r.row, 300, true, speed), r.shortPhrase);  // the speed chooses no level yet
    }
    // 5 is also what FonRateScale returns for a row outside the table, as checked below for the
    // rows on either side of it.
    for (const auto& row : FonRateTable)
        for (uint16_t value : row) EXPECT_GE(value, 5);
    EXPECT_EQ(FonRateScale(18, 128, false, speed), 5);  // no such row
    EXPECT_EQ(FonRateScale(-1, 128, false, speed), 5);
}

}  // namespace
