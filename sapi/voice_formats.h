// The rates and codings a speaker is recorded in, as the engine's
// "FrequencyAndCoding" query lists them ("16000.l;8000.a,...").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sapi {

// An engine voice format: a rate and a coding ("l", "a", "u" or a decoder's).
struct VoiceFormat {
    uint32_t rate = 0;
    std::string coding;
    bool operator==(const VoiceFormat&) const = default;
};

// The first entry of the list, separated by "," or ";", whose coding is
// neither A-law nor mu-law and whose rate is 16000 or 8000; entries without
// a "." are passed over.
std::optional<VoiceFormat> firstLinearFormat(std::string_view entries);

}  // namespace sapi
