// Pronunciation lexicons: files of entries that replace a chunk, or a run of
// chunks, by another text (a spelling, a phrase, a transcription in a control
// tag). A lexicon is loaded once per session and path through the session's
// lexicon caches and shared by its instances.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include "les/channel.h"
#include "snv/containers.h"

// An entry whose left side is one chunk.
struct LesLexiconPair {
    std::string left;  // folded and normalised; an exact entry's begins with "\x" and keeps its case
    std::string right;
};

// An entry whose left side is several chunks.
struct LesLexiconEntryType {
    std::string left;  // the whole left side, folded and normalised
    std::string right;
    std::vector<std::string> chunks;  // the left side's chunks
};

// The multi-word entries that begin with the same chunk, in the order they
// are tried: more chunks first, and among entries of as many chunks the
// greater left side (by bytes) first.
struct LesLexiconChain {
    std::vector<LesLexiconEntryType> entries;
    const std::string& firstChunk() const { return entries.front().chunks.front(); }
};

struct LesLexiconType {
    std::string path;
    std::vector<LesLexiconChain> heads;  // sorted by first chunk
    std::vector<LesLexiconPair> simple;  // sorted by left side
    std::vector<LesLexiconPair> exact;   // sorted by the left side after "\x"
    uint8_t scrambled = 0;               // set by the lexicon-handle code
    // The most chunks of any side of any entry (at least 1): every channel
    // that takes the lexicon needs a window this many times
    // les::kWindowChunksPerLexiconChunk records long.
    int32_t largestChunkCount = 1;
};

// The create callback of a lexicon cache (user value: the LesChannelType
// that asks): reads the file at path (opened with the channel's URL
// settings) into a new LesLexiconType in *lexicon and raises the channel's
// window for it. A file stored scrambled is refused. Errors are reported
// into the channel's log, except that a file that cannot be opened at all
// only answers LES_ERR_LEXICON_FILE; nothing is kept after an error.
SNVResult LesLoadLexicon(void** lexicon, const char* path, void* channel);
// The destroy callback; accepts null.
void LesFreeLexicon(void* lexicon, void* channel);

// The right side that replaces the window chunk, with the number of window
// records it covers in *consumed (0 without a match): the longest multi-word
// entry that the following chunks complete (control tags between them are
// passed over and covered), else an exact entry, else a simple entry. A
// chunk that a lexicon or pending text put in the window is never looked up.
// chunk lies in the channel's window; a chunk outside it is looked up alone.
const char* LesLookupLexicon(const LesChannelType& channel, const LesChunkType* chunk, const LesLexiconType* lexicon,
                             int32_t* consumed);

// Writes the entries back in the file's line form (each further entry of a
// multi-word chain indented by one blank); answers the number of chains plus
// one-chunk entries written.
int32_t LesSaveLexicon(const LesLexiconType* lexicon, FILE* file);

// The right side of the entry whose left side is the whole word: the word
// is cut into chunks as LES cuts a text (at most 100), and only an entry
// that every chunk matches counts (a multi-word entry, else an exact entry,
// else a simple one, compared as LesLookupLexicon compares). Null when none.
const char* LesFindLexiconEntry(const LesChannelType& channel, const LesLexiconType& lexicon, const char* word);
// Removes the entry of the word found the same way, except that simple
// entries are tried before exact ones; false when there is none.
bool LesRemoveLexiconEntry(const LesChannelType& channel, LesLexiconType& lexicon, const char* word);

namespace les {

// LesLoadLexicon for a file a text named (its tag or document): no message
// quotes a line of it, so that naming a file that is no lexicon shows
// nothing of it, and its address is fetched as one a text names.
SNVResult loadTextLexicon(void** lexicon, const char* path, LesChannelType& channel);

// Takes the lexicon of path from a lexicon cache (set up with LesLoadLexicon
// and LesFreeLexicon), loading it on first use, and raises the channel's
// window for it: whether this channel loaded it or another did. Release it
// with SNVCacheRelease(cache, path, channel).
SNVResult takeLexicon(SNVCache* cache, LesChannelType& channel, const char* path, LesLexiconType** lexicon);

// The lexicons a chunk is looked up in, in the order they are asked: those
// of the voice's lexicon handles from the last attached to the first (unless
// the channel has them off), then slot 1, then slot 0.
std::vector<const LesLexiconType*> consultedLexicons(const LesChannelType& channel);

// Raises the channel's windowMax to what the lexicon needs.
void raiseWindow(LesChannelType& channel, const LesLexiconType& lexicon);

// A text as lexicons compare it: folded to lower case through the grapheme
// table (when fold is set and the channel has a table), then normalised by
// the language's procedure 7.
std::string lookupForm(const LesChannelType& channel, std::string_view text, bool fold);

// The chunks of a text, control tags recognised.
std::vector<std::string> splitChunks(const std::string& text, const SNVGraphemeRow* graphemes);

}  // namespace les
