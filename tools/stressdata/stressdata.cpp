// stressdata: chooses the continuation lists of the Spanish module's stress
// suffix tree from a Spanish word list and writes them as the module's data
// file. Run by hand; the file it writes is part of the sources.
//
//   stressdata WORD_LIST EVERYDAY_WORDS OUTPUT
//
// Every word of the list, and the plural of each one ending in a vowel, is
// learnt twice: as written, and typed without accents. It prints how well lists chosen without one word in ten stress
// that tenth, then chooses the lists from every word and writes them, unless
// some everyday word would get a wrong stressed vowel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>
#include "list_learner.h"
#include "lists_file.h"
#include "spelling_stress.h"
#include "stress.h"
#include "word_lists.h"

namespace stressdata {
namespace {

// The nodes whose lists are fixed as they stand in the module.
constexpr std::string_view kFixedKeys[] = {"a",    "s",   "n",   "aba", "no", "as",  "lo",   "zi",
                                           "onof", "oga", "ret", "j",   "d",  "nal", "adip", "y"};
// A word as written weighs eight typed forms: an item that reaches words
// never seen pays for itself when it mends one written word, or five or more
// typed ones; shorter items, which reach more words, are cheaper. Chosen by
// the held-out figures.
constexpr ItemPrice kPrice{3.5, 0.4};
constexpr double kWrittenWeight = 8;
constexpr double kTypedWeight = 1;
// Everyday words are never given up for a shorter list.
constexpr double kEverydayWeight = 1000;
constexpr uint32_t kFolds = 10;  // one word in kFolds is held out
constexpr std::string_view kVowels = "aeiou\xE1\xE9\xED\xF3\xFA";

struct WeightedWord {
    TreeWord word;
    double weight;
};

// The held-out tenth, chosen by the word typed without accents, so that
// "termino", "término" and "terminó" fall on the same side.
bool isHeldOut(const std::string& written) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : stripAccents(written)) hash = (hash ^ c) * 16777619u;
    return hash % kFolds == 0;
}

std::string reversed(const std::string& text) { return {text.rbegin(), text.rend()}; }

// The module's tree with lists of our own in place of its lists.
class StressTree {
public:
    StressTree() : nodes_(SpanishStressTree(), SpanishStressTree() + SPANISH_STRESS_NODES), lists_(nodes_.size()) {
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].list) setList(i, nodes_[i].list);
        }
    }
    StressTree(const StressTree&) = delete;
    StressTree& operator=(const StressTree&) = delete;

    size_t size() const { return nodes_.size(); }
    const StressSuffixNode& node(size_t i) const { return nodes_[i]; }
    bool isLearnt(size_t i) const {
        return nodes_[i].list &&
               std::find(std::begin(kFixedKeys), std::end(kFixedKeys), nodes_[i].key) == std::end(kFixedKeys);
    }
    void setList(size_t i, std::string list) {
        lists_[i] = std::move(list);
        nodes_[i].list = lists_[i].c_str();
    }
    // The node of a reversed word, or -1 when its last letter has none.
    int nodeOf(const std::string& reversedWord) const {
        const int16_t i = SNVLexLookup(reversedWord.c_str(), nodes_.data(), static_cast<uint16_t>(nodes_.size()));
        return nodes_[i].key[0] == reversedWord[0] ? i : -1;
    }
    bool marks(const TreeWord& word) const {
        return word.accepts(SpanishStressPosition(reversed(word.query).c_str(), nodes_.data()));
    }

private:
    std::vector<StressSuffixNode> nodes_;
    std::vector<std::string> lists_;
};

// A word of the list, or a plural made from one: the list holds no plurals,
// and a word ending in a vowel keeps its stressed vowel with an s added
// ("reina", "reinas"). A plural falls on its word's side of the held-out cut.
struct ListWord {
    std::string written;
    bool plural;
    bool heldOut;
};

std::vector<ListWord> withPlurals(const std::vector<std::string>& words) {
    const std::unordered_set<std::string> known(words.begin(), words.end());
    std::vector<ListWord> all;
    for (const std::string& w : words) all.push_back({w, false, isHeldOut(w)});
    for (const std::string& w : words) {
        const std::string plural = w + "s";
        if (std::string_view(kVowels).find(w.back()) != std::string_view::npos && !known.count(plural)) {
            all.push_back({plural, true, isHeldOut(w)});
        }
    }
    return all;
}

std::vector<std::string> writtenForms(const std::vector<ListWord>& words) {
    std::vector<std::string> forms;
    for (const ListWord& w : words) forms.push_back(w.written);
    return forms;
}

std::vector<WeightedWord> trainingWords(const std::vector<ListWord>& words, const WordList& list,
                                        const std::vector<EverydayWord>& everyday, bool withHeldOut) {
    std::vector<WeightedWord> training;
    for (const ListWord& w : words) {
        if (!withHeldOut && w.heldOut) continue;
        const std::string& written = w.written;
        const bool accented = stripAccents(written) != written;
        // A form typed without accents that is a word itself is learnt as that word.
        const std::optional<TreeWord> word = !accented                               ? list.asWritten(written)
                                             : !list.contains(stripAccents(written)) ? list.typedPlain(written)
                                                                                     : std::nullopt;
        if (word) training.push_back({*word, accented ? kTypedWeight : kWrittenWeight});
    }
    for (const EverydayWord& e : everyday) {
        if (stripAccents(e.typed) != e.typed) continue;  // its written accent stands
        if (auto word = treeWord(e.typed, everydayStressedLetter(e))) training.push_back({*word, kEverydayWeight});
    }
    return training;
}

void learn(StressTree& tree, const std::vector<WeightedWord>& training) {
    std::vector<std::vector<NodeWord>> byNode(tree.size());
    for (const WeightedWord& w : training) {
        const std::string r = reversed(w.word.query);
        const int i = tree.nodeOf(r);
        if (i < 0 || !tree.isLearnt(i)) continue;
        uint16_t accepted = 0;
        for (int p = 1; p <= kMaxPosition; ++p) accepted |= w.word.accepts(p) ? (1u << p) : 0;
        byNode[i].push_back({r.substr(tree.node(i).code >> SNV_LEX_LENGTH_SHIFT), accepted, w.weight});
    }
    for (size_t i = 0; i < tree.size(); ++i) {
        if (!tree.isLearnt(i)) continue;
        const uint16_t code = tree.node(i).code;
        const int defaultPosition = code & SNV_LEX_DEFAULT_MASK;
        const int itemPosition = (code >> SNV_LEX_ITEM_SHIFT) & SNV_LEX_ITEM_MASK;
        tree.setList(i, learnList(byNode[i], defaultPosition, itemPosition, kPrice));
    }
}

struct Score {
    size_t words = 0;
    size_t right = 0;
    void add(bool isRight) {
        ++words;
        right += isRight ? 1 : 0;
    }
    double percent() const { return words ? 100.0 * static_cast<double>(right) / static_cast<double>(words) : 0; }
};

// A word the tree is not asked about keeps its written accent, or is marked
// on its one vowel, or on "men" of "-mente".
void score(const StressTree& tree, const std::optional<TreeWord>& word, Score& s) { s.add(!word || tree.marks(*word)); }

void printScores(const char* what, const Score& written, const Score& typed) {
    std::printf("%s: %zu words\n", what, written.words);
    std::printf("  as written:             %6zu right, %7.3f %%\n", written.right, written.percent());
    std::printf("  typed without accents:  %6zu right, %7.3f %%\n", typed.right, typed.percent());
}

void scoreWords(const StressTree& tree, const std::vector<ListWord>& words, const WordList& list, bool heldOutOnly,
                bool plurals, const char* what) {
    Score written, typed;
    for (const ListWord& w : words) {
        if ((heldOutOnly && !w.heldOut) || w.plural != plurals) continue;
        score(tree, list.asWritten(w.written), written);
        score(tree, list.typedPlain(w.written), typed);
    }
    printScores(what, written, typed);
}

// The everyday words the tree would stress wrongly, printed; their number.
size_t wrongEverydayWords(const StressTree& tree, const std::vector<EverydayWord>& everyday) {
    size_t wrong = 0;
    for (const EverydayWord& e : everyday) {
        if (stripAccents(e.typed) != e.typed) continue;
        const std::optional<TreeWord> word = treeWord(e.typed, everydayStressedLetter(e));
        if (!word || tree.marks(*word)) continue;
        std::printf("  wrong: %s (position %d, not %d)\n", e.typed.c_str(),
                    SpanishStressPosition(reversed(word->query).c_str(), &tree.node(0)), word->target);
        ++wrong;
    }
    return wrong;
}

std::vector<NodeList> nodeLists(const StressTree& tree) {
    std::vector<NodeList> lists;
    size_t characters = 0;
    for (size_t i = 0; i < tree.size(); ++i) {
        const StressSuffixNode& node = tree.node(i);
        lists.push_back({node.key, node.list != nullptr, node.list ? node.list : ""});
        characters += lists.back().list.size();
    }
    std::printf("lists: %zu characters\n", characters);
    return lists;
}

int run(const std::string& wordListPath, const std::string& everydayPath, const std::string& outputPath) {
    std::vector<std::string> words;
    std::vector<EverydayWord> everyday;
    if (!readWordList(wordListPath, words) || !readEverydayWords(everydayPath, everyday)) return 1;
    const std::vector<ListWord> all = withPlurals(words);
    const WordList list(writtenForms(all));

    StressTree heldOut;
    learn(heldOut, trainingWords(all, list, everyday, false));
    scoreWords(heldOut, all, list, true, false, "held out of training");
    scoreWords(heldOut, all, list, true, true, "their plurals");

    StressTree whole;
    learn(whole, trainingWords(all, list, everyday, true));
    scoreWords(whole, all, list, false, false, "trained on every word");
    scoreWords(whole, all, list, false, true, "and their plurals");
    const size_t wrong = wrongEverydayWords(whole, everyday);
    std::printf("everyday words: %zu, %zu wrong\n", everyday.size(), wrong);
    if (wrong) {
        std::fprintf(stderr, "stressdata: some everyday words get a wrong stressed vowel; nothing written\n");
        return 1;
    }
    if (!writeListsFile(outputPath, nodeLists(whole))) return 1;
    std::printf("written: %s\n", outputPath.c_str());
    return 0;
}

}  // namespace
}  // namespace stressdata

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: stressdata WORD_LIST EVERYDAY_WORDS OUTPUT\n"
                     "  e.g. stressdata /usr/share/dict/spanish testdata/spanish/everyday_stress.txt "
                     "languages/spanish/stress_lists.cpp\n");
        return 2;
    }
    return stressdata::run(argv[1], argv[2], argv[3]);
}
