/*
 * Loads the two input files as Latin-1 words and finds a word's stressed letter, the index that
 * treeWord turns into a query. Both readers pass text through toLatin1 and then isLowerWord, which
 * also refuses the empty string of a failed conversion. The word list counts bad lines and goes
 * on, while the everyday words stop at the first one. WordList uses its set to recognise adverb
 * stems and words that exist without the accent.
 */
#include "word_lists.h"
#include <cstdio>
#include <fstream>
#include <sstream>
#include "snv/textconv.h"
#include "spelling_stress.h"
#include "tables.h"

namespace stressdata {
namespace {

// Shortest stem that makes a word in "-mente" an adverb ("de" + "mente" is none).
constexpr size_t kMinAdverbStem = 3;
// Must match the suffix that isMenteForm tests, since stressedLetter cuts this many bytes off.
constexpr size_t kMenteLength = 5;

// A UTF-8 line in Latin-1, or "" when some character has no Latin-1 form.
std::string toLatin1(const std::string& utf8) {
    std::string latin1(utf8.size(), '\0');
    char* out = latin1.data();
    SNVDecodeText(utf8.c_str(), &out, static_cast<uint32_t>(utf8.size()), "UTF-8");
    latin1.resize(std::char_traits<char>::length(latin1.c_str()));
    size_t characters = 0;
    // Counts characters by leaving out UTF-8 continuation bytes: "término" has 8 bytes but 7
    // characters, so its Latin-1 form must be 7 bytes long.
    for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    return latin1.size() == characters ? latin1 : std::string();
}

bool isLowerWord(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        const uint32_t flags = SpanishGraphemes()[static_cast<uint8_t>(c)].flags;
        if (!(flags & SNV_GRAPHEME_LETTER) || !(flags & SNV_GRAPHEME_LOWER)) return false;
    }
    return true;
}

}  // namespace

bool readWordList(const std::string& path, std::vector<std::string>& words) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "stressdata: cannot read the word list \"%s\"\n", path.c_str());
        return false;
    }
    size_t skipped = 0;
    for (std::string line; std::getline(file, line);) {
        const std::string word = toLatin1(line);
        if (isLowerWord(word)) {
            words.push_back(word);
        } else {
            ++skipped;
        }
    }
    if (words.empty()) {
        std::fprintf(stderr, "stressdata: the word list \"%s\" holds no word\n", path.c_str());
        return false;
    }
    if (skipped) std::printf("%zu lines of %s are not one lower-case word: skipped\n", skipped, path.c_str());
    return true;
}

bool readEverydayWords(const std::string& path, std::vector<EverydayWord>& words) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "stressdata: cannot read the everyday words \"%s\"\n", path.c_str());
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string typed, stressed, extra;
        fields >> typed >> stressed;
        EverydayWord word{toLatin1(typed), toLatin1(stressed)};
        // A third field makes the line invalid; a missing one leaves an empty string, which
        // isLowerWord refuses.
        if (!(fields >> extra) && isLowerWord(word.typed) && isLowerWord(word.stressed) &&
            everydayStressedLetter(word) >= 0) {
            words.push_back(word);
            continue;
        }
        std::fprintf(stderr, "stressdata: %s:%d: not a word and its stressed form\n", path.c_str(), number);
        return false;
    }
    return true;
}

int everydayStressedLetter(const EverydayWord& word) {
    if (stripAccents(word.typed) != stripAccents(word.stressed)) return -1;
    // The first accent counts, which in an adverb with two is the stem's. The index fits the typed
    // form too, as both spell the same letters at one byte each: "tréinta" gives 2.
    const size_t accent = word.stressed.find_first_of("\xE1\xE9\xED\xF3\xFA\xFD");
    return accent == std::string::npos ? -1 : static_cast<int>(accent);
}

int WordList::stressedLetter(const std::string& written) const {
    if (!isMenteForm(written)) return stressdata::stressedLetter(written);
    const std::string stem = written.substr(0, written.size() - kMenteLength);
    // The two-letter stem of "demente" gives -1, for which treeWord returns nothing.
    return stem.size() >= kMinAdverbStem && contains(stem) ? stressdata::stressedLetter(stem) : -1;
}

std::optional<TreeWord> WordList::asWritten(const std::string& written) const {
    if (stripAccents(written) != written) return std::nullopt;  // the written accent stands
    return treeWord(written, stressedLetter(written));
}

std::optional<TreeWord> WordList::typedPlain(const std::string& written) const {
    const std::string typed = stripAccents(written);
    // If the plain form is not in the list, the stress comes from the accented word; its index is
    // used on the typed form, so stripAccents must keep letters in place.
    return treeWord(typed, stressedLetter(contains(typed) ? typed : written));
}

}  // namespace stressdata
