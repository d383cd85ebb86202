// The lexicon sources built into the voice writers (the table is written at
// build time from the files in lexicons/).
#pragma once

#include <cstddef>

namespace voicefiles {

struct LexiconSource {
    const char* name;  // the file name, as the descriptors give it
    const char* text;  // the file in UTF-8
};

// In the order of the descriptor keys "Lexicon[0]", "Lexicon[1]", ...
extern const LexiconSource kLexiconSources[];
extern const size_t kLexiconSourceCount;

}  // namespace voicefiles
