// G.711 A-law and mu-law samples to and from 16-bit linear values: the one
// codec of the 8-bit codings, for the stages that write samples and those that
// compare or smooth them.
#pragma once
#include <cstdint>

namespace snv {

int16_t alawToLinear(uint8_t code);
uint8_t linearToAlaw(int16_t value);
int16_t mulawToLinear(uint8_t code);
uint8_t linearToMulaw(int16_t value);

}  // namespace snv
