// stressdata: chooses the continuation lists of the Spanish module's stress
// suffix tree from Spanish word lists and writes them as the module's data
// file. Run by hand; the file it writes is part of the sources.
//
//   stressdata WORD_LIST FORMS EVERYDAY_WORDS OUTPUT [COMPARED_LISTS]
//
// WORD_LIST holds the lemmas (Debian's wspanish), FORMS every inflected form
// (Debian's Spanish hunspell dictionary expanded by unmunch): verbs in every
// tense and person, plurals, enclitic pronouns. Every word of both, and the
// plural of each lemma ending in a vowel that no list holds, is learnt twice:
// as written, and typed without accents. It prints how well lists chosen
// without one word in ten stress that tenth, and so lists chosen from the
// lemmas and their plurals alone, as the lists were before the forms came;
// then it chooses the lists from every word and writes them, unless some
// everyday word would get a wrong stressed vowel. COMPARED_LISTS, a lists
// file it wrote before (the one in the sources, say), is scored beside them.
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
// What each kind of word weighs, against the price of the items.
struct Recipe {
    ItemPrice price;
    double writtenLemma;  // a lemma or a plural made from one, as written
    double writtenForm;   // an inflected form as written
    double typedLemma;    // a lemma or a plural typed without accents
    double typedForm;     // an inflected form typed without accents
    // Priors stand for the words never seen that end like the word: the
    // position of a group's item must suit them too (see list_learner.h).
    double writtenLemmaPrior;
    double writtenFormPrior;
    double typedLemmaPrior;
};
// A word as written weighs eight typed lemmas: an item that reaches words
// never seen pays for itself when it mends one written lemma, or six typed
// ones; shorter items, which reach more words, are cheaper. Inflected forms
// weigh less than lemmas: every verb has scores of them, which would
// otherwise outvote the lemmas that end like them ("-ico" of "publico"
// against "iberico" typed for "ibérico"); the forms typed without accents
// (hundreds of thousands of verbs with enclitic pronouns, "escuchelo")
// weigh less again. Written words carry a prior, so that what a reader
// writes correctly comes out right first; typed lemmas a small one, so that
// the lemmas typed without accents are not left to the forms' items either.
// Chosen by the held-out figures.
constexpr Recipe kRecipe{.price = {5.5, 0.3},
                         .writtenLemma = 8,
                         .writtenForm = 2,
                         .typedLemma = 1,
                         .typedForm = 0.25,
                         .writtenLemmaPrior = 6.4,
                         .writtenFormPrior = 0.4,
                         .typedLemmaPrior = 0.15};
// The lists as they were learnt before the forms came: the lemmas and their
// plurals alone, written words eight typed ones, no priors.
constexpr Recipe kLemmaRecipe{.price = {3.5, 0.4},
                              .writtenLemma = 8,
                              .writtenForm = 0,
                              .typedLemma = 1,
                              .typedForm = 0,
                              .writtenLemmaPrior = 0,
                              .writtenFormPrior = 0,
                              .typedLemmaPrior = 0};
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

// A list without its items of single words (those with '$').
std::string withoutWholeWords(std::string_view list) {
    std::string kept;
    for (size_t start = 0; start < list.size();) {
        const size_t end = list.find(' ', start) + 1;
        const std::string_view item = list.substr(start, end - start);
        if (item.find('$') == std::string_view::npos) kept += item;
        start = end;
    }
    return kept;
}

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
    // The lists of a lists file, provided its rows are the tree's nodes.
    bool setLists(const std::vector<NodeList>& lists) {
        if (lists.size() != nodes_.size()) return false;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (lists[i].key != nodes_[i].key || lists[i].hasList != (nodes_[i].list != nullptr)) return false;
            if (lists[i].hasList) setList(i, lists[i].list);
        }
        return true;
    }
    void dropWholeWords() {
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (isLearnt(i)) setList(i, withoutWholeWords(lists_[i]));
        }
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

// The words to learn from and what they may be taken for: typed without
// accents, a word keeps the stress of the word of the lists it spells.
struct Words {
    std::vector<ListWord> words;
    WordList list;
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

Words makeWords(const std::vector<std::string>& lemmas, const std::vector<std::string>& forms) {
    std::vector<ListWord> words = collectWords(lemmas, forms);
    std::vector<std::string> written;
    for (const ListWord& w : words) written.push_back(w.written);
    return {std::move(words), WordList(written)};
}

std::vector<WeightedWord> trainingWords(const Words& words, const std::vector<EverydayWord>& everyday, bool withHeldOut,
                                        const Recipe& recipe) {
    std::vector<WeightedWord> training;
    for (const ListWord& w : words.words) {
        if (!withHeldOut && w.heldOut) continue;
        const std::string& written = w.written;
        const bool accented = stripAccents(written) != written;
        // A form typed without accents that is a word itself is learnt as that word.
        const std::optional<TreeWord> word = !accented ? words.list.asWritten(written)
                                             : !words.list.contains(stripAccents(written))
                                                 ? words.list.typedPlain(written)
                                                 : std::nullopt;
        if (!word) continue;
        const bool lemma = w.sources & (kLemma | kPlural);
        if (!accented) {
            training.push_back({*word, lemma ? recipe.writtenLemma : recipe.writtenForm,
                                lemma ? recipe.writtenLemmaPrior : recipe.writtenFormPrior});
        } else {
            training.push_back(
                {*word, lemma ? recipe.typedLemma : recipe.typedForm, lemma ? recipe.typedLemmaPrior : 0});
        }
    }
    for (const EverydayWord& e : everyday) {
        if (stripAccents(e.typed) != e.typed) continue;  // its written accent stands
        if (auto word = treeWord(e.typed, everydayStressedLetter(e))) training.push_back({*word, kEverydayWeight, 0});
    }
    return training;
}

void learn(StressTree& tree, const std::vector<WeightedWord>& training, ItemPrice price) {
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
        tree.setList(i, learnList(byNode[i], defaultPosition, itemPosition, price));
    }
}

void learn(StressTree& tree, const Words& words, const std::vector<EverydayWord>& everyday, bool withHeldOut,
           const Recipe& recipe) {
    learn(tree, trainingWords(words, everyday, withHeldOut, recipe), recipe.price);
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

void printScore(const char* what, const Score& s) {
    std::printf("    %-44s %7zu words, %7zu right, %7.3f %%\n", what, s.words, s.right, s.percent());
}

// Typed without accents, a word may spell another word of the lists
// ("calculo" for "cálculo"), whose stress it keeps: those are counted
// apart from the words that spell no other word.
void scoreWords(const StressTree& tree, const Words& words, bool heldOutOnly, Source source, const char* what) {
    Score written, typed, typedAsAnother, typedAsNoOther;
    for (const ListWord& w : words.words) {
        if ((heldOutOnly && !w.heldOut) || !(w.sources & source)) continue;
        score(tree, words.list.asWritten(w.written), written);
        const std::optional<TreeWord> plain = words.list.typedPlain(w.written);
        score(tree, plain, typed);
        const std::string stripped = stripAccents(w.written);
        score(tree, plain, stripped != w.written && words.list.contains(stripped) ? typedAsAnother : typedAsNoOther);
    }
    std::printf("  %s:\n", what);
    printScore("as written:", written);
    printScore("typed without accents:", typed);
    printScore("  spelling another word (its stress holds):", typedAsAnother);
    printScore("  spelling no other word:", typedAsNoOther);
}

void scoreAll(const char* what, const StressTree& tree, const Words& words, bool heldOutOnly) {
    if (*what) std::printf("%s\n", what);
    scoreWords(tree, words, heldOutOnly, kLemma, "lemmas");
    scoreWords(tree, words, heldOutOnly, kPlural, "plurals made from lemmas");
    scoreWords(tree, words, heldOutOnly, kForm, "inflected forms");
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
    for (size_t i = 0; i < tree.size(); ++i) {
        const StressSuffixNode& node = tree.node(i);
        lists.push_back({node.key, node.list != nullptr, node.list ? node.list : ""});
    }
    return lists;
}

size_t listCharacters(const StressTree& tree) {
    size_t characters = 0;
    for (const NodeList& node : nodeLists(tree)) characters += node.list.size();
    return characters;
}

// Lists chosen without the held-out tenth, by this recipe and by the
// lemmas alone; every word is scored against all the lists.
void scoreHeldOut(const Words& all, const Words& lemmas, const std::vector<EverydayWord>& everyday) {
    StressTree heldOut;
    learn(heldOut, all, everyday, false, kRecipe);
    scoreAll("held out of training:", heldOut, all, true);
    StressTree lemmasAlone;
    learn(lemmasAlone, lemmas, everyday, false, kLemmaRecipe);
    scoreAll("learnt from the lemmas and their plurals alone (as the lists were before the forms), held out:",
             lemmasAlone, all, true);
}

bool scoreComparedLists(const std::string& path, const Words& all) {
    std::vector<NodeList> lists;
    if (!readListsFile(path, lists)) return false;
    StressTree compared;
    if (!compared.setLists(lists)) {
        std::fprintf(stderr, "stressdata: the rows of \"%s\" are not the tree's nodes\n", path.c_str());
        return false;
    }
    std::printf("the lists of %s (%zu characters), on the held-out words (which they may have learnt):\n", path.c_str(),
                listCharacters(compared));
    scoreAll("", compared, all, true);
    return true;
}

int run(const std::string& wordListPath, const std::string& formsPath, const std::string& everydayPath,
        const std::string& outputPath, const std::string& comparedPath) {
    std::vector<std::string> lemmas, forms;
    std::vector<EverydayWord> everyday;
    if (!readWordList(wordListPath, lemmas) || !readWordList(formsPath, forms) ||
        !readEverydayWords(everydayPath, everyday)) {
        return 1;
    }
    const Words all = makeWords(lemmas, forms);
    scoreHeldOut(all, makeWords(lemmas, {}), everyday);
    if (!comparedPath.empty() && !scoreComparedLists(comparedPath, all)) return 1;

    StressTree whole;
    learn(whole, all, everyday, true, kRecipe);
    scoreAll("trained on every word:", whole, all, false);
    StressTree general;
    general.setLists(nodeLists(whole));
    general.dropWholeWords();
    std::printf("lists: %zu characters; without the items of single words ('$'), %zu:\n", listCharacters(whole),
                listCharacters(general));
    scoreAll("", general, all, false);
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
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: stressdata WORD_LIST FORMS EVERYDAY_WORDS OUTPUT [COMPARED_LISTS]\n"
                     "  e.g. unmunch /usr/share/hunspell/es_ES.dic /usr/share/hunspell/es_ES.aff > forms.txt\n"
                     "       stressdata /usr/share/dict/spanish forms.txt testdata/spanish/everyday_stress.txt "
                     "languages/spanish/stress_lists.cpp\n");
        return 2;
    }
    return stressdata::run(argv[1], argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
}
