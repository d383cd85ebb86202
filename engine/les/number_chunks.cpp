// Number chunks: read by the language's number-reading slot into number
// words, and Roman numerals that an ordinal or cardinal reading asks for.
#include <cstring>
#include <string>
#include "les/chunk_kinds.h"
#include "les/chunk_reading.h"
#include "snv/numbers.h"
#include "snv/portable.h"

namespace {

constexpr const char* kRomanLetters = "XxVvCcIiLlDdMm";
// Not a word to be spoken: the expansion yields it where a group of number words ends.
constexpr const char* kGroupEnd = "#";

// Under other number kinds a text such as "XIV" is left as it is.
bool asksForRoman(int32_t numberKind) {
    return numberKind == NUMBER_READ_MASCULINE_ORDINAL || numberKind == NUMBER_READ_FEMININE_ORDINAL ||
           numberKind == NUMBER_READ_CARDINAL;
}

// Roman letters and one final dot, as in "XIV.": the dot goes.
void dropRomanDot(char* text) {
    // "XIV." has three letters followed by exactly ".", so it becomes "XIV"; a lone "." has no
    // letters and stays.
    const size_t letters = std::strspn(text, kRomanLetters);
    if (letters && !std::strcmp(text + letters, ".")) text[letters] = 0;
}

}  // namespace

namespace les {

// Adds the words one by one, with reading carrying the expansion's state from call to call.
// Answers whether the last item was a group end, so the caller can class the final word. Only the
// exact text "1" makes the words singular.
bool addNumberWords(const ChunkInHand& hand, int32_t numberKind, const char* number, bool groupBoundary) {
    LesChannelType& channel = hand.channel;
    const uint16_t before = channel.sentence.count;
    const uint8_t count = std::strcmp(number, "1") ? SNV_POS_XPLU : SNV_POS_XSIN;
    ChunkReading reading;
    std::string word;
    bool endedOnGroup = false;
    while (LesExpandNumber(channel, hand.window, hand.position, numberKind, number, reading, word)) {
        if (word == kGroupEnd) {
            // The mark applies to the word added just before it; a mark that comes before this
            // number has any word changes nothing.
            if (LesWordType* last = lastWordSince(channel, before)) {
                last->class2 = SNV_CLASS_NUMP;
                if (groupBoundary) last->boundary = SNV_BOUNDARY_NEB;
            }
            endedOnGroup = true;
            continue;
        }
        endedOnGroup = false;
        hand.add(word.c_str(), {SNV_POS_SOST, SNV_CLASS_NUMM, count, -1});
    }
    return endedOnGroup;
}

// Turns the chunk into a number in both places that hold its text, and in its kind: "XIV." becomes
// "14" and NUMERO. A value of 0 means no Roman numeral, and the chunk keeps its kind.
void readRomanNumeral(const ChunkInHand& hand) {
    LesChunkType& chunk = hand.chunk();
    if (!asksForRoman(hand.channel.numberKind)) return;
    if (chunk.kind != LesChunkKind::PAROLA && chunk.kind != LesChunkKind::SIGLA) return;
    char* text = hand.channel.chunkText;
    dropRomanDot(text);
    const uint32_t value = SNVRomanToInt(text);
    if (!value) return;
    SNVIntToText(static_cast<int32_t>(value), text);
    std::strcpy(chunk.text, text);
    chunk.kind = LesChunkKind::NUMERO;
}

void classifyNumber(const ChunkInHand& hand) {
    LesChannelType& channel = hand.channel;
    // Taken before adding, so that lastWordSince cannot answer a word of an earlier chunk.
    const uint16_t before = channel.sentence.count;
    const bool endedOnGroup = addNumberWords(hand, channel.numberKind, channel.chunkText, true);
    LesWordType* last = lastWordSince(channel, before);
    if (!last) return;
    const LesChunkType* next = hand.nextWordChunk();
    const bool numberFollows = next && next->kind == LesChunkKind::NUMERO;
    // Replaces the class the last word got when added. For the items a, b, "#", c with no number
    // after them, a stays NUMM, b is NUMP and c becomes NUMU; if a number chunk follows, c is
    // NUMP.
    last->class2 = endedOnGroup || numberFollows ? SNV_CLASS_NUMP : SNV_CLASS_NUMU;
}

}  // namespace les
