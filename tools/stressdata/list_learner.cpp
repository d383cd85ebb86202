// A trie of the rests: each trie node is an item the list may hold (its
// letters), with or without '$'. Bottom up, for every position that may be
// in force above it, a trie node keeps the cheapest choice of its own items
// and of those below it; the words still wrong then get their own items with
// '$'; the list is read off top down, deeper items first.
#include "list_learner.h"
#include <algorithm>
#include <array>
#include <limits>
#include <map>

namespace stressdata {
namespace {

using PerPosition = std::array<double, kMaxPosition + 1>;  // index 0 unused
using Choice = std::array<uint8_t, kMaxPosition + 1>;      // 0: no item

struct TrieNode {
    std::map<unsigned char, int> children;
    size_t depth = 0;
    PerPosition endAccepting{};  // weight of the words ending here that accept each position
    double endTotal = 0;
    PerPosition cost{};            // cheapest cost of the subtree for the position in force above
    Choice item{};                 // the item "letters" chosen for the position in force above
    Choice endItem{};              // the item "letters$" chosen for the position in force here
    PerPosition priorAccepting{};  // prior weight of the subtree's words that accept each position
    double priorTotal = 0;
};

class Learner {
public:
    Learner(int itemPosition, ItemPrice price) : itemPosition_(itemPosition), price_(price) {}

    void add(const NodeWord& word) {
        int node = 0;
        for (unsigned char c : word.rest) node = child(node, c);
        TrieNode& end = trie_[node];
        end.endTotal += word.weight;
        end.priorTotal += word.prior;
        for (int p = 1; p <= kMaxPosition; ++p) {
            if (!(word.accepted & (1u << p))) continue;
            end.endAccepting[p] += word.weight;
            end.priorAccepting[p] += word.prior;
        }
    }

    // Children are made after their parents, so a backward pass sees every
    // child before its parent.
    void solve() {
        for (size_t i = trie_.size(); i-- > 0;) solveNode(trie_[i]);
    }

    // Along the positions in force that the solution gives, the words that
    // end at a trie node get the position most of them accept.
    void mendWholeWords(int index, int above) {
        TrieNode& node = trie_[index];
        const int here = node.item[above] ? node.item[above] : above;
        const int given = node.endItem[here] ? node.endItem[here] : here;
        const auto best = std::max_element(node.endAccepting.begin() + 1, node.endAccepting.end());
        if (*best > node.endAccepting[given] + kEpsilon) {
            node.endItem[here] = static_cast<uint8_t>(best - node.endAccepting.begin());
        }
        for (const auto& [c, childIndex] : node.children) mendWholeWords(childIndex, here);
    }

    std::string list(int defaultPosition) const {
        std::string text, letters;
        emit(0, defaultPosition, letters, text);
        return text;
    }

private:
    int child(int node, unsigned char c) {
        auto found = trie_[node].children.find(c);
        if (found != trie_[node].children.end()) return found->second;
        const size_t depth = trie_[node].depth + 1;
        trie_.emplace_back();
        trie_.back().depth = depth;
        const int index = static_cast<int>(trie_.size() - 1);
        trie_[node].children.emplace(c, index);
        return index;
    }

    // An item of the given letters, '$' or not, giving position p.
    double itemCost(size_t letters, bool dollar, int p) const {
        const bool digits = p != itemPosition_ || (letters == 0 && !dollar);
        const size_t characters = letters + (dollar ? 1 : 0) + (digits ? 1 : 0) + 1;
        return price_.item + price_.character * static_cast<double>(characters);
    }

    // The words that end alike and were never seen are taken to follow the
    // subtree's words with a prior: the position in force at a trie node
    // costs the prior weight of the words below that do not accept it,
    // however deeper items mend them.
    void gatherPriors(TrieNode& node) const {
        for (const auto& [c, index] : node.children) {
            const TrieNode& child = trie_[index];
            node.priorTotal += child.priorTotal;
            for (int p = 1; p <= kMaxPosition; ++p) node.priorAccepting[p] += child.priorAccepting[p];
        }
    }

    void solveNode(TrieNode& node) {
        gatherPriors(node);
        PerPosition below{};  // cost of the subtree when position p is in force here
        for (int p = 1; p <= kMaxPosition; ++p) {
            double end = node.endTotal - node.endAccepting[p];
            node.endItem[p] = 0;
            for (int q = 1; q <= kMaxPosition; ++q) {
                const double withItem = itemCost(node.depth, true, q) + node.endTotal - node.endAccepting[q];
                if (q != p && withItem < end - kEpsilon) {
                    end = withItem;
                    node.endItem[p] = static_cast<uint8_t>(q);
                }
            }
            below[p] = end + node.priorTotal - node.priorAccepting[p];
            for (const auto& [c, index] : node.children) below[p] += trie_[index].cost[p];
        }
        for (int above = 1; above <= kMaxPosition; ++above) {
            node.cost[above] = below[above];
            node.item[above] = 0;
            for (int p = 1; p <= kMaxPosition; ++p) {
                const double withItem = itemCost(node.depth, false, p) + below[p];
                if (p != above && withItem < node.cost[above] - kEpsilon) {
                    node.cost[above] = withItem;
                    node.item[above] = static_cast<uint8_t>(p);
                }
            }
        }
    }

    void appendItem(std::string& text, const std::string& letters, bool dollar, int p) const {
        text += letters;
        if (dollar) text += '$';
        if (p != itemPosition_ || (letters.empty() && !dollar)) text += static_cast<char>('0' + p);
        text += ' ';
    }

    void emit(int index, int above, std::string& letters, std::string& text) const {
        const TrieNode& node = trie_[index];
        const int here = node.item[above] ? node.item[above] : above;
        for (const auto& [c, childIndex] : node.children) {
            letters.push_back(static_cast<char>(c));
            emit(childIndex, here, letters, text);
            letters.pop_back();
        }
        if (node.endItem[here]) appendItem(text, letters, true, node.endItem[here]);
        if (node.item[above]) appendItem(text, letters, false, node.item[above]);
    }

    static constexpr double kEpsilon = 1e-9;
    int itemPosition_;
    ItemPrice price_;
    std::vector<TrieNode> trie_ = std::vector<TrieNode>(1);
};

}  // namespace

std::string learnList(const std::vector<NodeWord>& words, int defaultPosition, int itemPosition, ItemPrice price) {
    Learner learner(itemPosition, price);
    for (const NodeWord& word : words) learner.add(word);
    learner.solve();
    learner.mendWholeWords(0, defaultPosition);
    return learner.list(defaultPosition);
}

}  // namespace stressdata
