// G.711 A-law and mu-law samples to and from 16-bit linear values, for the
// speed change's splice, which compares and smooths sample values.
#pragma once
#include <cstdint>

namespace acu {

int16_t alawToLinear(uint8_t code);
uint8_t linearToAlaw(int16_t value);
int16_t ulawToLinear(uint8_t code);
uint8_t linearToUlaw(int16_t value);

}  // namespace acu
