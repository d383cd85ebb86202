// stressdata: chooses the continuation lists of the Spanish module's stress
// suffix tree from Spanish word lists and writes them as the module's data
// file. Run by hand; the file it writes is part of the sources.
//
//   stressdata WORD_LIST FORMS EVERYDAY_WORDS OUTPUT
//
// WORD_LIST holds the lemmas (Debian's wspanish), FORMS every inflected form
// (Debian's Spanish hunspell dictionary expanded by unmunch): verbs in every
// tense and person, plurals, enclitic pronouns. Every word of both, and the
// plural of each lemma ending in a vowel that no list holds, is learnt twice:
// as written, and typed without accents. It prints how well lists chosen
// without one word in ten stress that tenth, then chooses the lists from
// every word and writes them, unless some everyday word would get a wrong
// stressed vowel.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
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
// A word as written weighs eight typed lemmas: an item that reaches words
// never seen pays for itself when it mends one written word, or five or more
// typed ones; shorter items, which reach more words, are cheaper. An
// inflected form typed without accents weighs less again: the forms hold
// hundreds of thousands of verbs with enclitic pronouns ("escuchelo"), whose
// items would otherwise reach words written as they should be ("anhelo").
// Written words also stand for the written words never seen that end like
// them (the prior), so that what a reader writes correctly comes out right
// first. Chosen by the held-out figures.
constexpr ItemPrice kPrice{3.5, 0.4};
constexpr double kWrittenWeight = 8;
constexpr double kTypedLemmaWeight = 1;
constexpr double kTypedFormWeight = 0.3;
constexpr double kWrittenPrior = 0.2 * kWrittenWeight;
// Everyday words are never given up for a shorter list.
constexpr double kEverydayWeight = 1000;
constexpr uint32_t kFolds = 10;  // one word in kFolds is held out
constexpr std::string_view kVowels = "aeiou\xE1\xE9\xED\xF3\xFA";

struct WeightedWord {
    TreeWord word;
    double weight;
    double prior;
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

// Where a word comes from: the lemma list, a plural made from a lemma (the
// list holds no plurals, and a word ending in a vowel keeps its stressed
// vowel with an s added: "reina", "reinas"), or the inflected forms. A word
// of both lists is one word with both sources.
enum Source : uint8_t { kLemma = 1, kPlural = 2, kForm = 4 };

struct ListWord {
    std::string written;
    uint8_t sources;
    bool heldOut;  // a plural falls on its lemma's side of the held-out cut
};

std::vector<ListWord> collectWords(const std::vector<std::string>& lemmas, const std::vector<std::string>& forms) {
    std::vector<ListWord> all;
    std::unordered_map<std::string, size_t> index;
    auto add = [&](const std::string& written, Source source, bool heldOut) {
        const auto [at, added] = index.emplace(written, all.size());
        if (added) {
            all.push_back({written, source, heldOut});
        } else {
            all[at->second].sources |= source;
        }
    };
    for (const std::string& w : lemmas) add(w, kLemma, isHeldOut(w));
    for (const std::string& w : forms) add(w, kForm, isHeldOut(w));
    for (const std::string& w : lemmas) {
        const std::string plural = w + "s";
        if (std::string_view(kVowels).find(w.back()) != std::string_view::npos && !index.count(plural)) {
            add(plural, kPlural, isHeldOut(w));
        }
    }
    return all;
}

std::vector<std::string> writtenForms(const std::vector<ListWord>& words) {
    std::vector<std::string> written;
    for (const ListWord& w : words) written.push_back(w.written);
    return written;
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
        if (!word) continue;
        if (!accented) {
            training.push_back({*word, kWrittenWeight, kWrittenPrior});
        } else {
            const bool lemma = w.sources & (kLemma | kPlural);
            training.push_back({*word, lemma ? kTypedLemmaWeight : kTypedFormWeight, 0});
        }
    }
    for (const EverydayWord& e : everyday) {
        if (stripAccents(e.typed) != e.typed) continue;  // its written accent stands
        if (auto word = treeWord(e.typed, everydayStressedLetter(e))) training.push_back({*word, kEverydayWeight, 0});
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
        byNode[i].push_back({r.substr(tree.node(i).code >> SNV_LEX_LENGTH_SHIFT), accepted, w.weight, w.prior});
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
    std::printf("    as written:             %7zu right, %7.3f %%\n", written.right, written.percent());
    std::printf("    typed without accents:  %7zu right, %7.3f %%\n", typed.right, typed.percent());
}

void scoreWords(const StressTree& tree, const std::vector<ListWord>& words, const WordList& list, bool heldOutOnly,
                Source source, const char* what) {
    Score written, typed;
    for (const ListWord& w : words) {
        if ((heldOutOnly && !w.heldOut) || !(w.sources & source)) continue;
        score(tree, list.asWritten(w.written), written);
        score(tree, list.typedPlain(w.written), typed);
    }
    printScores(what, written, typed);
}

void scoreAll(const StressTree& tree, const std::vector<ListWord>& words, const WordList& list, bool heldOutOnly) {
    std::printf("%s\n", heldOutOnly ? "held out of training:" : "trained on every word:");
    scoreWords(tree, words, list, heldOutOnly, kLemma, "  lemmas");
    scoreWords(tree, words, list, heldOutOnly, kPlural, "  plurals made from lemmas");
    scoreWords(tree, words, list, heldOutOnly, kForm, "  inflected forms");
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

int run(const std::string& wordListPath, const std::string& formsPath, const std::string& everydayPath,
        const std::string& outputPath) {
    std::vector<std::string> lemmas, forms;
    std::vector<EverydayWord> everyday;
    if (!readWordList(wordListPath, lemmas) || !readWordList(formsPath, forms) ||
        !readEverydayWords(everydayPath, everyday)) {
        return 1;
    }
    const std::vector<ListWord> all = collectWords(lemmas, forms);
    const WordList list(writtenForms(all));

    StressTree heldOut;
    learn(heldOut, trainingWords(all, list, everyday, false));
    scoreAll(heldOut, all, list, true);

    StressTree whole;
    learn(whole, trainingWords(all, list, everyday, true));
    scoreAll(whole, all, list, false);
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
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: stressdata WORD_LIST FORMS EVERYDAY_WORDS OUTPUT\n"
                     "  e.g. unmunch /usr/share/hunspell/es_ES.dic /usr/share/hunspell/es_ES.aff > forms.txt\n"
                     "       stressdata /usr/share/dict/spanish forms.txt testdata/spanish/everyday_stress.txt "
                     "languages/spanish/stress_lists.cpp\n");
        return 2;
    }
    return stressdata::run(argv[1], argv[2], argv[3], argv[4]);
}
