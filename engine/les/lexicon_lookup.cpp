// Looking a window chunk up in a lexicon: multi-word entries first (longest
// first), then exact entries, then simple ones. Texts compare by bytes.
#include <algorithm>
#include <cstring>
#include "les/lexicon.h"

namespace {

constexpr size_t kExactMarkLength = 2;  // "\x"

std::string_view textOf(const LesChunkType& chunk) { return {chunk.text, strnlen(chunk.text, sizeof chunk.text)}; }

// The records a multi-word entry may cover from chunk on: up to the window's
// last record, or the chunk alone when it is not in the window.
const LesChunkType* windowEnd(const LesChannelType& channel, const LesChunkType* chunk) {
    const LesChunkType* first = channel.window;
    const LesChunkType* end = first ? first + std::max(channel.windowRecords, 0) : nullptr;
    return first && chunk >= first && chunk < end ? end : chunk + 1;
}

// The window records the entry covers from chunk on (control tags between
// its chunks included), or 0 when the following chunks do not complete it.
int32_t coveredRecords(const LesChannelType& channel, const LesLexiconEntryType& entry, const LesChunkType* chunk,
                       const LesChunkType* end) {
    const LesChunkType* at = chunk;
    for (size_t i = 1; i < entry.chunks.size(); ++i) {
        do {
            ++at;
        } while (at < end && at->kind == LesChunkKind::TAG);
        if (at >= end || les::lookupForm(channel, textOf(*at), true) != entry.chunks[i]) return 0;
    }
    return static_cast<int32_t>(at - chunk + 1);
}

const char* lookupMultiWord(const LesChannelType& channel, const LesChunkType* chunk, const LesLexiconType& lexicon,
                            const std::string& folded, int32_t* consumed) {
    const auto& heads = lexicon.heads;
    auto head =
        std::lower_bound(heads.begin(), heads.end(), folded,
                         [](const LesLexiconChain& chain, const std::string& key) { return chain.firstChunk() < key; });
    if (head == heads.end() || head->firstChunk() != folded) return nullptr;
    const LesChunkType* end = windowEnd(channel, chunk);
    for (const LesLexiconEntryType& entry : head->entries) {
        if (int32_t covered = coveredRecords(channel, entry, chunk, end)) {
            *consumed = covered;
            return entry.right.c_str();
        }
    }
    return nullptr;
}

// The entry whose left side, after its first markLength characters, is key.
const LesLexiconPair* findOneChunkEntry(const std::vector<LesLexiconPair>& entries, const std::string& key,
                                        size_t markLength) {
    auto leftKey = [markLength](const LesLexiconPair& e) { return std::string_view(e.left).substr(markLength); };
    auto found = std::lower_bound(entries.begin(), entries.end(), key,
                                  [&](const LesLexiconPair& e, const std::string& k) { return leftKey(e) < k; });
    return found != entries.end() && leftKey(*found) == key ? &*found : nullptr;
}

}  // namespace

const char* LesLookupLexicon(const LesChannelType& channel, const LesChunkType* chunk, const LesLexiconType* lexicon,
                             int32_t* consumed) {
    int32_t ignored = 0;
    if (!consumed) consumed = &ignored;
    *consumed = 0;
    if (!chunk || !lexicon || chunk->carried) return nullptr;
    const std::string folded = les::lookupForm(channel, textOf(*chunk), true);
    if (const char* right = lookupMultiWord(channel, chunk, *lexicon, folded, consumed)) return right;
    const LesLexiconPair* entry =
        findOneChunkEntry(lexicon->exact, les::lookupForm(channel, textOf(*chunk), false), kExactMarkLength);
    if (!entry) entry = findOneChunkEntry(lexicon->simple, folded, 0);
    if (!entry) return nullptr;
    *consumed = 1;
    return entry->right.c_str();
}
