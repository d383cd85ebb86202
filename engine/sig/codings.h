// The three sample codings of voices and destinations ('l' 16-bit linear in
// host order, 'a' G.711 A-law, 'u' G.711 mu-law) and the conversion with a
// gain that every kernel of the waveform step writes its output through.
//
// The kernels work on runs of samples: each run function chooses its loop by
// the coding and the gain once, so that the loops themselves hold no branch
// and no call and the compiler turns them into vector code.
#pragma once

#include <cstddef>
#include <cstdint>
#include "snv/snvdefs.h"

constexpr uint32_t SIG_UNITY_GAIN = 13107;

// Converts count samples of the source coding into the output coding with a
// gain (13107 for 1.0), saturating to 16 bits. byteSwap swaps stored 16-bit
// source samples; a decoder's output is passed as 'l' without it. Scrambled
// sample files are refused when they are opened, so a scrambled source is
// refused here too.
SNVResult SigConvertSamples(char sourceCoding, char outputCoding, const void* source, void* destination, uint32_t count,
                            uint32_t gain, uint8_t byteSwap, uint8_t scrambled);

namespace sig {

inline uint32_t bytesPerSample(char coding) { return coding == 'l' ? 2 : 1; }

// x x gain / 13107, saturated to -32768..32767.
int16_t applyGain(int32_t value, uint32_t gain);
inline int16_t saturate(int32_t value) {
    return static_cast<int16_t>(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

void swapBytes(int16_t* samples, size_t count);

// The stored sample at index, in the coding, as a 16-bit value.
int16_t expandSample(const uint8_t* stored, size_t index, char coding, bool byteSwap);
// Writes value at index of a buffer in the coding.
void storeSample(uint8_t* buffer, size_t index, char coding, int16_t value);

// Builds the table that the runs below write a coding with (a millisecond
// or so, once per process), so that no reading waits for it.
void prepareCodingTables(char coding);

// Runs of samples: count stored samples from index as 16-bit values, and
// count values written from index in the coding.
void expandSamples(const uint8_t* stored, size_t index, size_t count, char coding, bool byteSwap, int16_t* values);
void storeSamples(uint8_t* buffer, size_t index, size_t count, char coding, const int16_t* values);
// Each value x x gain / 13107, saturated.
void applyGain(int16_t* values, size_t count, uint32_t gain);
// Each value of into plus the one of added, saturated.
void mixSaturated(int16_t* into, const int16_t* added, size_t count);

}  // namespace sig
