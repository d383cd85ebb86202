// Finding and removing the entry of a whole word, for the lexicon-handle
// calls that edit a lexicon.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>
#include "les/lexicon.h"

namespace {

constexpr size_t kMostWordChunks = 100;
constexpr size_t kExactMarkLength = 2;  // "\x"

// The word's chunks as they stand and folded as lookups fold them.
struct WordChunks {
    // Exact entries are compared by this unfolded form; the two vectors have the same length and
    // index.
    std::vector<std::string> plain;
    std::vector<std::string> folded;
};

// A null word counts as empty and gives no chunks, which both callers treat as not found.
WordChunks cutWord(const LesChannelType& channel, const char* word) {
    WordChunks chunks;
    chunks.plain = les::splitChunks(word ? word : "", channel.graphemes);
    if (chunks.plain.size() > kMostWordChunks) chunks.plain.resize(kMostWordChunks);
    for (const std::string& chunk : chunks.plain) chunks.folded.push_back(les::lookupForm(channel, chunk, true));
    return chunks;
}

// The multi-word entry whose chunks are exactly the word's: its chain and
// place in it. Lexicon is LesLexiconType, const or not.
template <class Lexicon>
struct MultiWordPlace {
    // For a const lexicon these become const iterators, so one search serves both finding and
    // removing.
    decltype(std::declval<Lexicon&>().heads.begin()) chain;
    decltype(chain->entries.begin()) entry;
};

// A binary search finds the chain by first chunk, then a linear one finds the entry in it. It
// needs heads sorted by first chunk and no chain empty, because firstChunk() reads the front
// entry.
template <class Lexicon>
bool findMultiWord(Lexicon& lexicon, const WordChunks& chunks, MultiWordPlace<Lexicon>* place) {
    if (chunks.folded.size() < 2) return false;
    auto& heads = lexicon.heads;
    auto chain =
        std::lower_bound(heads.begin(), heads.end(), chunks.folded.front(),
                         [](const LesLexiconChain& c, const std::string& key) { return c.firstChunk() < key; });
    // lower_bound answers the first chain that is not less than the key, which may be a different
    // one.
    if (chain == heads.end() || chain->firstChunk() != chunks.folded.front()) return false;
    // The whole chunk lists must be equal: the word "a b" does not find the entry "a b c", nor the
    // other way round.
    auto entry = std::find_if(chain->entries.begin(), chain->entries.end(),
                              [&](const LesLexiconEntryType& e) { return e.chunks == chunks.folded; });
    if (entry == chain->entries.end()) return false;
    *place = {chain, entry};
    return true;
}

// Answers end() without a match, and the first of several equal entries. The list must be sorted
// by the key after the mark, and no left side may be shorter than markLength, or substr would
// throw.
template <class Entries>
auto findOneChunk(Entries& entries, const std::string& key, size_t markLength) {
    auto leftKey = [markLength](const LesLexiconPair& e) { return std::string_view(e.left).substr(markLength); };
    auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                  [&](const LesLexiconPair& e, const std::string& k) { return leftKey(e) < k; });
    return found != entries.end() && leftKey(*found) == key ? found : entries.end();
}

}  // namespace

// The answer points into the lexicon's own string, so it must not be used after an entry is
// removed: erasing destroys or moves strings.
const char* LesFindLexiconEntry(const LesChannelType& channel, const LesLexiconType& lexicon, const char* word) {
    const WordChunks chunks = cutWord(channel, word);
    if (chunks.plain.empty()) return nullptr;
    MultiWordPlace<const LesLexiconType> place;
    if (findMultiWord(lexicon, chunks, &place)) return place.entry->right.c_str();
    // The two remaining lists hold only left sides of one chunk, so a longer word cannot be in
    // them.
    if (chunks.plain.size() > 1) return nullptr;
    auto exact = findOneChunk(lexicon.exact, les::lookupForm(channel, chunks.plain[0], false), kExactMarkLength);
    if (exact != lexicon.exact.end()) return exact->right.c_str();
    auto simple = findOneChunk(lexicon.simple, chunks.folded[0], 0);
    return simple != lexicon.simple.end() ? simple->right.c_str() : nullptr;
}

// Removes one entry per call. Loading keeps duplicates, so after the first of two equal entries is
// gone the second is found. Erasing keeps the order that the binary searches rely on.
bool LesRemoveLexiconEntry(const LesChannelType& channel, LesLexiconType& lexicon, const char* word) {
    const WordChunks chunks = cutWord(channel, word);
    if (chunks.plain.empty()) return false;
    MultiWordPlace<LesLexiconType> place;
    if (findMultiWord(lexicon, chunks, &place)) {
        place.chain->entries.erase(place.entry);
        // An emptied chain must go at once, as the next search would call firstChunk() on it.
        // Erasing the entry leaves the chain's iterator valid.
        if (place.chain->entries.empty()) lexicon.heads.erase(place.chain);
        return true;
    }
    if (chunks.plain.size() > 1) return false;
    auto simple = findOneChunk(lexicon.simple, chunks.folded[0], 0);
    if (simple != lexicon.simple.end()) {
        lexicon.simple.erase(simple);
        return true;
    }
    // The unfolded chunk is the key here, because exact entries keep their case.
    auto exact = findOneChunk(lexicon.exact, les::lookupForm(channel, chunks.plain[0], false), kExactMarkLength);
    if (exact == lexicon.exact.end()) return false;
    lexicon.exact.erase(exact);
    return true;
}
