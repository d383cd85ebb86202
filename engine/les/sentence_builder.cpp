/*
 * Builds one sentence at a time from a paragraph, on a window of chunk records that slides over
 * the text. LesBuildSentence fills the window, first with text held over from the sentence before,
 * then from the channel's paragraph position, and takes each chunk through the lexicons and the
 * IPA rewrite to LesClassifyChunk. The window reads ahead, so at a sentence's end the paragraph
 * position goes back to the first unused chunk. Chunks made by replacements cannot be read again
 * from the paragraph; they are marked carried and wait in the pending text.
 */
#include "les/sentence_builder.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "core/text/labels.h"
#include "les/chunk_classes.h"
#include "les/chunk_scanner.h"
#include "les/lexicon.h"
#include "les/sentence_words.h"
#include "les/tags.h"
#include "phonetics/ipa_text.h"

namespace {

// Pending text is scanned only this far.
constexpr int32_t kPendingScanLimit = 512;
// Carried chunks joined into the pending text stay within this.
constexpr size_t kPendingJoinLimit = 509;

bool isWhite(char c) { return c == ' ' || (c >= 8 && c <= 13); }

LesChunkType fineChunk() {
    LesChunkType chunk;
    chunk.text[0] = 0;
    chunk.kind = LesChunkKind::FINE;
    chunk.offset = 0;
    chunk.carried = 0;
    return chunk;
}

// Reads the chunk at *position of text into chunk, with the offset where it
// starts (0 for a carried one); FINE at the end.
LesChunkKind readChunk(const LesChannelType& channel, const char* text, int32_t limit, int32_t* position,
                       LesChunkType& chunk, bool carried) {
    // The start is found before LesNextChunk moves *position past the chunk: from 4 in "word
    // next" the blanks at 4 and 5 are passed and the offset is 6.
    int32_t start = *position;
    while (start < limit && text[start] && isWhite(text[start])) ++start;
    bool cut = false;
    chunk.kind =
        LesNextChunk(text, limit, chunk.text, position, false, channel.params->taggedText, channel.graphemes, &cut);
    if (cut) {
        SNVReport(SNV_LOG_RESERVED, channel.log, "Too long word: read in pieces of at most %d characters\n",
                  chunk.kind == LesChunkKind::PAROLA ? les::kMaxWordChunkChars : les::kMaxChunkChars);
    }
    chunk.offset = carried ? 0 : static_cast<uint32_t>(start);
    chunk.carried = carried;
    return chunk.kind;
}

// Pending text first, then the paragraph from its position, then FINE
// records up to the window's end.
void loadWindow(LesChannelType& channel, const char* paragraph) {
    LesChunkType* window = channel.window;
    const int32_t max = channel.windowRecords;
    int32_t filled = 0;
    const int32_t pendingLength = static_cast<int32_t>(strnlen(channel.pendingText(), kPendingScanLimit));
    for (int32_t at = 0; filled < max;) {
        if (readChunk(channel, channel.pendingText(), pendingLength, &at, window[filled], true) == LesChunkKind::FINE)
            break;
        ++filled;
    }
    while (filled < max) {
        if (readChunk(channel, paragraph, channel.paragraphLength, &channel.paragraphPosition, window[filled], false) ==
            LesChunkKind::FINE) {
            // In a partial paragraph this may be just the end of what has arrived so far; in a
            // whole one FINE is the true end and starved stays false.
            channel.starved = channel.paragraphPartial;
            break;
        }
        ++filled;
    }
    // Also clears the record that the last failed read wrote into, so loops over the window stop
    // right after the filled part.
    std::fill(window + filled, window + max, fineChunk());
    channel.windowFilled = filled;
    channel.pendingText()[0] = 0;
}

// Up to the middle of the window the position advances; from there on the
// window slides, taking in the paragraph's next chunk at its end.
void advanceWindow(LesChannelType& channel, const char* paragraph, int32_t& position) {
    const int32_t max = channel.windowRecords;
    // With 10 records the position climbs from 0 to 5 and stays there while the records move,
    // which keeps five chunks before it and four after it.
    if (position < max / 2) {
        ++position;
        return;
    }
    LesChunkType next = fineChunk();
    // Behind a full window there may be more text, so a chunk is read for the one that leaves and
    // the count stays. A window not full has already met the end: nothing is read and the count
    // drops by one.
    if (channel.windowFilled == max) {
        if (readChunk(channel, paragraph, channel.paragraphLength, &channel.paragraphPosition, next, false) ==
            LesChunkKind::FINE) {
            channel.starved = channel.paragraphPartial;
            --channel.windowFilled;
        }
    } else {
        --channel.windowFilled;
    }
    std::memmove(channel.window, channel.window + 1, (max - 1) * sizeof(LesChunkType));
    channel.window[max - 1] = next;
}

// chunkText is the working copy for classification, so it has to be taken again after each rewrite
// of the record in hand.
void takeChunkText(LesChannelType& channel, const LesChunkType& chunk) {
    std::snprintf(channel.chunkText, sizeof channel.chunkText, "%s", chunk.text);
}

// Inside a single quotation a word's final apostrophe closes it.
void splitClosingApostrophe(LesChannelType& channel, int32_t position) {
    const char* text = channel.window[position].text;
    const size_t length = std::strlen(text);
    if (channel.singleQuote < 0 || length < 2 || text[length - 1] != '\'' || LesHasSentenceEnd(text)) return;
    // "dogs'" becomes "dogs '", two chunks in place of one. The mark then comes up as a chunk of
    // its own and, at length 1, is not split again.
    const std::string split = std::string(text, length - 1) + " '";
    channel.paragraphPosition = LesReplaceChunks(channel, split.c_str(), 1, channel.paragraphPosition, position);
    takeChunkText(channel, channel.window[position]);
}

void applyLexicons(LesChannelType& channel, int32_t position) {
    const LesChunkType* window = channel.window;
    // A carried chunk may already be a lexicon's answer. Looked up again, an entry that turns "a"
    // into "a a" would go on growing with each new "a".
    if (window[position].carried || channel.sentence.skip > 0) return;
    if (position > 0 && les::hasTag(window[position - 1].text, SNV_TAG_SPELL)) return;
    // The first lexicon with a match decides and the rest are not asked, so the order of
    // consultedLexicons is their priority.
    for (const LesLexiconType* lexicon : les::consultedLexicons(channel)) {
        int32_t consumed = 0;
        const char* right = LesLookupLexicon(channel, &window[position], lexicon, &consumed);
        if (!right || consumed <= 0) continue;
        channel.paragraphPosition = LesReplaceChunks(channel, right, consumed, channel.paragraphPosition, position);
        takeChunkText(channel, window[position]);
        return;
    }
}

// An IPA tag becomes a phonetic tag in the voice's phoneme names. Blanks of
// the IPA text arrive as "%20" (markup writes them so) and separate nothing.
void rewriteIpaTag(LesChannelType& channel, LesChunkType& chunk) {
    if (chunk.kind != LesChunkKind::TAG) return;
    int code = SNV_TAG_NONE;
    char value[les::kTagValueSize];
    bool brace = false;
    SNVParseControlTag(SNV_TAG_FORMAT, chunk.text, &code, value, sizeof value, &brace);
    if (code != static_cast<int>(SNV_TAG_IPA)) return;
    std::string ipa = value;
    // After a "=" the text the markup reader took the phonemes for: it stays
    // with the names, for the word's events.
    const size_t equals = ipa.rfind('=');
    // The last "=" divides the value: "a%20b=ab" gives "=ab" here and leaves "a%20b", which
    // becomes "ab". Without a "=", equals is npos and the resize below cuts nothing.
    const std::string written = equals == std::string::npos ? std::string() : ipa.substr(equals);
    ipa.resize(std::min(ipa.size(), equals));
    for (size_t at; (at = ipa.find("%20")) != std::string::npos;) ipa.erase(at, 3);
    const std::string names = FonIpaTextToPhonemes(ipa.c_str(), channel.voicePhonemes);
    std::snprintf(chunk.text, sizeof chunk.text, "%s%s%s%s%s ", "\\", "{", SNVControlTagName(SNV_TAG_PHONETIC),
                  names.c_str(), written.c_str());
    takeChunkText(channel, chunk);
}

// Carried chunks from the window's record first on wait in the pending text
// for the next sentence.
void keepCarried(LesChannelType& channel, int32_t first) {
    std::string pending;
    for (int32_t i = first; i < channel.windowRecords; ++i) {
        const LesChunkType& chunk = channel.window[i];
        if (!chunk.carried || chunk.kind == LesChunkKind::FINE) break;
        // The joining blank counts too: with 500 characters held, a chunk of 8 makes 509 and fits,
        // one of 9 makes 510 and ends the loop. A chunk is taken whole or not at all.
        const size_t grown = pending.size() + (pending.empty() ? 0 : 1) + std::strlen(chunk.text);
        if (grown > kPendingJoinLimit) break;
        if (!pending.empty()) pending += ' ';
        pending += chunk.text;
    }
    std::snprintf(channel.pendingText(), les::kPendingTextSize, "%s", pending.c_str());
}

// Where the next sentence starts after the one that ended at position: with
// the chunk after it (the window's look-ahead is read again), or with the
// chunk itself when it could not be stored at all (again is set).
void restartAfter(LesChannelType& channel, int32_t position, bool again) {
    const int32_t first = again ? position : position + 1;
    if (channel.window[position].carried) keepCarried(channel, first);
    // If the first unused paragraph chunk starts at 57 while the look-ahead has moved the position
    // to 120, reading resumes at 57. At a FINE no such chunk is left and the position stays.
    for (int32_t i = first; i < channel.windowRecords; ++i) {
        const LesChunkType& chunk = channel.window[i];
        if (chunk.kind == LesChunkKind::FINE) return;
        if (!chunk.carried) {
            channel.paragraphPosition = static_cast<int32_t>(chunk.offset);
            return;
        }
    }
}

// The chunks share one paragraph offset, that of the last record they replace. Being carried, they
// are passed over by the lexicons, and restartAfter does not take their offset as a place to read
// from.
std::vector<LesChunkType> replacementChunks(const LesChannelType& channel, const char* text, uint32_t offset) {
    std::vector<LesChunkType> chunks;
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    LesChunkType chunk;
    for (int32_t at = 0; readChunk(channel, text, length, &at, chunk, true) != LesChunkKind::FINE;) {
        chunk.offset = offset;
        int code = SNV_TAG_NONE;
        char value[les::kTagValueSize];
        bool brace = false;
        if (chunk.kind == LesChunkKind::TAG)
            SNVParseControlTag(SNV_TAG_FORMAT, chunk.text, &code, value, sizeof value, &brace);
        if (code == static_cast<int>(SNV_TAG_PHONETIC) || code == static_cast<int>(SNV_TAG_PHONETIC_GROUP))
            std::snprintf(chunk.text, sizeof chunk.text, "%s%s%s%s%s", "\\", "{", SNVControlTagName(code), value, "");
        chunks.push_back(chunk);
    }
    return chunks;
}

// Room at position for one more chunk: the records from there move up and
// the last one leaves the window. A paragraph chunk leaving is read again.
void makeRoom(LesChannelType& channel, int32_t position, int32_t* paragraphPosition) {
    const int32_t max = channel.windowRecords;
    const LesChunkType& last = channel.window[max - 1];
    // A FINE at the end is a free record, so the window gains a chunk. Otherwise the last chunk
    // falls out; if it came from offset 80 of the paragraph, the position goes back to 80 for a
    // later slide to read.
    if (last.kind == LesChunkKind::FINE) ++channel.windowFilled;
    else if (!last.carried) *paragraphPosition = static_cast<int32_t>(last.offset);
    channel.windowFilled = std::min(channel.windowFilled, max);
    std::memmove(channel.window + position + 1, channel.window + position, (max - 1 - position) * sizeof(LesChunkType));
}

}  // namespace

SNVResult LesAllocChunks(LesChannelType& channel) {
    // The new window is obtained before the old one is freed, so a failure leaves the channel as
    // it was. Old chunks are not copied: LesBuildSentence loads the window afterwards.
    auto* window = new (std::nothrow) LesChunkType[channel.windowMax];
    if (!window) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory\n");
        return SNV_ERR_NO_MEMORY;
    }
    delete[] channel.window;
    channel.window = window;
    channel.windowRecords = channel.windowMax;
    std::fill(window, window + channel.windowRecords, fineChunk());
    channel.windowFilled = 0;
    return SNV_OK;
}

int32_t LesReplaceChunks(LesChannelType& channel, const char* text, int32_t n, int32_t paragraphPosition,
                         int32_t position) {
    LesChunkType* window = channel.window;
    const int32_t max = channel.windowRecords;
    const int32_t end = std::min(position + std::max(n, 1), max);
    // All chunks are cut before a record is written, because the offset comes from a record that
    // is about to be overwritten.
    const std::vector<LesChunkType> chunks = replacementChunks(channel, text, window[end - 1].offset);
    size_t next = 0;
    int32_t slot = position;
    for (; slot < end; ++slot) {
        // A tag after the first record holds its place and the text flows around it: "A", tag, "B"
        // replaced by "x y" becomes "x", tag, "y".
        if (slot != position && window[slot].kind == LesChunkKind::TAG) continue;
        if (next < chunks.size()) {
            window[slot] = chunks[next++];
        } else {
            // When the new text is shorter, surplus records become SKIP instead of closing up, so
            // later records keep their index and the count of filled records still holds.
            const uint32_t offset = window[slot].offset;
            window[slot] = fineChunk();
            window[slot].kind = LesChunkKind::SKIP;
            window[slot].offset = offset;
            window[slot].carried = 1;
        }
    }
    // Three chunks written over one at position 5 put the second and third at 6 and 7; the record
    // that was at 6 ends up at 8.
    for (; next < chunks.size() && slot < max; ++next, ++slot) {
        makeRoom(channel, slot, &paragraphPosition);
        window[slot] = chunks[next];
    }
    return paragraphPosition;
}

SNVResult LesCloseSentence(const TopCommonInstanceType* paragraph, LesChannelType& channel, int32_t position) {
    bool spellChunk = false;
    LesParseSentenceTags(channel, &spellChunk);
    const char* waiting = channel.waitingTags;
    const bool silent =
        channel.sentence.count == 0 && (les::hasTag(waiting, SNV_TAG_AUDIO) || les::hasTag(waiting, SNV_TAG_SILENCE));
    // Has to be asked before addWord, which hands the waiting tags to the closing word and clears
    // them.
    const bool languageChange = les::hasTag(waiting, SNV_TAG_LANGUAGE);
    char pause[16];
    std::snprintf(pause, sizeof pause, "%s%s%s%d%s", "\\", "{", SNVControlTagName(SNV_TAG_PAUSE), silent ? 1 : 0, "");
    les::addWaitingTag(channel, pause);
    if (!les::addWord(channel, paragraph, static_cast<uint32_t>(position), ".",
                      {SNV_POS_PAUSA, SNV_CLASS_FORTE, SNV_POS_INDEF, 0})) {
        // addWord also refuses when the sentence has its most words. spaceFull is then not set,
        // and the sentence ends without this record and without a warning.
        if (!channel.spaceFull) return SNV_OK;
        SNVReport(SNV_LOG_RESERVED, channel.log, "Too many characters in this sentence\n");
        return LES_WARN_TOO_MANY_CHARACTERS;
    }
    LesWordType* closing = les::lastWord(channel);
    closing->accent = SNV_ACCENT_SKP;
    if (languageChange) closing->boundary = SNV_BOUNDARY_ABO;
    return SNV_OK;
}

SNVResult LesBuildSentence(LesChannelType& channel, const TopCommonInstanceType* paragraph) {
    const char* text = paragraph->paragraph;
    channel.paragraphLength = static_cast<int32_t>(std::strlen(text));
    channel.paragraphPartial = paragraph->partial != 0;
    channel.starved = false;
    channel.spaceFull = false;
    if (channel.windowRecords < channel.windowMax) {
        if (SNVResult r = LesAllocChunks(channel)) return r;
    }
    loadWindow(channel, text);
    SNVResult limit = SNV_OK;
    bool unstored = false;
    int32_t position = 0;
    for (;;) {
        // The window must never show the end of a paragraph that goes on.
        if (channel.starved) return SNV_OK;
        LesChunkType* window = channel.window;
        // Running out of chunks closes the sentence here. restartAfter is not needed, as no chunk
        // is left to read again.
        if (window[position].kind == LesChunkKind::FINE)
            return LesCloseSentence(paragraph, channel, channel.paragraphPosition);
        takeChunkText(channel, window[position]);
        splitClosingApostrophe(channel, position);
        applyLexicons(channel, position);
        // Comes after the lexicons so that an IPA tag brought in by a replacement is rewritten as
        // well.
        rewriteIpaTag(channel, window[position]);
        const uint16_t before = channel.sentence.count;
        limit = LesClassifyChunk(channel, paragraph, window, position);
        // The limit can strike when part of the chunk has already become words. Only if the count
        // has not moved does the chunk go to the next sentence; otherwise its first words would be
        // read twice.
        unstored = limit == LES_WARN_TOO_MANY_CHARACTERS && channel.sentence.count == before;
        if (channel.params->traceChunks)
            SNVReport(SNV_LOG_RESERVED, channel.log, "Chunk: \"%s\" Type: \"%s\"\n", channel.chunkText,
                      LesChunkKindName(window[position].kind));
        if (limit || (window[position].kind == LesChunkKind::PUNTEGGIATURA && LesHasSentenceEnd(window[position].text)))
            break;
        advanceWindow(channel, text, position);
    }
    restartAfter(channel, position, unstored);
    return limit;
}

int32_t LesSplitChunks(const LesChannelType& channel, LesChunkType* chunks, int32_t capacity, const char* text,
                       bool subToken) {
    // One record is held back for the closing FINE: in a large enough window, capacity 8 gives at
    // most 7 chunks, capacity 1 just the FINE, and capacity 0 returns with nothing written.
    const int32_t most = std::min(capacity, channel.windowRecords) - 1;
    if (!chunks || most < 0) return 0;
    const int32_t length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    int32_t count = 0;
    for (int32_t at = 0; count < most; ++count) {
        chunks[count].carried = 0;
        chunks[count].offset = static_cast<uint32_t>(at);
        chunks[count].kind = LesNextChunk(text, length, chunks[count].text, &at, subToken, true, channel.graphemes);
        if (chunks[count].kind == LesChunkKind::FINE) break;
    }
    chunks[count] = fineChunk();
    return count;
}
