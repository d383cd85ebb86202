// What the two voice writers share: the file output, the sample codings of
// sample files, the Spanish language descriptor that their voices include
// and the Spanish lexicons that their descriptors name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace voicefiles {

// The file holds exactly bytes afterwards (its folder is made when missing);
// false, with the file named on stderr, when it cannot be written.
bool writeFile(const std::filesystem::path& file, const std::string& bytes);

// 16-bit little-endian samples, as linear sample files hold them.
std::string littleEndian(const std::vector<int16_t>& samples);
// One G.711 byte of a 16-bit sample.
uint8_t aLaw(int16_t sample);
uint8_t muLaw(int16_t sample);
// The samples in a sample file's coding letter: 'l', 'a' or 'u'.
std::string encodeSamples(const std::vector<int16_t>& samples, char coding);

// "Spanish.lde": the language that the castilian voices include with
// "*Spanish.lde".
extern const char* const kSpanishLanguageFile;
extern const char* const kSpanishLanguageDescriptor;

// The Spanish lexicons: "SpanishAbbreviations.lex" (abbreviations and
// symbols) and "SpanishNumerals.lex" (Roman numerals, ordinals and units, as
// regular expressions). The descriptor lines that
// name them, "Lexicon[0]" and "Lexicon[1]", for a Spanish voice to hold:
std::string spanishLexiconLines();
// Writes both into folder in the engine's 8-bit text; false, with the file
// named on stderr, when one cannot be written or a line holds a character
// that the engine's text cannot hold.
bool writeSpanishLexicons(const std::filesystem::path& folder);
// A UTF-8 text in the engine's 8-bit text (Latin-1, the euro sign as 0x80);
// false, with name and the line on stderr, when a character has no place
// there.
bool engineText(const char* name, const std::string& utf8, std::string& text);

}  // namespace voicefiles
