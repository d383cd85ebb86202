/*
 * Picks a linear format by consuming the engine's list from the left, one entry per pass.
 */
#include "voice_formats.h"
#include <algorithm>

namespace sapi {

std::optional<VoiceFormat> firstLinearFormat(std::string_view entries) {
    while (!entries.empty()) {
        const size_t end = std::min(entries.find_first_of(",;"), entries.size());
        const std::string_view entry = entries.substr(0, end);
        // With no separator left, end + 1 exceeds the size; the clamp empties the view, which ends
        // the loop.
        entries.remove_prefix(std::min(end + 1, entries.size()));
        const size_t dot = entry.find('.');
        if (dot == std::string_view::npos) continue;
        const std::string_view rate = entry.substr(0, dot), coding = entry.substr(dot + 1);
        // "16000.a;8000.l" fails here on its first entry and yields 8000 with "l".
        if (coding.empty() || coding == "a" || coding == "u" || (rate != "16000" && rate != "8000")) continue;
        return VoiceFormat{rate == "16000" ? 16000u : 8000u, std::string(coding)};
    }
    return std::nullopt;
}

}  // namespace sapi
