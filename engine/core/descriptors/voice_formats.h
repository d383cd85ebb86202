// The rates and codings a voice offers: the FrequencyAndCoding tokens of its
// descriptor ("16000.l,8000.a"), which the scan of its sample files fills.
#pragma once
#include <cstdint>
#include <string>
#include "core/descriptors/descriptors.h"

// Whether the descriptor lists the rate and coding (a letter in any case, or
// a coding name). A descriptor that lists none says nothing either way: true.
bool SNVVoiceOffers(const SNVDescriptorType* descriptor, uint32_t sampleRate, const char* coding);
// What the descriptor lists, per rate in the order of first appearance:
// "16000 Hz linear, A-law, mu-law; 8000 Hz linear".
std::string SNVVoiceOffersText(const SNVDescriptorType* descriptor);
// "16500 Hz linear", "8000 Hz A-law": a rate and coding as a person reads them.
std::string SNVVoiceFormatText(uint32_t sampleRate, const char* coding);
