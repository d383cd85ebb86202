// The LES channel of an engine instance: what lexicon loading and look-up
// read and write of it. The rest of the channel (sentence, paragraph, string
// space, switches, language procedures) joins it with the sentence builder.
#pragma once

#include <cstdint>

#include "core/stage/language_module.h"
#include "core/stage/stage_records.h"
#include "snv/langtables.h"
#include "snv/log.h"
#include "snv/url.h"

namespace les {
// Records of the chunk window before any lexicon asks for more.
inline constexpr int32_t kWindowChunks = 15;
// Window records a lexicon needs for each chunk of its longest side.
inline constexpr int32_t kWindowChunksPerLexiconChunk = 15;
}  // namespace les

struct LesChannelType {
    SNVLogContext* log = nullptr;
    SNVUrlSettings* url = nullptr;                          // the instance's, for lexicon files given as addresses
    const SNVGraphemeRow* graphemes = nullptr;              // of the current language; null while none
    SNVNormalizzaAccentoProcedure normalizzaAccento = nullptr;  // language procedure 7, null when not bound
    const TabellaFonemi* voicePhonemes = nullptr;           // checks the transcriptions of lexicons

    // The chunk window: windowRecords records at window. Lexicons raise
    // windowMax; the window is then made that large before the next sentence.
    LesChunkType* window = nullptr;
    int32_t windowRecords = 0;
    int32_t windowMax = les::kWindowChunks;
};
