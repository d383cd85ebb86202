// The voice-prompt dialect of the markup reader (root element "prompt"):
// pauses, prosody, emphasis and the reading of numbers, dates and
// currencies, written as control tags.
#pragma once
#include <cstdint>
#include "top/xml_reader.h"

extern const TopXmlDialect TopPromptDialect;

// A prompt prosody value read against the current value of its attribute.
struct TopPromptProsody {
    bool tag;        // a tag is written
    bool valueless;  // the tag is written without a value ("reset")
    int32_t value;   // the attribute's new current value
};
// standard: the instance's value of the attribute, taken by an empty value
// and by "reset".
TopPromptProsody XMLPromptProsodyValue(const char* value, int32_t current, int32_t standard);
