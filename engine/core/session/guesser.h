// The language guesser: an outside library that tells which language a text
// is written in. A session binds it once; each engine record opens a handle
// of its own. Texts are 8-bit; the texts the library hands out stay its own
// and are copied at once.
#pragma once
#include <cstdint>
#include "snv/library.h"

// Library and table function alike.
constexpr const char* SNV_GUESSER_LIBRARY = "SonLanguageGuesser";

// The guesser's procedures by number; each answers 0 for success.
enum SNVGuesserProcedure : uint32_t {
    SNV_GUESSER_VERSION = 1,
    SNV_GUESSER_OPEN = 2,
    SNV_GUESSER_CLOSE = 3,
    SNV_GUESSER_DETECT = 4,
    SNV_GUESSER_RESULTS = 5,
    SNV_GUESSER_DETECT_IN_SET = 6,
    SNV_GUESSER_LANGUAGES = 7,
};
using SNVGuesserVersion = SNVResult (*)(char* version);  // SNV_VERSION_SIZE bytes
using SNVGuesserOpen = SNVResult (*)(void** handle);
using SNVGuesserClose = SNVResult (*)(void* handle);
using SNVGuesserDetect = SNVResult (*)(void* handle, const char* text, const char** language);
// With a null language: a number about the last detection; with a name: the
// confidence 0 to 100 of that language.
using SNVGuesserResults = SNVResult (*)(void* handle, const char* language, int32_t* number);
using SNVGuesserDetectInSet = SNVResult (*)(void* handle, const char* text, const char** language,
                                            const char* languageSet);
using SNVGuesserLanguages = SNVResult (*)(void* handle, const char** list);

// What the engine answers for the language list when the guesser has no
// procedure for it.
constexpr const char* SNV_GUESSER_DEFAULT_LANGUAGES =
    "ITALIAN;SPANISH;GERMAN;ENGLISH;FRENCH;PORTUGUESE;SWEDISH;CATALAN;GREEK;GREEKLISH";

// The session's part: LoadLanguageGuesser, whether the library could be
// bound, and the binding.
struct SNVLanguageGuesser {
    uint8_t load;
    uint8_t enabled;
    SNVLibrary library;
};

// Binds the library from libraryPath when load is set. A library that is
// missing or has no table function leaves the guesser disabled without a
// word: guessing is simply not available then.
void SNVBindLanguageGuesser(SNVLanguageGuesser* guesser, const char* libraryPath);
void SNVUnbindLanguageGuesser(SNVLanguageGuesser* guesser);

// Opens an engine record's handle (procedure 2) and traces the library's
// version (procedure 1). Nothing to do, 0, when the guesser is not loaded or
// not bound. A missing procedure is reported and its binding result
// returned; a failing one is reported and its result returned (a handle
// already opened stays in *handle for the close).
SNVResult SNVOpenLanguageGuesser(const SNVLanguageGuesser* guesser, void** handle, SNVLogContext* log);
// Closes an open handle (procedure 3) and clears it; 0 when there is none.
SNVResult SNVCloseLanguageGuesser(const SNVLanguageGuesser* guesser, void** handle, SNVLogContext* log);
