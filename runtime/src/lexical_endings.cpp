// Tables of word endings: the longest key that begins a word, and the value
// an entry's continuation list chooses for the rest of the word.
#include <string_view>
#include "snv/lexical.h"

namespace {

// string_view compares bytes as unsigned values, the order the tables are
// sorted in.
std::string_view keyOf(const SNVLexEntry& entry) {
    return entry.key ? std::string_view(entry.key) : std::string_view();
}

size_t keyLength(uint16_t code) { return code >> SNV_LEX_LENGTH_SHIFT; }
size_t keyLength(const SNVLexEntry& entry) { return keyLength(entry.code); }

// The index of the first entry whose key does not sort before word.
int32_t lowerBound(std::string_view word, const SNVLexEntry* entries, int32_t count) {
    int32_t low = 0;
    int32_t high = count;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (keyOf(entries[middle]) < word) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

size_t commonPrefix(std::string_view a, std::string_view b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// From entry i, whose key shares bound characters with the word, back over
// the shorter keys to the one that is a prefix of the word. The table's
// one-character keys end the walk; a table without them answers 0 rather
// than stepping before its first entry.
int32_t walkBack(std::string_view word, const SNVLexEntry* entries, int32_t i, size_t bound) {
    for (;;) {
        --i;
        while (i >= 0 && (keyLength(entries[i]) > bound || keyLength(entries[i]) == 0)) --i;
        if (i < 0) return 0;
        const size_t k = keyLength(entries[i]);
        const std::string_view key = keyOf(entries[i]);
        if (k <= key.size() && key[k - 1] == word[k - 1]) return i;
        bound = k - 1;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A character of an item's letters: anything but the blank that ends the
// item, '$' and the digits of its value.
bool isItemLetter(char c) { return c != '\0' && c != ' ' && c != '$' && !isDigit(c); }

int32_t digitsValue(const char* digits) {
    int32_t value = digits[0] - '0';
    if (isDigit(digits[1])) value = value * 10 + (digits[1] - '0');
    return value;
}

}  // namespace

extern "C" SNV_API int16_t SNVLexLookup(const char* word, const SNVLexEntry* entries, uint16_t count) {
    if (!word || !entries || count == 0) return 0;
    const std::string_view w = word;
    const int32_t first = lowerBound(w, entries, count);
    if (first < count && keyOf(entries[first]) == w) return static_cast<int16_t>(first);
    const int32_t i = first - 1;
    if (i < 0) return 0;
    const std::string_view key = keyOf(entries[i]);
    const size_t shared = commonPrefix(w, key);
    if (shared == key.size() || shared == 0) return static_cast<int16_t>(i);
    return static_cast<int16_t>(walkBack(w, entries, i, shared));
}

extern "C" SNV_API int32_t SNVLexCode(const char* word, const char* list, uint16_t code) {
    const int32_t fallback = code & SNV_LEX_DEFAULT_MASK;
    if (!list || !*list || !word) return fallback;
    const int32_t itemValue = (code >> SNV_LEX_ITEM_SHIFT) & SNV_LEX_ITEM_MASK;
    const std::string_view w = word;
    const size_t k = keyLength(code);
    const std::string_view rest = k < w.size() ? w.substr(k) : std::string_view();
    for (const char* item = list; *item;) {
        size_t n = 0;
        while (isItemLetter(item[n]) && n < rest.size() && item[n] == rest[n]) ++n;
        const char* stop = item + n;
        if (isDigit(*stop)) return digitsValue(stop);
        if (*stop == ' ' || *stop == '\0') return itemValue;
        if (*stop == '$' && n == rest.size()) return isDigit(stop[1]) ? digitsValue(stop + 1) : itemValue;
        while (*item && *item != ' ') ++item;
        if (*item == ' ') ++item;
    }
    return fallback;
}
