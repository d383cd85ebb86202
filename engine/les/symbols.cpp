// Chunks of special characters: the language's reading of them, runs read
// as a pause, currency signs left to the number beside them, hyphens, and
// the names of symbols.
#include <cstring>
#include <string>
#include "les/chunk_kinds.h"
#include "les/chunk_reading.h"
#include "snv/numbers.h"

namespace {

using les::ChunkInHand;

// A run this long is read as a pause, not symbol by symbol.
constexpr size_t kPauseRunChars = 3;
constexpr uint8_t kDegreeSign = 0xB0;
constexpr uint8_t kMasculineOrdinal = 0xBA;

bool addLanguageWords(const ChunkInHand& hand) {
    if (!hand.channel.procedures.elaboraSpeciale) return false;
    les::ChunkReading reading;
    std::string word;
    bool any = false;
    while (LesExpandSpecial(hand.channel, hand.window, hand.position, reading, word)) {
        any = true;
        hand.add(word.c_str(), les::kSymbolName);
    }
    return any;
}

// One pause for the whole run, unless a pause already stands before it.
void readAsPause(const ChunkInHand& hand) {
    const LesWordType* previous = les::lastWord(hand.channel);
    if (previous && previous->class1 != SNV_POS_PAUSA) hand.add(";", les::kPauseWord);
    hand.chunk().kind = LesChunkKind::PUNTEGGIATURA;
}

bool besideNumber(const ChunkInHand& hand) {
    const LesChunkType* window = hand.window;
    const int32_t at = hand.position;
    return (at > 0 && window[at - 1].kind == LesChunkKind::NUMERO) ||
           (at + 1 < hand.channel.windowRecords && window[at + 1].kind == LesChunkKind::NUMERO);
}

// A degree sign or ordinal indicator before a "c" is read as a temperature
// with the "c": its name in the reading form, and the "c" is passed over.
bool startsTemperature(const ChunkInHand& hand, const char* text) {
    const uint8_t first = static_cast<uint8_t>(text[0]);
    if ((first != kDegreeSign && first != kMasculineOrdinal) || text[1]) return false;
    const int32_t next = hand.position + 1;
    return next < hand.channel.windowRecords && !std::strcmp(hand.window[next].text, "c");
}

}  // namespace

namespace les {

void classifySpecial(const ChunkInHand& hand) {
    LesChannelType& channel = hand.channel;
    const char* text = channel.chunkText;
    if (!hand.spelling && addLanguageWords(hand)) return;
    if (!hand.spelling && std::strlen(text) >= kPauseRunChars) {
        readAsPause(hand);
        return;
    }
    if (SNVIsCurrency(text) && besideNumber(hand)) return;
    uint32_t reading = 0;
    if (startsTemperature(hand, text)) {
        reading = 1;
        channel.sentence.skip = 1;
    } else if (text[0] == '\\' || channel.singleQuote >= 0 || channel.doubleQuote >= 0) {
        reading = 1;
    }
    if (!std::strcmp(text, "-")) {
        hand.add(text, kHyphen);
        return;
    }
    for (const char* c = text; *c; ++c) hand.addSymbolName(*c, reading);
}

}  // namespace les
