// Syllable nuclei from the spelling: runs of sounded vowels (an h between two
// of them does not part them), cut wherever two strong vowels meet.
#include "spelling_stress.h"
#include <string>
#include <vector>

namespace stressdata {
namespace {

constexpr std::string_view kVowelLetters = "aeiou\xE1\xE9\xED\xF3\xFA\xFC";
constexpr std::string_view kStrongVowels = "aeo\xE1\xE9\xF3";
constexpr std::string_view kAccented = "\xE1\xE9\xED\xF3\xFA\xFD";
constexpr std::string_view kUnaccented = "aeiouy";

bool isOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
char letterAt(std::string_view word, size_t i) { return i < word.size() ? word[i] : '\0'; }

// The u of que, qui, gue, gui.
bool isSilentU(std::string_view word, size_t i) {
    if (word[i] != 'u' || i == 0 || (word[i - 1] != 'q' && word[i - 1] != 'g')) return false;
    return isOneOf(letterAt(word, i + 1), "ei\xE9\xED");
}

// A letter heard as a vowel or a glide; y is one when no vowel follows it.
bool isSounded(std::string_view word, size_t i) {
    if (word[i] == 'y') return i + 1 == word.size() || !isOneOf(word[i + 1], kVowelLetters);
    return isOneOf(word[i], kVowelLetters) && !isSilentU(word, i);
}

// Strong vowels and accented weak ones stand in a syllable of their own
// beside another such vowel.
bool isStrongLike(char c) { return isOneOf(c, kStrongVowels) || c == '\xED' || c == '\xFA'; }

bool startsNucleus(std::string_view word, size_t previous, size_t current) {
    const char a = word[previous], b = word[current];
    return (isStrongLike(a) && isStrongLike(b)) || (a == b && (a == 'i' || a == 'u'));
}

using Nucleus = std::vector<size_t>;  // letter indexes

// An h between two vowels is silent and leaves them in one run ("desahucio"),
// unless a weak vowel and another vowel follow it ("cacahuete", "hierro").
bool joinsAcrossH(std::string_view word, size_t h) {
    const bool glideFollows = isOneOf(letterAt(word, h + 1), "iu") && isOneOf(letterAt(word, h + 2), kVowelLetters);
    return word[h] == 'h' && !glideFollows;
}

bool hasStrong(std::string_view word, const Nucleus& nucleus) {
    for (size_t i : nucleus) {
        if (isStrongLike(word[i])) return true;
    }
    return false;
}

std::vector<Nucleus> nucleiOf(std::string_view word) {
    std::vector<Nucleus> nuclei;
    size_t lastSounded = std::string_view::npos;
    for (size_t i = 0; i < word.size(); ++i) {
        if (!isSounded(word, i)) continue;
        const bool adjacent = lastSounded != std::string_view::npos &&
                              (lastSounded + 1 == i || (lastSounded + 2 == i && joinsAcrossH(word, i - 1)));
        if (!adjacent || startsNucleus(word, lastSounded, i)) {
            nuclei.emplace_back();
        } else if (isStrongLike(word[i]) && hasStrong(word, nuclei.back())) {
            // Two strong vowels never share a syllable: the weak ones between
            // them go with the second ("a-ia").
            Nucleus& previous = nuclei.back();
            Nucleus next;
            while (!isStrongLike(word[previous.back()])) {
                next.insert(next.begin(), previous.back());
                previous.pop_back();
            }
            nuclei.push_back(std::move(next));
        }
        nuclei.back().push_back(i);
        lastSounded = i;
    }
    return nuclei;
}

// The strong vowel of a nucleus, else its last weak vowel that is not a y.
size_t carrierOf(std::string_view word, const Nucleus& nucleus) {
    for (size_t i : nucleus) {
        if (isStrongLike(word[i])) return i;
    }
    for (auto i = nucleus.rbegin(); i != nucleus.rend(); ++i) {
        if (word[*i] != 'y') return *i;
    }
    return nucleus.back();
}

// Words ending in a vowel, or in n or s after a vowel, are stressed on their
// last syllable but one.
bool stressesPenultimate(std::string_view word) {
    const char last = word.back();
    if (isOneOf(last, "aeiou")) return true;
    return (last == 'n' || last == 's') && word.size() > 1 && isOneOf(word[word.size() - 2], kVowelLetters);
}

}  // namespace

int stressedLetter(std::string_view word) {
    const size_t accent = word.find_first_of(kAccented);
    if (accent != std::string_view::npos) return static_cast<int>(accent);
    const std::vector<Nucleus> nuclei = nucleiOf(word);
    if (nuclei.empty()) return -1;
    const size_t n = nuclei.size() >= 2 && stressesPenultimate(word) ? nuclei.size() - 2 : nuclei.size() - 1;
    return static_cast<int>(carrierOf(word, nuclei[n]));
}

std::string stripAccents(std::string_view word) {
    std::string plain(word);
    for (char& c : plain) {
        const size_t accent = kAccented.find(c);
        if (accent != std::string_view::npos) c = kUnaccented[accent];
    }
    return plain;
}

}  // namespace stressdata
