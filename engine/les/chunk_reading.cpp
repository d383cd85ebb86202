/*
 * Runs a language procedure once for a chunk and hands its output to the caller word by word. The
 * caller keeps one ChunkReading for each reading and repeats the same call until it answers false:
 * the first call fills the buffer, later ones just move on through it. A missing procedure leaves
 * an empty reading, so the first call already answers false.
 */
#include "les/chunk_reading.h"
#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool expand(LesChannelType& channel, LesChunkType* window, int32_t position, SNVElaboraProcedure procedure,
            les::ChunkReading& reading, std::string& word) {
    if (!reading.started()) {
        char* out = reading.begin();
        reading.written(procedure ? procedure(&channel.sentence, window, position, out, &window[position], 0)
                                  : nullptr);
    }
    return reading.next(word);
}

}  // namespace

namespace les {

// Setting started_ even before the procedure has run keeps an empty or failed reading from being
// made again.
char* ChunkReading::begin() {
    text_[0] = 0;
    at_ = 0;
    started_ = true;
    return text_;
}

void ChunkReading::written(const char* result) {
    // A module that forgot the terminator still ends within the buffer.
    text_[kSize - 1] = 0;
    // The result is tested for null and otherwise ignored; the words come from text_.
    if (!result) text_[0] = 0;
}

bool ChunkReading::next(std::string& word) {
    while (text_[at_] && isBlank(text_[at_])) ++at_;
    // Blanks at the end make no empty word, since they are skipped before this test.
    if (!text_[at_]) return false;
    const size_t start = at_;
    while (text_[at_] && !isBlank(text_[at_])) ++at_;
    word.assign(text_ + start, at_ - start);
    return true;
}

}  // namespace les

bool LesExpandNumber(LesChannelType& channel, LesChunkType* window, int32_t position, int32_t numberKind,
                     const char* number, les::ChunkReading& reading, std::string& word) {
    if (!reading.started()) {
        char* out = reading.begin();
        // The number kind and date order must be set by now; changing them after the first call
        // has no effect on this reading.
        auto* slot = channel.numbers.numberChunk;
        reading.written(slot ? slot(&channel.sentence, numberKind, position, channel.dateOrder, window, out, number)
                             : nullptr);
    }
    return reading.next(word);
}

bool LesExpandWord(LesChannelType& channel, LesChunkType* window, int32_t position, les::ChunkReading& reading,
                   std::string& word) {
    return expand(channel, window, position, channel.procedures.elaboraParola, reading, word);
}

bool LesExpandSpecial(LesChannelType& channel, LesChunkType* window, int32_t position, les::ChunkReading& reading,
                      std::string& word) {
    return expand(channel, window, position, channel.procedures.elaboraSpeciale, reading, word);
}
