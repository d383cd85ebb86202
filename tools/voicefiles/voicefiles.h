// What the two voice writers share: the file output, the sample codings of
// sample files, and the Spanish language descriptor that their voices
// include.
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

}  // namespace voicefiles
