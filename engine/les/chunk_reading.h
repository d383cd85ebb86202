// What a language procedure reads out for one chunk (the number-reading
// slot, procedures 30 and 31): blank-separated words, written once into a
// buffer of the size the procedure was promised and handed out one by one.
#pragma once

#include <algorithm>
#include <string>
#include "core/stage/language_module.h"
#include "les/channel.h"

namespace les {

class ChunkReading {
public:
    static constexpr size_t kSize = std::max<size_t>(SNV_NUMBER_READING_SIZE, LES_ELABORA_OUTPUT_SIZE);

    bool started() const { return started_; }
    // The buffer for the procedure: empty and at least kSize bytes.
    char* begin();
    // What the procedure answered: null when it wrote nothing.
    void written(const char* result);
    // The next word into word; false when none is left.
    bool next(std::string& word);

private:
    char text_[kSize] = {};
    size_t at_ = 0;
    bool started_ = false;
};

}  // namespace les

// The words of a number (the chunk at the window position, or a part of it), read by the
// language's number-reading slot in the given number kind ("#" marks the end
// of a group). The reading is made at the first call; false once its words
// are used up, and at once without a slot.
bool LesExpandNumber(LesChannelType& channel, LesChunkType* window, int32_t position, int32_t numberKind,
                     const char* number, les::ChunkReading& reading, std::string& word);
// The same for a word chunk through ElaboraParola.
bool LesExpandWord(LesChannelType& channel, LesChunkType* window, int32_t position, les::ChunkReading& reading,
                   std::string& word);
// The same for a chunk of special characters through ElaboraSpeciale.
bool LesExpandSpecial(LesChannelType& channel, LesChunkType* window, int32_t position, les::ChunkReading& reading,
                      std::string& word);
