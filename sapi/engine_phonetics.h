// Phonemes between SAPI and the engine: SAPI phone ids (from pronunciations
// in SAPI lexicons and the Pronounce action) into engine phonetic text, and
// engine phonemes into SAPI phone and viseme ids for the phoneme and viseme
// events. The SAPI engine object CTTSEngine derives from EnginePhonetics, so
// that these are its members; it sets the language when a voice is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include "phone_tables.h"
#include "phonetic_utils.h"

namespace sapi {

struct PhoneViseme {
    uint16_t phone;
    uint16_t viseme;
    bool operator==(const PhoneViseme&) const = default;
};

// A string of SAPI phone ids (SPPHONEID), zero-free.
using PhoneIds = std::u16string_view;

class EnginePhonetics {
public:
    explicit EnginePhonetics(const PhoneticUtils& utils) : utils_(utils) {}

    // The language of the voice just loaded and the phone table it selects
    // (choosePhoneTable: some languages keep the previous voice's table).
    void setLanguage(LanguageId language);
    LanguageId language() const { return language_; }
    SapiPhoneTable phoneTable() const { return table_; }

    // The engine phoneme SAPI's IPA text names: the nearest phoneme for a
    // table language, the exact one otherwise; empty when there is none. IPA
    // beyond the units one code is packed from is not read.
    std::string IpaToEnginePhonetic(std::u16string_view ipa) const;
    // The engine phoneme one group of phone ids names; empty when none.
    std::string PhoneGroupToPhonetic(PhoneIds ids) const;
    // "\f" followed by each phoneme the ids name and "-": the engine's
    // phonetic input.
    std::string PhoneIdsToPhonetic(PhoneIds ids) const;
    // The SAPI phone and viseme of an engine phoneme; nothing for a language
    // of neither group (the caller keeps its values).
    std::optional<PhoneViseme> PhonemeToPhoneViseme(LanguageId language, IpaCode code) const;
    // The phonetic text of the last of a word's pronunciations followed by a
    // blank; empty without any.
    std::string PronunciationToPhonetic(std::span<const PhoneIds> pronunciations) const;

private:
    std::string phoneIdsOfTable(PhoneIds ids) const;
    std::string phoneIdsOfIpa(PhoneIds ids) const;

    const PhoneticUtils& utils_;
    LanguageId language_ = 0;
    SapiPhoneTable table_;
};

}  // namespace sapi
