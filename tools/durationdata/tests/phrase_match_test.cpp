/*
 * Runs a table of cases through matchPhrases, with phrases and alignments written as
 * space-separated names, and compares where each phrase starts.
 */
#include "phrase_match.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

// An empty text gives no words, which is how the case without an alignment gets its empty list.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct MatchCase {
    const char* what;
    std::vector<const char*> phrases;
    const char* aligned;
    std::vector<int> starts;  // -1: left out
};

TEST(PhraseMatch, PhrasesMatchFromEitherEnd) {
    // In "the middle differs", the forward pass stops at 2 and the last phrase goes to 7 - 2 = 5.
    // In "the alignment is longer", the forward pass places both phrases, so the surplus "c #"
    // changes nothing.
    const MatchCase cases[] = {
        {"every phrase", {"o l a #", "s e Gn o r #"}, "o l a # s e Gn o r #", {0, 4}},
        {"the last differs", {"o l a #", "s e Gn o r #"}, "o l a # s e n o r #", {0, -1}},
        {"the first differs", {"o l a #", "s e Gn o r #"}, "o l e # s e Gn o r #", {-1, 4}},
        {"the middle differs", {"a #", "b #", "c #"}, "a # x y # c #", {0, -1, 5}},
        {"the alignment is longer", {"a #", "b #"}, "a # b # c #", {0, 2}},
        {"the alignment is shorter", {"a #", "b #", "c #"}, "a # c #", {0, -1, 2}},
        {"nothing matches", {"a #"}, "b #", {-1}},
        {"no alignment", {"a #"}, "", {-1}},
    };
    for (const MatchCase& c : cases) {
        std::vector<std::vector<std::string>> phrases;
        for (const char* p : c.phrases) phrases.push_back(words(p));
        const auto starts = durationdata::matchPhrases(phrases, words(c.aligned));
        ASSERT_EQ(starts.size(), c.starts.size()) << c.what;
        for (size_t k = 0; k < starts.size(); ++k)
            EXPECT_EQ(starts[k] ? int(*starts[k]) : -1, c.starts[k]) << c.what << ", phrase " << k;
    }
}

}  // namespace
