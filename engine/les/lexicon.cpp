// What loading and look-up share, the destroy callback, saving, and taking a
// lexicon from a session's cache.
#include "les/lexicon.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include "core/stage/channel_records.h"
#include "les/chunk_scanner.h"

// The unique_ptr's destructor does the delete, so a null lexicon is simply ignored. It undoes the
// release() with which a successful load hands the object out.
void LesFreeLexicon(void* lexicon, void* /*channel*/) {
    std::unique_ptr<LesLexiconType> owned(static_cast<LesLexiconType*>(lexicon));
}

// A line that fails to write is not counted and does not stop the rest. A chain of three entries
// and two simple entries give five lines but an answer of 3.
int32_t LesSaveLexicon(const LesLexiconType* lexicon, FILE* file) {
    if (!lexicon || !file) return 0;
    int32_t written = 0;
    auto write = [&](const char* format, const std::string& left, const std::string& right) {
        return std::fprintf(file, format, left.c_str(), right.c_str()) >= 0;
    };
    for (const LesLexiconChain& chain : lexicon->heads) {
        bool first = true;
        for (const LesLexiconEntryType& entry : chain.entries) {
            const bool ok = write(first ? "\"%s\" = \"%s\"\n" : " \"%s\" = \"%s\"\n", entry.left, entry.right);
            // Only a chain's first line counts; if that one fails, the chain stays uncounted even
            // when its further lines are written.
            if (first && ok) ++written;
            first = false;
        }
    }
    for (const auto* entries : {&lexicon->simple, &lexicon->exact})
        for (const LesLexiconPair& entry : *entries)
            if (write("\"%s\" = \"%s\"\n", entry.left, entry.right)) ++written;
    return written;
}

namespace les {

SNVResult takeLexicon(SNVCache* cache, LesChannelType& channel, const char* path, LesLexiconType** lexicon) {
    void* object = nullptr;
    if (SNVResult r = SNVCacheAcquire(cache, &object, path, &channel)) return r;
    *lexicon = static_cast<LesLexiconType*>(object);
    // The load callback raises the window only of the channel that loads, so a lexicon that is
    // already in the cache needs this.
    raiseWindow(channel, **lexicon);
    return SNV_OK;
}

std::vector<const LesLexiconType*> consultedLexicons(const LesChannelType& channel) {
    std::vector<const LesLexiconType*> lexicons;
    // handleLexicons points to the place that holds the list, so both the pointer and the list in
    // it may be null; either way only the slots are consulted.
    SNVList* handles = channel.handleLexicons && !channel.lexiconHandlesOff ? *channel.handleLexicons : nullptr;
    void* item = nullptr;
    for (bool more = handles && SNVListLast(handles, &item); more; more = SNVListPrevious(handles, &item)) {
        if (const LesLexiconType* lexicon = static_cast<SNVLexiconEntryType*>(item)->lexicon)
            lexicons.push_back(lexicon);
    }
    for (int slot : {1, 0})
        if (channel.lexicons[slot]) lexicons.push_back(channel.lexicons[slot]);
    return lexicons;
}

void raiseWindow(LesChannelType& channel, const LesLexiconType& lexicon) {
    // A side is one line of at most a few thousand characters: no overflow.
    channel.windowMax = std::max(channel.windowMax, kWindowChunksPerLexiconChunk * lexicon.largestChunkCount);
}

// The table is indexed by the unsigned byte, since a plain char may be negative.
std::string lookupForm(const LesChannelType& channel, std::string_view text, bool fold) {
    std::string form(text);
    if (fold && channel.graphemes)
        for (char& c : form) c = static_cast<char>(channel.graphemes[static_cast<uint8_t>(c)].lower);
    if (channel.procedures.normalizzaAccento) {
        // The procedure rewrites a word in place, in a buffer the size of a chunk's.
        const size_t length = form.size();
        // The buffer is zero-filled and has room for at least kMaxChunkChars characters and a
        // terminator, so a short text may grow in place.
        form.resize(std::max<size_t>(length, kMaxChunkChars) + 1, '\0');
        channel.procedures.normalizzaAccento(form.data());
        // Cuts the padding off again at the first zero, wherever the procedure left it.
        form.resize(strnlen(form.data(), form.size()));
    }
    return form;
}

std::vector<std::string> splitChunks(const std::string& text, const SNVGraphemeRow* graphemes) {
    std::vector<std::string> chunks;
    char chunk[LES_CHUNK_TEXT_SIZE];
    int32_t position = 0;
    // The scanner counts positions in 32 bits, so the length is capped before the cast.
    const int32_t length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    while (LesNextChunk(text.c_str(), length, chunk, &position, false, true, graphemes) != LesChunkKind::FINE)
        chunks.emplace_back(chunk);
    return chunks;
}

}  // namespace les
