// What the classification of the chunk kinds shares: the chunk in hand, the
// word classes each source of words gets, and the ways words are added.
#pragma once

#include <string>
#include "core/stage/channel_records.h"
#include "core/text/labels.h"
#include "les/channel.h"
#include "les/sentence_words.h"

namespace les {

inline constexpr WordClasses kWholeWord = {SNV_POS_NONTRO, SNV_CLASS_X, SNV_POS_NONTRO, -1};
inline constexpr WordClasses kPhoneticWord = {SNV_POS_NONTRO, SNV_CLASS_X, SNV_POS_NONTRO, 0};
inline constexpr WordClasses kSymbolName = {SNV_POS_SOST, SNV_CLASS_X, SNV_POS_NONTRO, -1};
inline constexpr WordClasses kSpelledLetter = {SNV_POS_SOST, SNV_CLASS_SIGLAM, SNV_POS_NONTRO, -1};
inline constexpr WordClasses kInitialism = {SNV_POS_SOST, SNV_CLASS_SIGLAU, SNV_POS_NONTRO, -1};
inline constexpr WordClasses kAbbreviation = {SNV_POS_AGG, SNV_CLASS_X, SNV_POS_XSIN, -1};
inline constexpr WordClasses kHyphen = {SNV_POS_TRATTINO, SNV_CLASS_X, SNV_POS_NONTRO, 0};
inline constexpr WordClasses kSubTokenWord = {SNV_POS_NONTRO, SNV_CLASS_X, SNV_POS_NONTRO, -1};
inline constexpr WordClasses kAddressWord = {SNV_POS_SOST, SNV_CLASS_SIGLAU, SNV_POS_NONTRO, -1};
inline constexpr WordClasses kPauseWord = {SNV_POS_PAUSA, SNV_CLASS_FORTE, SNV_POS_INDEF, 0};

// The chunk being classified and how it is to be read.
struct ChunkInHand {
    LesChannelType& channel;
    const TopCommonInstanceType* paragraph;
    LesChunkType* window;
    int32_t position;
    bool spelling;  // an "s" tag or spell-all mode asks for it

    LesChunkType& chunk() const { return window[position]; }
    // The window's chunk after this one, passing over control tags; null
    // when the window holds none.
    const LesChunkType* nextWordChunk() const;
    // Adds a word at the chunk's offset; false when it did not fit.
    bool add(const char* text, WordClasses classes) const;
    // The name of a character as GetSymbolName gives it (accents
    // normalised), empty when it has none.
    std::string symbolName(char c, uint32_t reading) const;
    // Adds that name; false when it has none or it did not fit.
    bool addSymbolName(char c, uint32_t reading, WordClasses classes = kSymbolName) const;
};

// Spells text character by character through GetSymbolName with the
// reading flag set, each name with the given classes; the last name added
// gets class 2 SIGLAU when lastSiglau is set. Answers the names added.
int spellCharacters(const ChunkInHand& hand, const char* text, WordClasses classes, bool lastSiglau);

// Control-tag text waiting for the next word; when the waiting tags then
// hold a phonetic tag, the text itself is added as that word with the
// given classes.
void addTagText(const ChunkInHand& hand, const char* text, WordClasses phonetic);

// The last word the chunk added, or null when it added none since count.
LesWordType* lastWordSince(LesChannelType& channel, uint16_t count);

// Number words of a reading: class 2 NUMM, a "#" makes the word before it
// the last of a group (NUMP; with groupBoundary also boundary NEB). Answers
// whether the reading ended on a "#".
bool addNumberWords(const ChunkInHand& hand, int32_t numberKind, const char* number, bool groupBoundary);

// A Roman numeral under an ordinal or cardinal number kind becomes the
// number it stands for.
void readRomanNumeral(const ChunkInHand& hand);

void classifyNumber(const ChunkInHand& hand);
void classifySpecial(const ChunkInHand& hand);
void classifyWord(const ChunkInHand& hand);
void classifyInitialism(const ChunkInHand& hand);
void classifyAddress(const ChunkInHand& hand);

}  // namespace les

// Whether a text is read as a word rather than spelled: always with
// SpellingLevel 0, never with 2, and with 1 as the language's Pronunciabile
// says (dotted: the text came with dots).
bool LesIsPronounceable(const LesChannelType& channel, const char* text, bool dotted);

// The next sub-token of an initialism or address from *position (the
// scanner in sub-token mode, control tags recognised) into output
// (LES_CHUNK_TEXT_SIZE bytes). A word that lexicon slot 1, or else slot 0,
// gives a phonetic transcription for is replaced by it and answered TAG.
LesChunkKind LesSubToken(const LesChannelType& channel, const char* chunk, char* output, int32_t* position);
