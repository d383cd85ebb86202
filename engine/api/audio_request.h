// Whether a ttsSetAudio request changes the audio destination in force, so
// that an unchanged request costs nothing (no stop, no reopening).
#pragma once
#include <cstdint>
#include "snv/portable.h"

// A destination as ttsSetAudio names it: library, parameter text, coding.
struct SNVAudioTarget {
    const char* destination;
    const char* parameters;
    const char* coding;
};

// An empty text asks for no destination (no parameters), and an empty
// coding for linear samples ("l"); otherwise texts compare ignoring case.
inline bool SNVAudioRequestChanges(const SNVAudioTarget& current, const SNVAudioTarget& wanted, uint32_t sigRate,
                                   uint32_t acuRate) {
    auto text = [](const char* t) { return t ? t : ""; };
    auto differs = [&](const char* now, const char* asked) {
        return *text(asked) ? SNVStrCmpNoCase(text(now), text(asked)) != 0 : *text(now) != 0;
    };
    const char* coding = *text(wanted.coding) ? wanted.coding : "l";
    bool codingDiffers = SNVStrCmpNoCase(text(current.coding), coding) != 0;
    return codingDiffers || differs(current.destination, wanted.destination) ||
           differs(current.parameters, wanted.parameters) || sigRate != acuRate;
}
