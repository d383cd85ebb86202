// The AutoGuess directive: which of voice and language TOP guesses from the
// text, and by which unit of text.
#pragma once
#include <cstddef>
#include <cstdint>

// Units of text, numbered as the unit-end test numbers them.
enum SNVGuessUnit : uint8_t {
    SNV_UNIT_PARAGRAPH = 0,
    SNV_UNIT_PHRASE = 1,
    SNV_UNIT_CHUNK = 2,
    SNV_UNIT_SENTENCE = 3,
    SNV_UNIT_WORD = 4,
};

constexpr size_t SNV_AUTOGUESS_TEXT_SIZE = 256;

struct SNVAutoGuess {
    uint8_t voiceOn;
    uint8_t languageOn;
    uint8_t voiceUnit;     // SNVGuessUnit
    uint8_t languageUnit;  // SNVGuessUnit
    // A directive word that was not understood (empty when it was); TOP
    // reports it when it meets a block.
    char unknown[SNV_AUTOGUESS_TEXT_SIZE];
    // What followed ": " after the directive word.
    char list[SNV_AUTOGUESS_TEXT_SIZE];
};

// Both off, voice by sentence, language by phrase.
SNVAutoGuess SNVDefaultAutoGuess();

// Parses a text into the directive: the word before ": " ("LanguageWord",
// "BothSentencePhrase", "no", ...) and the list after it. Words compare
// ignoring case; an unknown word turns both modes off and is kept.
void SNVAutoGuessDirective(SNVAutoGuess* directive, const char* text);
// Writes the directive as such a text into text (size bytes, cut and
// terminated); parsing it again gives the same directive, unknown word and
// list included.
void SNVAutoGuessDirective(const SNVAutoGuess* directive, char* text, size_t size);
