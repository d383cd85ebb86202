// Lists chosen for one node, read back by the runtime's list reader.
#include "list_learner.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "snv/lexical.h"

namespace {

using stressdata::ItemPrice;
using stressdata::NodeWord;

constexpr const char* kKey = "ov";  // the node's key, reversed ("-vo")
constexpr int kDefault = 2;
constexpr int kItem = 3;
constexpr ItemPrice kPrice{1.5, 0.1};

uint16_t Only(int position) { return static_cast<uint16_t>(1u << position); }
uint16_t Either(int a, int b) { return static_cast<uint16_t>(Only(a) | Only(b)); }

// The position the list gives a word: the key, then its rest.
int32_t Answer(const std::string& list, const std::string& rest) {
    return SNVLexCode((kKey + rest).c_str(), list.c_str(), SNV_LEX_CODE(kDefault, kItem, 2));
}

TEST(ListLearner, EveryLearntWordGetsAnAcceptedPosition) {
    struct Case {
        const char* what;
        std::vector<NodeWord> words;
        std::string list;
    };
    const Case cases[] = {
        {"no words", {}, ""},
        {"the default suits all", {{"ab", Only(2), 1}, {"cd", Either(2, 3), 1}}, ""},
        {"a group and an exception inside it",
         {{"abx", Only(3), 1}, {"aby", Only(3), 1}, {"abz", Only(3), 1}, {"abcd", Only(1), 1}, {"c", Only(2), 1}},
         "abcd$1 a "},
        {"the word that is the key alone", {{"", Only(1), 1}, {"a", Only(2), 1}}, "$1 "},
        {"every word another position", {{"a", Only(1), 1}, {"b", Only(1), 1}, {"c", Only(1), 1}}, "1 "},
        {"a lone exception stands for itself", {{"xy", Only(4), 1}, {"xz", Only(2), 1}, {"xw", Only(2), 1}}, "xy$4 "},
    };
    for (const Case& c : cases) {
        const std::string list = stressdata::learnList(c.words, kDefault, kItem, kPrice);
        EXPECT_EQ(list, c.list) << c.what;
        for (const NodeWord& word : c.words) {
            EXPECT_TRUE(word.accepted & (1u << Answer(list, word.rest))) << c.what << ": " << word.rest;
        }
    }
}

// A group's item reaches words never learnt; a word's own item does not.
TEST(ListLearner, GroupsReachNewWordsAndExceptionsDoNot) {
    const std::vector<NodeWord> words = {
        {"abx", Only(3), 1}, {"aby", Only(3), 1}, {"abz", Only(3), 1}, {"abcd", Only(1), 1}};
    const std::string list = stressdata::learnList(words, kDefault, kItem, kPrice);
    EXPECT_EQ(Answer(list, "abq"), 3);
    EXPECT_EQ(Answer(list, "abcq"), 3);
    EXPECT_EQ(Answer(list, "q"), kDefault);
}

// Where words of one rest want different positions, their weights decide.
TEST(ListLearner, HeavierWordsWin) {
    const std::vector<NodeWord> words = {{"ab", Only(1), 3}, {"ab", Only(3), 1}, {"ab", Only(3), 1}};
    EXPECT_EQ(Answer(stressdata::learnList(words, kDefault, kItem, kPrice), "ab"), 1);
}

// A group of typed words whose deeper rests also hold written words: without
// priors one item serves the group and the written words are mended deeper,
// so that a written word never seen falls to the group's position; with
// priors the written words' position stays in force.
TEST(ListLearner, PriorsKeepTheWrittenWordsPositionForWordsNeverSeen) {
    std::vector<NodeWord> words;
    for (const char* rest : {"ab", "ac", "ad", "ae", "af", "ag"}) words.push_back({rest, Only(1), 1});
    for (const char* rest : {"ax", "ay"}) words.push_back({rest, Only(kDefault), 4});
    const std::string plain = stressdata::learnList(words, kDefault, kItem, kPrice);
    EXPECT_EQ(Answer(plain, "aw"), 1) << plain;
    for (NodeWord& word : words) word.prior = word.weight > 1 ? 2 : 0;
    const std::string withPriors = stressdata::learnList(words, kDefault, kItem, kPrice);
    EXPECT_EQ(Answer(withPriors, "aw"), kDefault) << withPriors;
    for (const NodeWord& word : words) EXPECT_TRUE(word.accepted & (1u << Answer(withPriors, word.rest))) << word.rest;
}

}  // namespace
