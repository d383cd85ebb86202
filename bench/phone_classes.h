// Spanish phonemes and the phones of an English recognizer brought to one
// alphabet of broad classes (five vowels, the stops, fricatives, nasals,
// liquids), so that how many phones a recognizer gets right can be counted
// across the two languages; and the edit distance that counts them.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The class of one of the engine's Spanish phoneme names ("`a", "BH", "Gn",
// ...): a vowel's class whatever its stress, a glide as its vowel. "" for a
// pause or a name it does not know.
std::string spanishPhoneClass(const std::string& phoneme);

// The classes of one phone of the recognizer's English set (CMU: "AA",
// "EY", "JH", ...): a diphthong gives two. None for silence, a filler
// ("+NSN+") or a phone it does not know.
std::vector<std::string> englishPhoneClasses(const std::string& phone);

// The classes of a sequence of Spanish phonemes or English phones, left
// out what has none.
std::vector<std::string> spanishClasses(const std::vector<std::string>& phonemes);
std::vector<std::string> englishClasses(const std::vector<std::string>& phones);

// The English phone that stands for a class in a pronunciation: the first
// of the set that has that class alone; "" for no class.
std::string englishPhoneOf(const std::string& phoneClass);

// The substitutions, deletions and insertions of an alignment with the
// fewest of them in all that turns the reference into the hypothesis.
struct Edits {
    size_t substitutions = 0, deletions = 0, insertions = 0;
    size_t total() const { return substitutions + deletions + insertions; }
    Edits& operator+=(const Edits& e);
};
Edits countEdits(const std::vector<std::string>& reference, const std::vector<std::string>& hypothesis);

}  // namespace bench
