/*
 * Wraps the engine's single variadic-style utility call in typed methods, turning its integer
 * answers and filled buffers into strings and codes.
 */
#include "phonetic_utils.h"
#include <algorithm>

namespace sapi {
namespace {

// The answer is a pointer carried in an integer; null becomes an empty string, since std::string
// must not be built from null.
std::string nameAt(intptr_t answer) {
    const char* name = reinterpret_cast<const char*>(answer);
    return name ? name : "";
}

}  // namespace

std::string PhoneticUtils::phonemeName(IpaCode code) const {
    return nameAt(ttsPhoneticUtils(TTS_PHONETIC_PHONEME_NAME, instance_, code));
}

std::string PhoneticUtils::nearestPhonemeName(IpaCode code) const {
    return nameAt(ttsPhoneticUtils(TTS_PHONETIC_NEAREST_PHONEME, instance_, code));
}

IpaCode PhoneticUtils::ipaCode(std::u16string_view ipa) const {
    // The extra unit stays zero, ending even a full seven-unit text.
    char16_t units[kIpaCodeUnits + 1] = {};
    std::copy_n(ipa.begin(), std::min(ipa.size(), kIpaCodeUnits), units);
    return static_cast<IpaCode>(ttsPhoneticUtils(TTS_PHONETIC_IPA_CODE, units));
}

std::u16string PhoneticUtils::baseSymbols(IpaCode code) const {
    char16_t base[4] = {};  // two symbols and the end, with room to spare
    ttsPhoneticUtils(TTS_PHONETIC_BASE_SYMBOLS, code, base);
    return base;
}

}  // namespace sapi
