// Loading a pronunciation lexicon. A first pass counts the entries so that
// the arrays are made once; the second reads them, the third step sorts.
// Both passes cut left sides into chunks the same way, so the counts of the
// first always cover what the second keeps.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include "core/text/control_tags.h"
#include "core/text/lexicon_file.h"
#include "core/text/lexicon_line.h"
#include "les/chunk_scanner.h"
#include "les/lexicon.h"
#include "phonetics/phonemes.h"
#include "snv/portable.h"

namespace {

// An entry with more chunks than this on its right is dropped with a message, and loading goes on.
constexpr int32_t kMostRightChunks = 8;
constexpr const char* kExactMark = "\\x";
// Must stay the length of kExactMark.
constexpr size_t kExactMarkLength = 2;

// Entries of several chunks are the difference of the two, so oneChunk must never exceed entries.
struct EntryCounts {
    int32_t entries = 0;
    int32_t oneChunk = 0;
};

// The order in which a chain's entries are tried: the longest first.
bool triedBefore(const LesLexiconEntryType& a, const LesLexiconEntryType& b) {
    // Lookup takes the first entry that the text completes, so "a b c" must come before "a b" or
    // it would never be reached.
    if (a.chunks.size() != b.chunks.size()) return a.chunks.size() > b.chunks.size();
    return a.left > b.left;
}

// A left side shorter than the mark compares unequal, without an exception.
bool isExact(const std::string& left) { return left.compare(0, kExactMarkLength, kExactMark) == 0; }

// Serves one load. It keeps the path and channel by pointer and reference, so it must not outlive
// the call that made it.
class Loader {
public:
    Loader(LesChannelType& channel, const char* path, bool namedByText)
        : channel_(channel), path_(path), log_(channel.log), namedByText_(namedByText) {}

    // The lexicon stays in lexicon_ until everything has succeeded, so an error return frees it
    // with the loader and leaves the caller's pointer as it was. Memory failures are turned into a
    // result code here and in readEntries, so that they do not leave the callback as exceptions.
    SNVResult load(void** lexicon) {
        try {
            lexicon_ = std::make_unique<LesLexiconType>();
            lexicon_->path = path_;
        } catch (const std::bad_alloc&) {
            SNVReport(SNV_LOG_ERROR, log_, "Out of memory for user lexicon\n");
            return LES_ERR_LEXICON_MEMORY;
        }
        EntryCounts counts;
        try {
            if (SNVResult r = countEntries(counts)) return r;
        } catch (const std::bad_alloc&) {
            SNVReport(SNV_LOG_ERROR, log_, "Out of memory for lexicon\n");
            return LES_ERR_LEXICON_MEMORY;
        }
        if (SNVResult r = readEntries(counts)) return r;
        // Comes after reading, when largestChunkCount is final, and before release() empties
        // lexicon_.
        les::raiseWindow(channel_, *lexicon_);
        *lexicon = lexicon_.release();
        return SNV_OK;
    }

private:
    // The first pass; it also refuses a scrambled file, whose lines cannot
    // be deciphered here. A file refused for what it is or for its size, and
    // a file that reaches the line bound, are reported here, once.
    SNVResult countEntries(EntryCounts& counts) {
        snv::LexiconFile lines(path_, channel_.url, log_, snv::LexiconFile::Opening::kRefusalsOnly, namedByText_);
        if (!lines.isOpen() || lines.refuseScrambled(log_)) return LES_ERR_LEXICON_FILE;
        std::string left, right;
        while (lines.next()) {
            // Lines with syntax errors are passed over silently here; the second pass reports them
            // with their number.
            if (!SNVParseLexiconLine(lines.line(), &left, &right, nullptr, false, channel_.graphemes) || left.empty())
                continue;
            ++counts.entries;
            // Counts on the normalised left side, as readEntry cuts it; counting the raw text
            // could give another number of chunks. Entries that readEntry later drops are counted
            // too, so the counts may be too high.
            if (LesCountChunks(les::lookupForm(channel_, left, false).c_str(), channel_.graphemes) == 1)
                ++counts.oneChunk;
        }
        return SNV_OK;
    }

    SNVResult readEntries(const EntryCounts& counts) {
        // Gets no log, so that what the first pass reported on opening is not reported again; a
        // failure to open this time is reported below.
        snv::LexiconFile lines(path_, channel_.url, nullptr, snv::LexiconFile::Opening::kEveryReason, namedByText_);
        if (!lines.isOpen()) {
            SNVReport(SNV_LOG_ERROR, log_, "Error opening lexicon file \"%s\". Check INI file or registry settings\n",
                      path_);
            return LES_ERR_LEXICON_FILE;
        }
        try {
            // The first pass does not tell exact from simple entries, so each of those lists gets
            // room for the full one-chunk count. With 10 entries, 7 of them of one chunk, room is
            // made for 3, 7 and 7.
            multiWord_.reserve(counts.entries - counts.oneChunk);
            lexicon_->simple.reserve(counts.oneChunk);
            lexicon_->exact.reserve(counts.oneChunk);
        } catch (const std::bad_alloc&) {
            SNVReport(SNV_LOG_ERROR, log_, "Out of memory for lexicon\n");
            return LES_ERR_LEXICON_MEMORY;
        }
        try {
            while (lines.next()) {
                // Checked before parsing, as the start of a cut line could pass for a complete
                // entry.
                if (lines.cut()) return syntaxError(lines.number(), "The line is too long.");
                if (SNVResult r = readEntry(lines.line(), lines.number())) return r;
            }
            // Needs the entries of the whole file, since those that share a first chunk may stand
            // far apart in it.
            buildChains();
            sortOneChunkEntries();
        } catch (const std::bad_alloc&) {
            SNVReport(SNV_LOG_ERROR, log_, "Out of memory for lexicon entries\n");
            return LES_ERR_LEXICON_MEMORY;
        }
        return SNV_OK;
    }

    // A syntax error or a left side without chunks ends the whole load. Too many chunks on the
    // right or an unknown phoneme drops only this entry and answers SNV_OK.
    SNVResult readEntry(const char* line, int32_t number) {
        std::string left, right, message;
        if (!SNVParseLexiconLine(line, &left, &right, &message, false, channel_.graphemes))
            return syntaxError(number, message.c_str());
        if (left.empty()) return SNV_OK;  // also the lines of regular-expression entries
        // No folding here, because an exact entry must keep its case. The call must match the one
        // in countEntries.
        left = les::lookupForm(channel_, left, false);
        std::vector<std::string> chunks = les::splitChunks(left, channel_.graphemes);
        // buildChains and lookup read the first chunk, so an entry without one cannot be kept.
        if (chunks.empty()) {
            SNVReport(SNV_LOG_ERROR, log_, "Invalid string in file %s at line %d\n", path_, number);
            return LES_ERR_LEXICON_SYNTAX;
        }
        const int32_t rightChunks = LesCountChunks(right.c_str(), channel_.graphemes);
        if (rightChunks > kMostRightChunks) {
            SNVReport(SNV_LOG_RESERVED, log_, "Invalid string in file %s at line %d: too many items on the right!\n",
                      path_, number);
            return SNV_OK;
        }
        // With 3 chunks on the left, 5 on the right and a maximum of 1 so far, the maximum becomes
        // 5. An entry dropped just below for its phonemes has already counted, which can only make
        // the window longer.
        lexicon_->largestChunkCount =
            std::max({lexicon_->largestChunkCount, static_cast<int32_t>(chunks.size()), rightChunks});
        if (!knownPhonemes(right)) {
            // For a file that a text named, the message gives the line number in place of the
            // right side, so nothing of the file's content is shown.
            if (namedByText_) {
                SNVReport(SNV_LOG_ERROR, log_, "Unknown phoneme in lexicon file \"%s\" at line %d\n", path_, number);
            } else {
                SNVReport(SNV_LOG_ERROR, log_, "Unknown phoneme in lexicon file \"%s\": \"%s\"\n", path_,
                          right.c_str());
            }
            return SNV_OK;
        }
        if (chunks.size() > 1) {
            multiWord_.push_back({std::move(left), std::move(right), std::move(chunks)});
        } else {
            // The mark is tested before left is moved away on the next line.
            std::vector<LesLexiconPair>& entries = isExact(left) ? lexicon_->exact : lexicon_->simple;
            entries.push_back({std::move(left), std::move(right)});
        }
        return SNV_OK;
    }

    // Answers the error code so that callers can report and return in one statement.
    SNVResult syntaxError(int32_t number, const char* reason) {
        SNVReport(SNV_LOG_ERROR, log_, "Syntax error in file %s at line %d. %s \n", path_, number, reason);
        return LES_ERR_LEXICON_SYNTAX;
    }

    // Every phoneme name of the transcription tags ("f", "F") must be the
    // voice's; without a voice there is nothing to check against.
    bool knownPhonemes(const std::string& right) const {
        if (!channel_.voicePhonemes) return true;
        // One buffer the size of the right side and its terminator serves the tags in turn.
        std::vector<char> value(right.size() + 1);
        // The parser answers where to go on; null or the end of the text stops the loop.
        for (const char* tag = right.c_str(); tag && *tag;) {
            int code = SNV_TAG_NONE;
            bool brace = false;
            const char* next = SNVParseControlTag(SNV_TAG_FORMAT, tag, &code, value.data(), value.size(), &brace);
            if (code == int(SNV_TAG_PHONETIC) || code == int(SNV_TAG_PHONETIC_GROUP)) {
                // Only the part before the first blank or tab is checked; without either, this
                // overwrites the terminator with itself.
                value[std::strcspn(value.data(), " \t")] = '\0';
                if (!FonParsePhoneticString(channel_.voicePhonemes, value.data(), nullptr)) return false;
            }
            tag = next;
        }
        return true;
    }

    // Entries that share their first chunk form one chain, in the order they
    // are tried; chains are sorted by that chunk.
    void buildChains() {
        // "new deal", "new york" and "new york city" become one chain in the order "new york
        // city", "new york", "new deal". The stable sort keeps equal entries in file order, so the
        // earlier one in the file wins.
        std::stable_sort(multiWord_.begin(), multiWord_.end(), [](const auto& a, const auto& b) {
            if (a.chunks.front() != b.chunks.front()) return a.chunks.front() < b.chunks.front();
            return triedBefore(a, b);
        });
        for (LesLexiconEntryType& entry : multiWord_) {
            // The sort has put equal first chunks side by side, so comparing with the last chain
            // is enough. A new chain gets its entry on the next statement, before firstChunk() is
            // called on it.
            if (lexicon_->heads.empty() || lexicon_->heads.back().firstChunk() != entry.chunks.front())
                lexicon_->heads.emplace_back();
            lexicon_->heads.back().entries.push_back(std::move(entry));
        }
        multiWord_.clear();
    }

    void sortOneChunkEntries() {
        // Both results are taken before they are combined; calling the functions inside the ||
        // would skip sorting the exact entries once the simple ones had duplicates.
        const bool simple = sortReportingDuplicates(lexicon_->simple, 0);
        const bool exact = sortReportingDuplicates(lexicon_->exact, kExactMarkLength);
        if (simple || exact) SNVReport(SNV_LOG_ERROR, log_, "Duplicates found in file %s\n", path_);
    }

    // Sorts by the left side after its first markLength characters; reports
    // each entry whose left side equals the one before it. Duplicates stay.
    bool sortReportingDuplicates(std::vector<LesLexiconPair>& entries, size_t markLength) {
        auto key = [markLength](const LesLexiconPair& e) { return e.left.c_str() + markLength; };
        auto keyView = [&](const LesLexiconPair& e) { return std::string_view(key(e)); };
        // The stable sort keeps duplicates in file order, and the binary searches answer the first
        // of them, so the earliest line counts.
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const auto& a, const auto& b) { return keyView(a) < keyView(b); });
        bool found = false;
        for (size_t i = 1; i < entries.size(); ++i) {
            // Three equal entries give two reports, one for each after the first.
            if (keyView(entries[i - 1]) != keyView(entries[i])) continue;
            // The text is not quoted for a file that a text named; the caller's summary line still
            // tells of the duplicates.
            if (!namedByText_)
                SNVReport(SNV_LOG_RESERVED, log_, "Duplicated entry in lexicon file: <%s>\n", key(entries[i]));
            found = true;
        }
        return found;
    }

    LesChannelType& channel_;
    // Not a copy: the caller's string must last through the load. The lexicon keeps its own.
    const char* path_;
    SNVLogContext* log_;
    const bool namedByText_;
    std::unique_ptr<LesLexiconType> lexicon_;
    // Entries of several chunks in file order, until buildChains moves them into the heads.
    std::vector<LesLexiconEntryType> multiWord_;
};

}  // namespace

// channel must point to a LesChannelType. After a failed load *lexicon is null, but with a null
// argument it is not written at all.
SNVResult LesLoadLexicon(void** lexicon, const char* path, void* channel) {
    if (!lexicon || !path || !channel) return LES_ERR_LEXICON_FILE;
    *lexicon = nullptr;
    Loader loader(*static_cast<LesChannelType*>(channel), path, false);
    return loader.load(lexicon);
}

// Differs from LesLoadLexicon only in the flag that keeps file content out of the messages and
// marks the address as named by a text.
SNVResult les::loadTextLexicon(void** lexicon, const char* path, LesChannelType& channel) {
    if (!lexicon || !path) return LES_ERR_LEXICON_FILE;
    *lexicon = nullptr;
    Loader loader(channel, path, true);
    return loader.load(lexicon);
}
