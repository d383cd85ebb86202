// The text forms a pipeline reads when it starts after TOP: the first byte
// chooses the first module (FON reads LES words, CAT FON phonemes, SIG CAT
// units, ACU raw samples), the rest is the file it reads, run on to ACU.
#include <iterator>
#include <string>
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace fuzz {

namespace {

constexpr const char* kFirstModules[] = {"FON", "CAT", "SIG", "ACU"};

}  // namespace

int stageText(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // An engine of its own: the structure it is given stays with it.
    static const Engine reader = openEngine(STTS_FUZZ_VOICES, ReadingEnd::acu);
    const char* first = kFirstModules[data[0] % std::size(kFirstModules)];
    const std::string file = writeInput(data + 1, size - 1, ".stage");
    if (ttsSetModularStructure(reader.instance, first, "ACU", file.c_str()) != TTS_OK) return 0;
    ttsRead(reader.instance, " ", TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT, TTS_PROCESSING_BLOCKING);
    // Back to no input file, so that the next input's file can be written.
    ttsSetModularStructure(reader.instance, "TOP", "ACU", nullptr);
    return 0;
}

}  // namespace fuzz
