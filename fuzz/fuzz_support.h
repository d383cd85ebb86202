// What several fuzz targets share: the input as a file, a quiet log, the
// Spanish module bound once per process, and an engine instance on the test
// voices whose pipeline ends at the LES tap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "core/stage/language_module.h"
#include "snv/library.h"
#include "snv/log.h"
#include "stts.h"

namespace fuzz {

// Writes the bytes to this process's input file with the given extension
// and answers its path; the file is overwritten by the next input.
std::string writeInput(const uint8_t* data, size_t size, const char* extension);

// The bytes as a nul-ended text (a nul inside ends it early, as it would for
// a caller).
std::string textOf(const uint8_t* data, size_t size);

// A log context that writes nowhere.
SNVLogContext* quietLog();

// spanish.so, bound as the engine binds it; null procedures where the
// module could not be loaded (the target then has nothing to test, and says
// so once on stderr).
struct SpanishModule {
    SNVLibrary library{};
    const TabellaFonemi* phonemes = nullptr;
    const SNVGraphemeRow* graphemes = nullptr;
    SNVNormalizzaAccentoProcedure normalizzaAccento = nullptr;
    SNVCalcProsLabProcedure calcProsLab = nullptr;
    LesNumberOpsType* numbers = nullptr;
};
SpanishModule& spanish();

// One session on the test voices and one instance with the test voice fixvox
// active, read from TOP to LES with the LES tap writing nowhere: made at
// first use and kept for the process.
ttsHandleType engineInstance();

}  // namespace fuzz
