// SAPI phone-id strings, as applications' lexicons and the Pronounce action
// hand them to the bridge, turned into engine phonetic text in each kind of
// language; and engine IPA codes turned into SAPI phone and viseme ids.
#include <cstring>
#include <string>
#include "engine_phonetics.h"
#include "fuzz_target.h"

namespace fuzz {

namespace {

// Names every IPA code, so that each group and run reaches the packing and
// the joining of names.
struct AnyPhoneme : sapi::PhoneticUtils {
    std::string phonemeName(sapi::IpaCode code) const override { return std::to_string(code); }
    std::string nearestPhonemeName(sapi::IpaCode code) const override { return std::to_string(code); }
};

// Table languages with and without a table, IPA languages, and one of
// neither group.
constexpr sapi::LanguageId kLanguages[] = {1034, 1031, 1036, 1033, 1028, 1040, 2057, 1041};

}  // namespace

int sapiPhoneIds(const uint8_t* data, size_t size) {
    std::u16string ids(size / sizeof(char16_t), u'\0');
    std::memcpy(ids.data(), data, ids.size() * sizeof(char16_t));
    AnyPhoneme utils;
    sapi::EnginePhonetics phonetics(utils);
    for (sapi::LanguageId language : kLanguages) {
        phonetics.setLanguage(language);
        phonetics.PhoneIdsToPhonetic(ids);
        for (size_t at = 0; at + sizeof(sapi::IpaCode) <= size; at += sizeof(sapi::IpaCode)) {
            sapi::IpaCode code;
            std::memcpy(&code, data + at, sizeof code);
            phonetics.PhonemeToPhoneViseme(language, code);
        }
    }
    return 0;
}

}  // namespace fuzz
