// Words as the stress procedure reads them: which text it looks up in the
// stress suffix tree and which answers mark the stressed vowel.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace stressdata {

struct TreeWord {
    std::string query;  // the text looked up: the word, or an adverb's stem before "-mente"
    int target;         // the stressed vowel's position, counted from the end of query
    int vowels;         // the vowels of query: any position beyond them marks the first

    // Whether the tree's answer marks the stressed vowel.
    bool accepts(int position) const { return position > 0 && std::min(position, vowels) == target; }
};

// The vowels of a Latin-1 text as the stress procedure counts them (y among them).
int vowelCount(std::string_view text);

// Whether the procedure stresses the word as an adverb in "-mente": its stem
// and the "e" of "men".
bool isMenteForm(std::string_view word);

// What the tree must answer for a word typed without accents whose stressed
// letter is at index stressed (in an adverb, its stem's stressed letter), or
// nothing when the procedure does not ask the tree about the word.
std::optional<TreeWord> treeWord(std::string_view typed, int stressed);

}  // namespace stressdata
