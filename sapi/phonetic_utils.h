// The bridge's one way into the engine's phonetic utilities
// (ttsPhoneticUtils): the names of an instance's phonemes and the packing of
// IPA text into codes. A test may answer the two name look-ups itself to
// stand for a language the engine has no module for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include "stts.h"

namespace sapi {

// One packed IPA segment, as the engine's events and utilities carry it.
using IpaCode = uint32_t;
inline constexpr IpaCode kIpaCodeNone = 0xFFFFFFFFu;
// Units of IPA text that one code is packed from, at most.
inline constexpr size_t kIpaCodeUnits = 7;

class PhoneticUtils {
public:
    explicit PhoneticUtils(ttsHandleType instance = nullptr) : instance_(instance) {}
    virtual ~PhoneticUtils() = default;

    // The engine instance whose voice and language the names come from.
    void setInstance(ttsHandleType instance) { instance_ = instance; }
    ttsHandleType instance() const { return instance_; }

    // The voice's phoneme with exactly this code; empty when there is none.
    virtual std::string phonemeName(IpaCode code) const;
    // The current language's phoneme nearest to this code; empty when none.
    virtual std::string nearestPhonemeName(IpaCode code) const;
    // The code of at most kIpaCodeUnits units (the rest is not read);
    // kIpaCodeNone when they are no IPA segment.
    virtual IpaCode ipaCode(std::u16string_view ipa) const;
    // The code's base symbols (one or two), without its diacritics.
    virtual std::u16string baseSymbols(IpaCode code) const;

private:
    ttsHandleType instance_;
};

}  // namespace sapi
