/*
 * Turns a typed word and the index of its stressed letter into a tree query and the expected
 * answer, a count of vowels from that letter to the query's end.
 */
#include "tree_words.h"
#include "tables.h"

namespace stressdata {
namespace {

constexpr std::string_view kMente = "mente";
// Longer words are left unstressed by the procedure.
constexpr size_t kMaxStressedLength = 63;

bool isVowel(char c) { return SpanishGraphemes()[static_cast<uint8_t>(c)].flags & SNV_GRAPHEME_VOWEL; }

}  // namespace

int vowelCount(std::string_view text) {
    int count = 0;
    for (char c : text) count += isVowel(c) ? 1 : 0;
    return count;
}

bool isMenteForm(std::string_view word) { return word.size() > kMente.size() && word.ends_with(kMente); }

std::optional<TreeWord> treeWord(std::string_view typed, int stressed) {
    if (stressed < 0 || vowelCount(typed) <= 1 || typed.size() > kMaxStressedLength) return std::nullopt;
    const std::string_view query = isMenteForm(typed) ? typed.substr(0, typed.size() - kMente.size()) : typed;
    // An index inside "mente" or on a consonant gives nothing. For "rapidamente" with index 1 the
    // query is "rapida", and target and vowels are both 3, so an answer of 3 or more is accepted.
    if (static_cast<size_t>(stressed) >= query.size() || !isVowel(query[stressed])) return std::nullopt;
    return TreeWord{std::string(query), vowelCount(query.substr(stressed)), vowelCount(query)};
}

}  // namespace stressdata
