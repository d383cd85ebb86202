// Initialisms and internet addresses: abbreviations the language expands,
// initials read as a word or spelled, and chunks read sub-token by sub-token.
#include <cstdio>
#include <cstring>
#include <string>
#include "les/chunk_kinds.h"
#include "les/chunk_scanner.h"
#include "les/lexicon.h"
#include "les/tags.h"

namespace {

using les::ChunkInHand;

// The classes a sub-token's words take inside an initialism or an address.
struct SubTokenClasses {
    // word goes to sub-tokens read as words, phonetic to transcriptions. address also changes how
    // numbers are read and how spelled letters are classed.
    les::WordClasses word;
    les::WordClasses phonetic;
    bool address;
};

constexpr SubTokenClasses kInitialismParts = {les::kSubTokenWord, les::kPhoneticWord, false};
constexpr SubTokenClasses kAddressParts = {
    les::kAddressWord, {SNV_POS_NONTRO, SNV_CLASS_SIGLAU, SNV_POS_NONTRO, 0}, true};

// Answers true only if a word was added; otherwise the caller must still read the chunk. The
// procedure needs the following word to decide, so nothing is expanded when there is none.
bool addExpansion(const ChunkInHand& hand) {
    const LesChunkType* next = hand.nextWordChunk();
    auto* expand = hand.channel.procedures.espandiAbbreviazioni;
    if (!expand || !next || !next->text[0]) return false;
    const char* expansion = nullptr;
    expand(&hand.chunk(), next, &expansion);
    if (!expansion || !*expansion) return false;
    hand.add(expansion, les::kAbbreviation);
    return true;
}

// Tries the language's expansion first, then the letters as one word, then spelling. "U.S.A." is
// reduced to "USA" for the last two; a single letter skips the pronounceable test and is spelled.
void readDottedInitials(const ChunkInHand& hand) {
    if (addExpansion(hand)) return;
    const char* text = hand.channel.chunkText;
    std::string letters;
    for (const char* c = text; *c; ++c)
        if (LesIsLetter(static_cast<uint8_t>(*c), hand.channel.graphemes)) letters += *c;
    const bool dotted = std::strchr(text, '.') != nullptr;
    if (letters.size() > 1 && LesIsPronounceable(hand.channel, letters.c_str(), dotted)) {
        // The procedure works on the string's own buffer, and what it leaves there is added.
        if (hand.channel.procedures.normalizzaAccento) hand.channel.procedures.normalizzaAccento(letters.data());
        hand.add(letters.c_str(), les::kInitialism);
        return;
    }
    les::spellCharacters(hand, letters.c_str(), les::kSpelledLetter, true);
}

// A sub-token spelled: symbols by their names, letters as spelled letters,
// in an address the last of several getting SIGLAU.
void spellSubToken(const ChunkInHand& hand, LesChunkKind kind, const char* token, const SubTokenClasses& classes) {
    if (!classes.address) {
        const bool symbols = kind == LesChunkKind::SPECIALE;
        les::spellCharacters(hand, token, symbols ? les::kSubTokenWord : les::kSpelledLetter, !symbols);
        return;
    }
    // The word count is noted first so that lastWordSince can pick out what this sub-token added.
    // Its result is used untested because it is asked for only after spellCharacters answers more
    // than one.
    const uint16_t before = hand.channel.sentence.count;
    if (les::spellCharacters(hand, token, les::kSpelledLetter, false) > 1)
        les::lastWordSince(hand.channel, before)->class2 = SNV_CLASS_SIGLAU;
}

void addAddressNumber(const ChunkInHand& hand, const char* token) {
    const uint16_t before = hand.channel.sentence.count;
    les::addNumberWords(hand, NUMBER_READ_NONE, token, false);
    // The number may have added no word, hence the test.
    if (LesWordType* last = les::lastWordSince(hand.channel, before)) last->class2 = SNV_CLASS_NUMU;
}

void addSubTokenWord(const ChunkInHand& hand, char* token, const les::WordClasses& classes) {
    if (hand.channel.procedures.normalizzaAccento) hand.channel.procedures.normalizzaAccento(token);
    hand.add(token, classes);
}

void readSubTokens(const ChunkInHand& hand, const SubTokenClasses& classes, bool spelling) {
    // The loop walks a copy, so a change to chunkText while words are being added cannot disturb
    // the position in at.
    const std::string chunk = hand.channel.chunkText;
    char token[LES_CHUNK_TEXT_SIZE];
    int32_t at = 0;
    for (LesChunkKind kind; (kind = LesSubToken(hand.channel, chunk.c_str(), token, &at)) != LesChunkKind::FINE;) {
        if (kind == LesChunkKind::SKIP) continue;
        // Comes before the spelling test, so a transcription found by LesSubToken is used even
        // when the chunk is being spelled.
        if (kind == LesChunkKind::TAG) {
            les::addTagText(hand, token, classes.phonetic);
        } else if (kind == LesChunkKind::NUMERO && classes.address) {
            // In an initialism a number goes on to the branches below: spelled when spelling is
            // on, otherwise added as a word.
            addAddressNumber(hand, token);
        } else if (spelling || kind == LesChunkKind::SPECIALE ||
                   (kind == LesChunkKind::PAROLA && !LesIsPronounceable(hand.channel, token, false))) {
            spellSubToken(hand, kind, token, classes);
        } else {
            addSubTokenWord(hand, token, classes.word);
        }
    }
}

}  // namespace

// Cuts with subToken on, then looks words up in the lexicons. A phonetic entry replaces the text
// in output, which must therefore hold LES_CHUNK_TEXT_SIZE bytes however short the chunk is, and
// the kind becomes TAG so that readSubTokens passes it to addTagText.
LesChunkKind LesSubToken(const LesChannelType& channel, const char* chunk, char* output, int32_t* position) {
    const int32_t length = static_cast<int32_t>(std::strlen(chunk));
    const LesChunkKind kind = LesNextChunk(chunk, length, output, position, true, true, channel.graphemes);
    if (kind != LesChunkKind::PAROLA) return kind;
    LesChunkType word{};
    std::snprintf(word.text, sizeof word.text, "%s", output);
    word.kind = kind;
    for (const LesLexiconType* lexicon : les::consultedLexicons(channel)) {
        int32_t consumed = 0;
        const char* right = LesLookupLexicon(channel, &word, lexicon, &consumed);
        // An entry that consumed more than this one word does not fit a sub-token and is not used.
        if (right && consumed == 1 && les::hasTag(right, SNV_TAG_PHONETIC)) {
            std::snprintf(output, LES_CHUNK_TEXT_SIZE, "%s", right);
            return LesChunkKind::TAG;
        }
        // The first lexicon with an entry decides, even if that entry is not phonetic; later ones
        // are not asked.
        if (right) break;
    }
    return kind;
}

namespace les {

void classifyInitialism(const ChunkInHand& hand) {
    // When spelling is on, even proper initials go sub-token by sub-token, so their dots come out
    // as SPECIALE and are spelled as symbols.
    if (!hand.spelling && LesIsDottedInitials(hand.channel.chunkText, hand.channel.graphemes)) {
        readDottedInitials(hand);
        return;
    }
    readSubTokens(hand, kInitialismParts, hand.spelling);
}

// Passes false for spelling whatever the hand says.
void classifyAddress(const ChunkInHand& hand) { readSubTokens(hand, kAddressParts, false); }

}  // namespace les
