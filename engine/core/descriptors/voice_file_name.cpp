// File-name templates of voice data and the rate/coding texts.
#include "core/descriptors/voice_file_name.h"
#include <cstdlib>
#include <cstring>
#include <string_view>
#include "snv/config.h"

namespace {

// Pieces go into the buffer whole or not at all.
struct Expansion {
    char* out;
    size_t room;  // characters, the terminator not counted
    size_t length = 0;

    bool put(std::string_view piece) {
        // A refused piece leaves the buffer untouched, so the text so far stays terminated.
        if (length + piece.size() > room) return false;
        std::memcpy(out + length, piece.data(), piece.size());
        length += piece.size();
        out[length] = 0;
        return true;
    }
    // put() keeps length at or below room, so the subtraction cannot wrap and the cut piece always
    // fits. With room 7, "Alphabetical" becomes "Alphabe".
    bool putCut(std::string_view piece) { return put(piece.substr(0, room - length)); }
};

bool isLinear(const char* coding) {
    return !coding || !coding[0] || ((coding[0] == 'l' || coding[0] == 'L') && !coding[1]);
}

// The one-letter codings in lower case; any other coding text as it is.
std::string codingText(const char* coding, const char* none) {
    if (!coding || !coding[0]) return none;
    if (!coding[1]) {
        char c = coding[0] >= 'A' && coding[0] <= 'Z' ? static_cast<char>(coding[0] + ('a' - 'A')) : coding[0];
        // Another single letter falls through and keeps its case, so "X" stays "X".
        if (c == 'a' || c == 'u' || c == 'l') return std::string(1, c);
    }
    return coding;
}

std::string twoDigitKilohertz(uint32_t rate) {
    // Tens and units of kHz, the rest cut off: 22050 gives 2 and 2. From 100 kHz on the hundreds
    // are lost, so 192000 gives "92".
    return {static_cast<char>('0' + rate / 10000 % 10), static_cast<char>('0' + rate % 10000 / 1000)};
}

}  // namespace

char* SNVFormatVoiceFileName(char* out, size_t outSize, const char* nameTemplate, const char* voice, uint32_t rate,
                             const char* coding) {
    if (!out || outSize == 0) return out;
    out[0] = 0;
    if (!nameTemplate) return out;
    // The zero size was turned away above; otherwise this subtraction would wrap to a huge room.
    Expansion e{out, outSize - 1};
    for (const char* p = nameTemplate; *p; ++p) {
        if (*p != '%') {
            if (!e.put(std::string_view(p, 1))) break;
            continue;
        }
        if (!*++p) break;
        bool fits = true;
        switch (*p) {
            case 'v':
                if (voice && voice[0] == '*') {
                    // Drops what was already written, such as the "db/" of "db/%v".
                    out[0] = 0;
                    return out;
                }
                if (voice) fits = e.putCut(voice);
                break;
            case 'f': fits = e.put(twoDigitKilohertz(rate)); break;
            case 'h': fits = e.put(std::to_string(rate)); break;
            case 'c':
            case 'C': fits = e.put(codingText(coding, "l")); break;
            case 'b': fits = e.put(isLinear(coding) ? "i" : ""); break;
            default: break;
        }
        // The breaks inside the switch leave only the switch, so fits carries the failure out to
        // end the loop.
        if (!fits) break;
    }
    return out;
}

std::string SNVFreqCodingText(uint32_t rate, const char* coding) {
    return (rate ? std::to_string(rate) : std::string("?")) + "." + codingText(coding, "?");
}

uint32_t SNVKilohertzRate(const std::string& digits) {
    std::string name = "FrequencyAndCoding";
    std::string item = digits + "l";
    // The pair points into name and item, so both strings must live until SNVGetParam returns.
    SNVParamPair pair{name.data(), item.data()};
    char value[SNV_CONFIG_VALUE_SIZE];
    SNVGetParam("frequency", value, &pair, 1);
    auto rate = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    // A value below 1000 counts as kHz, so 24 becomes 24000 while 11025 stays. Text that is no
    // number gives 0.
    return rate < 1000 ? rate * 1000 : rate;
}
