// Searching tables of words: binary over sorted tables, linear otherwise.
#include <string>
#include <string_view>
#include "snv/textconv.h"

namespace {

// string_view compares bytes as unsigned values, the order the tables are
// sorted in.
std::string_view entryAt(const char* const* table, int32_t i) {
    return table[i] ? std::string_view(table[i]) : std::string_view();
}

std::string foldedCopy(std::string_view word, const SNVGraphemeRow* chars) {
    std::string copy(word);
    for (char& c : copy) {
        const SNVGraphemeRow& row = chars[static_cast<uint8_t>(c)];
        if (row.flags & SNV_GRAPHEME_UPPER) c = static_cast<char>(row.lower);
    }
    return copy;
}

int32_t findEqual(std::string_view key, const char* const* table, int32_t count) {
    int32_t low = 0;
    int32_t high = count - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const int order = entryAt(table, middle).compare(key);
        if (order == 0) return middle;
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}

// A binary search that takes "entry is a prefix of the word" for equality
// can step past the one prefix the table holds (with "a", "ab", "b" and
// "ac..." it probes "ab" and turns away from "a"). Looking up each prefix of
// the word, longest first, finds the longest entry every time.
int32_t findLongestPrefix(std::string_view word, const char* const* table, int32_t count) {
    for (size_t n = word.size() + 1; n-- > 0;) {
        const int32_t found = findEqual(word.substr(0, n), table, count);
        if (found >= 0) return found;
    }
    return -1;
}

bool matches(std::string_view entry, std::string_view word, uint32_t options) {
    if (options & SNV_SEARCH_EXACT) return entry == word;
    if (options & SNV_SEARCH_PREFIX) return word.starts_with(entry);
    if (options & SNV_SEARCH_ABSENT) return word.find(entry) == std::string_view::npos;
    if (options & SNV_SEARCH_SUFFIX) return word.ends_with(entry);
    return word.starts_with(entry);
}

int32_t findInOrder(std::string_view word, const char* const* table, int32_t count, uint32_t options) {
    for (int32_t i = 0; i < count; ++i) {
        if (table[i] && matches(table[i], word, options)) return i;
    }
    return -1;
}

}  // namespace

extern "C" SNV_API int32_t SNVTableSearch(const char* word, const char* const* table, uint32_t options, int32_t count,
                                          const SNVGraphemeRow* chars) {
    if (!word || !table || count <= 0) return -1;
    // The caller's word may be a constant or shared: fold a copy.
    std::string folded;
    std::string_view key = word;
    if ((options & SNV_SEARCH_FOLD) && chars) {
        folded = foldedCopy(key, chars);
        key = folded;
    }
    const uint32_t linearOnly = SNV_SEARCH_ABSENT | SNV_SEARCH_SUFFIX | SNV_SEARCH_LINEAR;
    if (count < 4 || (options & linearOnly)) return findInOrder(key, table, count, options);
    if (options & SNV_SEARCH_EXACT) return findEqual(key, table, count);
    return findLongestPrefix(key, table, count);
}
