#include "tree_grower.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <queue>

namespace durationdata {

namespace {

// A mask has a bit for each of the values 0 to 15; a larger value passes
// every mask test.
constexpr int kMaskValues = 16;
// Thresholds compare the byte sign-extended: from 128 on a byte is above
// every threshold worth writing.
constexpr int kThresholdValues = 128;
constexpr double kLeastGain = 1e-9;

struct Stats {
    double n = 0, sum = 0, squares = 0;

    void add(double y) { n += 1, sum += y, squares += y * y; }
    void add(const Stats& o) { n += o.n, sum += o.sum, squares += o.squares; }
    Stats without(const Stats& o) const { return {n - o.n, sum - o.sum, squares - o.squares}; }
    double mean() const { return n > 0 ? sum / n : 0; }
    // The squared error about the mean.
    double error() const { return n > 0 ? std::max(0.0, squares - sum * sum / n) : 0; }
};

// A node's test and how much it lowers the squared error of its samples.
struct Split {
    uint8_t test = FON_TREE_LEAF;
    uint8_t feature = FON_TREE_LEAF;
    uint16_t threshold = 0;
    double gain = 0;
};

struct Node {
    FonDurationNode given{};  // used when isGiven
    bool isGiven = false;
    int slot = -1;  // storage index fixed in advance, else -1
    int parent = -1;
    int holdsChild = -1, otherwiseChild = -1;
    std::vector<uint32_t> samples;
    Stats stats;
    Split split;  // the best test while it is a leaf that may grow
    double value = 0;
};

uint16_t maskBit(int value) { return static_cast<uint16_t>(0x8000u >> value); }

class Grower {
public:
    Grower(std::span<const Sample> samples, const GrowthSettings& settings) : samples_(samples), settings_(settings) {}

    bool seed(std::span<const FonDurationNode> given, size_t size, std::string* error);
    void grow(size_t size);
    // Nodes that change no duration, up to the size; their number.
    size_t fill(size_t size);
    size_t nodeCount() const { return nodes_.size(); }
    std::vector<FonDurationNode> laidOut(size_t size);

private:
    int addNode(std::vector<uint32_t> samples, int slot);
    void route(int node);
    void considerSplit(int node);
    Split bestSplit(const std::vector<uint32_t>& samples, const Stats& whole) const;
    void consider(Split& best, const Split& candidate, const Stats& holds, const Stats& whole) const;
    void thresholdSplits(Split& best, int feature, const std::array<Stats, 256>& byValue, const Stats& whole) const;
    void maskSplits(Split& best, int feature, const std::array<Stats, 256>& byValue, const Stats& whole) const;
    // The split by value: adding the children moves the node that holds it.
    void splitNode(int node, Split split);
    bool canReach(int node, int feature, int value) const;
    bool fillingSplit(int node, Split* split) const;
    void setValues(int node, double parentValue);
    void assignSlots(int node, std::vector<bool>& used);

    std::span<const Sample> samples_;
    GrowthSettings settings_;
    std::vector<Node> nodes_;
    // Leaves that may split, by gain; the earlier node first among equals.
    std::priority_queue<std::pair<double, int>> open_;
};

int Grower::addNode(std::vector<uint32_t> samples, int slot) {
    Node node;
    node.samples = std::move(samples);
    for (uint32_t i : node.samples) node.stats.add(samples_[i].ms);
    node.slot = slot;
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
}

// The given nodes from node 0 on, each child beyond them a leaf to grow from
// at its index.
bool Grower::seed(std::span<const FonDurationNode> given, size_t size, std::string* error) {
    std::vector<uint32_t> all(samples_.size());
    for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    addNode(std::move(all), 0);
    if (given.empty()) {
        considerSplit(0);
        return true;
    }
    // nodes_[k] is given[k] for k < given.size(): made in index order.
    for (size_t k = 1; k < given.size(); ++k) addNode({}, static_cast<int>(k));
    for (size_t k = 0; k < given.size(); ++k) {
        nodes_[k].given = given[k];
        nodes_[k].isGiven = true;
        if (given[k].test == FON_TREE_LEAF) continue;
        for (int child : {given[k].whenHolds, given[k].otherwise}) {
            if (child <= 0 || static_cast<size_t>(child) >= size) {
                *error = "given node " + std::to_string(k) + " has a child outside the subtree";
                return false;
            }
        }
        auto childNode = [&](int child) {
            return static_cast<size_t>(child) < given.size() ? child : addNode({}, child);
        };
        const int holds = childNode(given[k].whenHolds);
        const int otherwise = childNode(given[k].otherwise);
        nodes_[k].holdsChild = holds;
        nodes_[k].otherwiseChild = otherwise;
        nodes_[static_cast<size_t>(holds)].parent = static_cast<int>(k);
        nodes_[static_cast<size_t>(otherwise)].parent = static_cast<int>(k);
    }
    route(0);
    for (size_t k = given.size(); k < nodes_.size(); ++k) considerSplit(static_cast<int>(k));
    return true;
}

// Hands a given node's samples on to its children, down to the leaves.
void Grower::route(int index) {
    Node& node = nodes_[static_cast<size_t>(index)];
    if (!node.isGiven || node.given.test == FON_TREE_LEAF) return;
    std::vector<uint32_t> holds, otherwise;
    for (uint32_t i : node.samples) {
        const uint8_t byte = samples_[i].vector[node.given.feature];
        (fon::testHolds(node.given, byte) ? holds : otherwise).push_back(i);
    }
    for (auto [child, part] : {std::pair{node.holdsChild, &holds}, std::pair{node.otherwiseChild, &otherwise}}) {
        Node& c = nodes_[static_cast<size_t>(child)];
        c.samples = std::move(*part);
        c.stats = {};
        for (uint32_t i : c.samples) c.stats.add(samples_[i].ms);
        route(child);
    }
}

void Grower::considerSplit(int index) {
    Node& node = nodes_[static_cast<size_t>(index)];
    if (node.isGiven || node.stats.n < 2.0 * static_cast<double>(settings_.leastLeaf)) return;
    node.split = bestSplit(node.samples, node.stats);
    if (node.split.gain > kLeastGain) open_.push({node.split.gain, -index});
}

void Grower::consider(Split& best, const Split& candidate, const Stats& holds, const Stats& whole) const {
    const Stats otherwise = whole.without(holds);
    const auto least = static_cast<double>(settings_.leastLeaf);
    if (holds.n < least || otherwise.n < least) return;
    const double gain = whole.error() - holds.error() - otherwise.error();
    if (gain > best.gain + kLeastGain) {
        best = candidate;
        best.gain = gain;
    }
}

// Holds below a threshold: the values under each value found, that value
// as the threshold.
void Grower::thresholdSplits(Split& best, int feature, const std::array<Stats, 256>& byValue,
                             const Stats& whole) const {
    Stats below;
    for (int w = 0; w < kThresholdValues; ++w) {
        if (byValue[w].n == 0) continue;
        if (below.n > 0) {
            consider(best, {FON_TREE_THRESHOLD, static_cast<uint8_t>(feature), static_cast<uint16_t>(w), 0}, below,
                     whole);
        }
        below.add(byValue[w]);
    }
}

// Holds outside a set of values: the values found, ordered by their mean
// duration either way, the first k of them as the set (for squared error
// the best set is among these, but for the values above 15, which always
// hold).
void Grower::maskSplits(Split& best, int feature, const std::array<Stats, 256>& byValue, const Stats& whole) const {
    std::vector<int> values;
    for (int w = 0; w < kMaskValues; ++w)
        if (byValue[w].n > 0) values.push_back(w);
    std::stable_sort(values.begin(), values.end(), [&](int a, int b) { return byValue[a].mean() < byValue[b].mean(); });
    for (int pass = 0; pass < 2; ++pass) {
        Stats inMask;
        uint16_t mask = 0;
        for (int w : values) {
            inMask.add(byValue[w]);
            mask |= maskBit(w);
            consider(best, {FON_TREE_MASK, static_cast<uint8_t>(feature), mask, 0}, whole.without(inMask), whole);
        }
        std::reverse(values.begin(), values.end());
    }
}

// The best test over every feature; a threshold before a mask that splits
// as well.
Split Grower::bestSplit(const std::vector<uint32_t>& samples, const Stats& whole) const {
    Split best;
    for (int feature = 0; feature < FON_DURATION_FEATURE_COUNT; ++feature) {
        std::array<Stats, 256> byValue{};
        for (uint32_t i : samples) byValue[samples_[i].vector[feature]].add(samples_[i].ms);
        thresholdSplits(best, feature, byValue, whole);
    }
    for (int feature = 0; feature < FON_DURATION_FEATURE_COUNT; ++feature) {
        std::array<Stats, 256> byValue{};
        for (uint32_t i : samples) byValue[samples_[i].vector[feature]].add(samples_[i].ms);
        maskSplits(best, feature, byValue, whole);
    }
    return best;
}

void Grower::splitNode(int index, Split split) {
    const FonDurationNode test{0, 0, 0, split.threshold, split.test, split.feature};
    std::vector<uint32_t> holds, otherwise;
    for (uint32_t i : nodes_[static_cast<size_t>(index)].samples)
        (fon::testHolds(test, samples_[i].vector[split.feature]) ? holds : otherwise).push_back(i);
    const int holdsChild = addNode(std::move(holds), -1);
    const int otherwiseChild = addNode(std::move(otherwise), -1);
    Node& node = nodes_[static_cast<size_t>(index)];
    node.split = split;
    node.holdsChild = holdsChild;
    node.otherwiseChild = otherwiseChild;
    nodes_[static_cast<size_t>(holdsChild)].parent = index;
    nodes_[static_cast<size_t>(otherwiseChild)].parent = index;
}

void Grower::grow(size_t size) {
    while (nodes_.size() + 2 <= size && !open_.empty()) {
        const int index = -open_.top().second;
        open_.pop();
        splitNode(index, nodes_[static_cast<size_t>(index)].split);
        considerSplit(nodes_[static_cast<size_t>(index)].holdsChild);
        considerSplit(nodes_[static_cast<size_t>(index)].otherwiseChild);
    }
}

// Whether a vector whose feature has the value can reach the node: every
// test on that feature above it answers the way that leads to it.
bool Grower::canReach(int index, int feature, int value) const {
    for (int child = index, parent = nodes_[static_cast<size_t>(index)].parent; parent >= 0;
         child = parent, parent = nodes_[static_cast<size_t>(parent)].parent) {
        const Node& p = nodes_[static_cast<size_t>(parent)];
        const FonDurationNode test =
            p.isGiven ? p.given : FonDurationNode{0, 0, 0, p.split.threshold, p.split.test, p.split.feature};
        if (test.feature != feature) continue;
        if (fon::testHolds(test, static_cast<uint8_t>(value)) != (child == p.holdsChild)) return false;
    }
    return true;
}

// A mask of one value that the subtree's samples have and the leaf's have
// not, where a vector with that value could reach the leaf.
bool Grower::fillingSplit(int index, Split* split) const {
    const Node& leaf = nodes_[static_cast<size_t>(index)];
    for (int feature = 0; feature < FON_DURATION_FEATURE_COUNT; ++feature) {
        std::array<bool, kMaskValues> inSubtree{}, inLeaf{};
        for (uint32_t i : nodes_[0].samples)
            if (samples_[i].vector[feature] < kMaskValues) inSubtree[samples_[i].vector[feature]] = true;
        for (uint32_t i : leaf.samples)
            if (samples_[i].vector[feature] < kMaskValues) inLeaf[samples_[i].vector[feature]] = true;
        for (int w = 0; w < kMaskValues; ++w) {
            if (inSubtree[w] && !inLeaf[w] && canReach(index, feature, w)) {
                *split = {FON_TREE_MASK, static_cast<uint8_t>(feature), maskBit(w), 0};
                return true;
            }
        }
    }
    return false;
}

size_t Grower::fill(size_t size) {
    size_t filled = 0;
    while (nodes_.size() + 2 <= size) {
        // The leaf with the most samples that can take such a test (a leaf
        // without samples last).
        int chosen = -1;
        Split split;
        for (size_t k = 0; k < nodes_.size(); ++k) {
            const Node& node = nodes_[k];
            Split candidate;
            if (node.isGiven || node.holdsChild >= 0) continue;
            if (chosen >= 0 && node.samples.size() <= nodes_[static_cast<size_t>(chosen)].samples.size()) continue;
            if (fillingSplit(static_cast<int>(k), &candidate)) chosen = static_cast<int>(k), split = candidate;
        }
        if (chosen < 0) break;
        splitNode(chosen, split);
        filled += 2;
    }
    return filled;
}

// Each node's mean drawn towards its parent's value by its number of
// samples; a node with all of its parent's samples, or none, has its
// parent's value.
void Grower::setValues(int index, double parentValue) {
    Node& node = nodes_[static_cast<size_t>(index)];
    const double n = node.stats.n;
    const bool asParent = n == 0 || (node.parent >= 0 && n == nodes_[static_cast<size_t>(node.parent)].stats.n);
    node.value = asParent ? parentValue : parentValue + (node.stats.mean() - parentValue) * n / (n + settings_.shrink);
    if (node.holdsChild < 0) return;
    setValues(node.holdsChild, node.value);
    setValues(node.otherwiseChild, node.value);
}

// Nodes without a fixed index take the lowest free one in preorder, the
// branch where the test holds first.
void Grower::assignSlots(int index, std::vector<bool>& used) {
    Node& node = nodes_[static_cast<size_t>(index)];
    if (node.slot < 0) {
        const auto free = std::find(used.begin(), used.end(), false);
        node.slot = static_cast<int>(free - used.begin());
        *free = true;
    }
    if (node.holdsChild < 0) return;
    assignSlots(node.holdsChild, used);
    assignSlots(node.otherwiseChild, used);
}

uint16_t valueOf(double ms) {
    return static_cast<uint16_t>(std::clamp(std::lround(ms), long{kLeastValue}, long{kMostValue}));
}

std::vector<FonDurationNode> Grower::laidOut(size_t size) {
    setValues(0, nodes_[0].stats.mean());
    std::vector<bool> used(size, false);
    for (const Node& node : nodes_)
        if (node.slot >= 0) used[static_cast<size_t>(node.slot)] = true;
    assignSlots(0, used);
    std::vector<FonDurationNode> out(size);
    for (const Node& node : nodes_) {
        FonDurationNode& n = out[static_cast<size_t>(node.slot)];
        if (node.isGiven) {
            n = node.given;
            if (node.given.test == FON_TREE_LEAF) continue;
        } else if (node.holdsChild < 0) {
            n = {valueOf(node.value), -1, -1, 0, FON_TREE_LEAF, FON_TREE_LEAF};
            continue;
        } else {
            n = {valueOf(node.value), 0, 0, node.split.threshold, node.split.test, node.split.feature};
        }
        n.whenHolds = static_cast<int16_t>(nodes_[static_cast<size_t>(node.holdsChild)].slot);
        n.otherwise = static_cast<int16_t>(nodes_[static_cast<size_t>(node.otherwiseChild)].slot);
    }
    return out;
}

}  // namespace

GrownSubtree growSubtree(std::span<const Sample> samples, size_t size, std::span<const FonDurationNode> given,
                         const GrowthSettings& settings, std::string* error) {
    if (size == 0 || given.size() > size) {
        *error = "no room for the given nodes";
        return {};
    }
    Grower grower(samples, settings);
    if (!grower.seed(given, size, error)) return {};
    grower.grow(size);
    const size_t filled = grower.fill(size);
    if (grower.nodeCount() != size) {
        *error = std::to_string(samples.size()) + " phonemes split into " + std::to_string(grower.nodeCount()) +
                 " nodes, not " + std::to_string(size);
        return {};
    }
    return {grower.laidOut(size), filled};
}

}  // namespace durationdata
