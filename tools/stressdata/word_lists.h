// The two inputs of the stress data: a Spanish word list, one word a line,
// and the everyday words, each typed as a reader may type it beside the form
// it must be stressed as ("treinta tréinta"). Both are UTF-8 files; the
// words are kept in Latin-1, the engine's text.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>
#include "tree_words.h"

namespace stressdata {

struct EverydayWord {
    std::string typed;
    std::string stressed;  // with an acute accent on each stressed vowel
};

// The lines of a word list that are one lower-case Latin-1 word; false with
// a message on stderr when the file cannot be read or holds no word.
bool readWordList(const std::string& path, std::vector<std::string>& words);
// Lines of two words; blank lines and lines starting with '#' are skipped.
// False with a message naming the line when a line is not two words.
bool readEverydayWords(const std::string& path, std::vector<EverydayWord>& words);

// The stressed letter of an everyday word as typed (for an adverb in
// "-mente", its stem's), from its stressed form; -1 when the two forms do
// not spell the same letters.
int everydayStressedLetter(const EverydayWord& word);

class WordList {
public:
    explicit WordList(const std::vector<std::string>& words) : words_(words.begin(), words.end()) {}

    bool contains(const std::string& word) const { return words_.count(word) != 0; }

    // The stressed letter of a word as written (an adverb's: its stem's,
    // provided the stem is a word of the list; -1 for any other word in
    // "-mente", whose stressed "men" the procedure marks anyway).
    int stressedLetter(const std::string& written) const;

    // What the tree must answer for a word written as in the list, and for
    // the same word typed without accents. Typed so, a word may be another
    // word of the list ("termino" for "término"), whose own stress holds.
    std::optional<TreeWord> asWritten(const std::string& written) const;
    std::optional<TreeWord> typedPlain(const std::string& written) const;

private:
    std::unordered_set<std::string> words_;
};

}  // namespace stressdata
