// The names of a voice's files and the texts that name a sample rate and
// coding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Expands a file-name template into out (outSize bytes, at most outSize - 1
// characters; expansion stops at the first piece that does not fit):
//   %v  the voice name, cut to fit; a name beginning with "*" makes the whole
//       result empty, an empty name drops the directive
//   %f  the rate as two digits of kHz (16000 "16", 11025 "11", 8000 "08")
//   %h  the rate in decimal
//   %c, %C  the coding: a, u or l (either case) in lower case, another coding
//       text unchanged, "l" when there is none
//   %b  "i" for linear coding (none, empty or "l"), else nothing
// "%" before any other character drops both; a "%" that ends the template is
// dropped. Returns out.
char* SNVFormatVoiceFileName(char* out, size_t outSize, const char* nameTemplate, const char* voice, uint32_t rate,
                             const char* coding);
// "<rate>.<coding>" as FrequencyAndCoding tokens and conditions write it: the
// rate in decimal or "?" when 0; the coding as %c gives it, "?" when there is
// none (16000 and "L" give 16000.l, 0 and "a" give ?.a).
std::string SNVFreqCodingText(uint32_t rate, const char* coding);
// The rate that two digits of kHz stand for, as the configuration store
// reads them ("11" is 11025 Hz, "22" 22050 Hz, "08" 8000 Hz); other digits
// count whole kHz.
uint32_t SNVKilohertzRate(const std::string& digits);
