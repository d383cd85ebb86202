// The grower on phonemes made up here, whose durations follow known rules.
#include "tree_grower.h"
#include <gtest/gtest.h>
#include <set>

namespace {

using durationdata::GrowthSettings;
using durationdata::Sample;
using fon::DurationVector;

constexpr int kSyllableLength = 22;
constexpr int kClass = 8;
constexpr int kWordStresses = 29;

DurationVector vectorWith(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    DurationVector v{};
    for (auto [feature, value] : bytes) v[feature] = value;
    return v;
}

// The value of the leaf the vector reaches, walking as the engine does.
uint16_t walk(const std::vector<FonDurationNode>& nodes, const DurationVector& v) {
    size_t at = 0;
    for (size_t steps = 0; steps <= nodes.size() && nodes[at].test != FON_TREE_LEAF; ++steps) {
        const FonDurationNode& n = nodes[at];
        at = static_cast<size_t>(fon::testHolds(n, v[n.feature]) ? n.whenHolds : n.otherwise);
    }
    return nodes[at].value;
}

// Every node is reached once from node 0 and every test's children lie in
// the subtree.
void expectOneTree(const std::vector<FonDurationNode>& nodes) {
    std::vector<int> reached(nodes.size(), 0);
    std::vector<size_t> open = {0};
    while (!open.empty()) {
        const size_t at = open.back();
        open.pop_back();
        ASSERT_LT(at, nodes.size());
        ++reached[at];
        const FonDurationNode& n = nodes[at];
        if (n.test == FON_TREE_LEAF) continue;
        open.push_back(static_cast<size_t>(n.whenHolds));
        open.push_back(static_cast<size_t>(n.otherwise));
    }
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(reached[i], 1) << "node " << i;
}

std::vector<FonDurationNode> grow(const std::vector<Sample>& samples, size_t size, GrowthSettings settings = {1, 0},
                                  std::span<const FonDurationNode> given = {}) {
    std::string error;
    std::vector<FonDurationNode> nodes = durationdata::growSubtree(samples, size, given, settings, &error).nodes;
    EXPECT_EQ(nodes.size(), size) << error;
    return nodes;
}

TEST(TreeGrower, AThresholdSplitsAnOrderedFeature) {
    std::vector<Sample> samples;
    for (uint8_t length = 1; length <= 6; ++length)
        for (int k = 0; k < 4; ++k)
            samples.push_back({vectorWith({{kSyllableLength, length}}), length < 3 ? 60.0 : 120});
    const auto nodes = grow(samples, 3);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].test, FON_TREE_THRESHOLD);
    EXPECT_EQ(nodes[0].feature, kSyllableLength);
    EXPECT_EQ(nodes[0].threshold, 3);
    EXPECT_EQ(walk(nodes, vectorWith({{kSyllableLength, 2}})), 60);
    EXPECT_EQ(walk(nodes, vectorWith({{kSyllableLength, 5}})), 120);
    EXPECT_EQ(nodes[0].value, 100);  // the mean of all
    expectOneTree(nodes);
}

TEST(TreeGrower, AMaskGroupsValuesThatAreNotNeighbours) {
    // Classes 2 and 8 are long, 1, 3 to 7 and 9 short: no threshold parts them.
    std::vector<Sample> samples;
    for (uint8_t cls = 1; cls <= 9; ++cls)
        for (int k = 0; k < 3; ++k) samples.push_back({vectorWith({{kClass, cls}}), cls == 2 || cls == 8 ? 150.0 : 50});
    const auto nodes = grow(samples, 3);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].test, FON_TREE_MASK);
    EXPECT_EQ(nodes[0].feature, kClass);
    for (uint8_t cls = 1; cls <= 9; ++cls)
        EXPECT_EQ(walk(nodes, vectorWith({{kClass, cls}})), cls == 2 || cls == 8 ? 150 : 50) << int(cls);
    // A value above 15 passes every mask: it goes where the test holds.
    const FonDurationNode& root = nodes[0];
    EXPECT_EQ(walk(nodes, vectorWith({{kClass, 20}})), nodes[static_cast<size_t>(root.whenHolds)].value);
}

TEST(TreeGrower, GrowsWhereTheErrorFallsMostFirst) {
    // Word stresses matter by 100 ms, syllable length by 20 ms (only where
    // word stresses are low).
    std::vector<Sample> samples;
    for (uint8_t stresses = 0; stresses < 2; ++stresses)
        for (uint8_t length = 1; length <= 2; ++length)
            for (int k = 0; k < 5; ++k)
                samples.push_back({vectorWith({{kWordStresses, stresses}, {kSyllableLength, length}}),
                                   stresses ? 200.0 : 80.0 + 20 * length});
    const auto three = grow(samples, 3);
    EXPECT_EQ(three[0].feature, kWordStresses);
    const auto five = grow(samples, 5);
    expectOneTree(five);
    EXPECT_EQ(walk(five, vectorWith({{kWordStresses, 0}, {kSyllableLength, 1}})), 100);
    EXPECT_EQ(walk(five, vectorWith({{kWordStresses, 0}, {kSyllableLength, 2}})), 120);
    EXPECT_EQ(walk(five, vectorWith({{kWordStresses, 1}, {kSyllableLength, 2}})), 200);
}

TEST(TreeGrower, GivenNodesStayWhereTheyStand) {
    // Node 0 sends class 1 to node 4, a node to grow, and the others to the leaf 1.
    const FonDurationNode given[] = {
        {90, 1, 4, 0x4000, FON_TREE_MASK, kClass},
        {183, -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF},
    };
    std::vector<Sample> samples;
    for (uint8_t length = 1; length <= 4; ++length)
        for (uint8_t cls = 1; cls <= 3; ++cls)
            samples.push_back({vectorWith({{kClass, cls}, {kSyllableLength, length}}), 40.0 * length});
    const auto nodes = grow(samples, 7, {1, 0}, given);
    ASSERT_EQ(nodes.size(), 7u);
    expectOneTree(nodes);
    EXPECT_EQ(nodes[0].value, 90);
    EXPECT_EQ(nodes[0].whenHolds, 1);
    EXPECT_EQ(nodes[0].otherwise, 4);
    EXPECT_EQ(nodes[1].value, 183);
    EXPECT_NE(nodes[4].test, FON_TREE_LEAF);  // grown at the index node 0 gives it
    EXPECT_EQ(walk(nodes, vectorWith({{kClass, 2}, {kSyllableLength, 1}})), 183);
    EXPECT_EQ(walk(nodes, vectorWith({{kClass, 1}, {kSyllableLength, 1}})), 40);
}

TEST(TreeGrower, ValuesKeepWithinTheirRangeAndNearTheirParent) {
    std::vector<Sample> samples;
    for (int k = 0; k < 20; ++k) samples.push_back({vectorWith({{kSyllableLength, 1}}), 10});
    for (int k = 0; k < 20; ++k) samples.push_back({vectorWith({{kSyllableLength, 2}}), 400});
    const auto clamped = grow(samples, 3);
    EXPECT_EQ(walk(clamped, vectorWith({{kSyllableLength, 1}})), durationdata::kLeastValue);
    EXPECT_EQ(walk(clamped, vectorWith({{kSyllableLength, 2}})), durationdata::kMostValue);
    // Two samples of 150 beside forty of 100: drawn most of the way back.
    samples.clear();
    for (int k = 0; k < 40; ++k) samples.push_back({vectorWith({{kSyllableLength, 1}}), 100});
    for (int k = 0; k < 2; ++k) samples.push_back({vectorWith({{kSyllableLength, 2}}), 150});
    const auto shrunk = grow(samples, 3, {1, 10});
    const uint16_t few = walk(shrunk, vectorWith({{kSyllableLength, 2}}));
    EXPECT_GT(few, 102);
    EXPECT_LT(few, 115);
}

TEST(TreeGrower, PhonemesRunOutIntoNodesThatChangeNoDuration) {
    // Three short and three long phonemes, leaves of two or more: one split
    // tells them apart, the rest of the nodes cannot.
    std::vector<Sample> samples;
    for (int k = 0; k < 3; ++k) samples.push_back({vectorWith({{kSyllableLength, 1}, {kWordStresses, 0}}), 60});
    for (int k = 0; k < 3; ++k) samples.push_back({vectorWith({{kSyllableLength, 2}, {kWordStresses, 1}}), 120});
    std::string error;
    const durationdata::GrownSubtree grown = durationdata::growSubtree(samples, 7, {}, {2, 0}, &error);
    ASSERT_EQ(grown.nodes.size(), 7u) << error;
    EXPECT_EQ(grown.filled, 4u);
    expectOneTree(grown.nodes);
    for (uint8_t length : {1, 2}) {
        for (uint8_t stresses : {0, 1}) {
            EXPECT_EQ(walk(grown.nodes, vectorWith({{kSyllableLength, length}, {kWordStresses, stresses}})),
                      length == 1 ? 60 : 120);
        }
    }
}

TEST(TreeGrower, NoTreeWhenNothingTellsThePhonemesApart) {
    const std::vector<Sample> samples(6, {vectorWith({{kSyllableLength, 1}}), 70});
    std::string error;
    EXPECT_TRUE(durationdata::growSubtree(samples, 3, {}, {1, 0}, &error).nodes.empty());
    EXPECT_NE(error.find("not 3"), std::string::npos) << error;
}

}  // namespace
