// What several fuzz targets share: the input as a file, a quiet log, the
// Spanish module bound once per process, and engine instances on the test
// voices that read to the LES or FON tap or through ACU.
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

// The path of a file of that name in this process's work folder.
std::string workFile(const char* name);

// A folder of this process that holds the test voices (links to their
// files) but no prerecorded-item list (.epd): an input may write its own
// list or add files there without touching the voices. Made at first use.
std::string voicesCopy();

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

// Where an instance's reading ends: at the tap of LES or FON, writing
// nowhere, or through CAT, SIG and ACU into audio blocks with no destination.
enum class ReadingEnd { les, fon, acu };

// An instance with the test voice fixvox active, and that voice's handle.
struct Engine {
    ttsHandleType instance = nullptr;
    ttsHandleType voice = nullptr;
};

// A new session on the voices of the data folder, and an engine on it
// reading to the end; a failure aborts (the target could test nothing).
Engine openEngine(const std::string& dataFolder, ReadingEnd end);

// One engine per reading end on one session of the test voices: made at
// first use and kept for the process.
const Engine& engine(ReadingEnd end);

// The instance of engine(ReadingEnd::les).
ttsHandleType engineInstance();

}  // namespace fuzz
