// A language library for the tests of language binding, built as
// testlanguage in a folder of its own. Its one table function TestLanguage
// takes its orders from the descriptor that bound it: "TestVersion" is the
// version text it answers (default "6.3 test language"), "TestOmit" lists
// the procedure numbers it leaves out. Its channel table has a TOP channel
// that opens onto the record it is given and closes by clearing it, and a LES
// channel whose open fails with an error of LES.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/descriptors/descriptors.h"
#include "core/stage/language_module.h"
#include "snv/portable.h"

namespace {

constexpr SNVResult kLesOpenFails = SNV_ERROR_CODE(SNV_MODULE_LES, 170);

const SNVDescriptorType* descriptor = nullptr;  // of the call being answered

const char* value(const char* key, char* buffer) {
    buffer[0] = 0;
    if (descriptor) SNVGetParam(key, buffer, descriptor->pairs, static_cast<int32_t>(descriptor->count));
    return buffer;
}

bool omitted(uint32_t number) {
    char list[SNV_CONFIG_VALUE_SIZE];
    value("TestOmit", list);
    size_t position = 0;
    while (const char* token = SNVNextToken(list, ",; ", &position)) {
        if (std::strtoul(token, nullptr, 10) == number) return true;
    }
    return false;
}

char versionText[SNV_VERSION_SIZE];

SNVResult version(char* out) {
    std::strcpy(out, versionText);
    return SNV_OK;
}

SNVResult openTop(void* record, void** channel) {
    *channel = record;
    return SNV_OK;
}

SNVResult closeTop(void* record, void* channel) {
    if (channel == record) *static_cast<void**>(record) = nullptr;
    return SNV_OK;
}

SNVResult openLes(void*, void**) { return kLesOpenFails; }

const SNVLanguageChannelTable kChannels = {{{openTop, closeTop}, {openLes, nullptr}}};

const FonPhonemeInfoType kRows[FON_CODE_FIRST_PHONEME + 1] = {
    {"", 0, 0, {}, 0, 0, {}}, {"?", 1, 0, {}, 0, 0, {}}, {"_", 2, 0, {}, 0, 0, {}},
    {"__", 3, 0, {}, 0, 0, {}}, {"a", 4, 0, {}, FON_FEAT_VOWEL, 0, {}},
};
const TabellaFonemi kPhonemes = {kRows, FON_CODE_FIRST_PHONEME + 1};
const SNVGraphemeRow kGraphemes[256] = {};

template <typename T>
SNVResult store(const T** where, const T* table) {
    *where = table;
    return SNV_OK;
}

SNVResult channels(const SNVLanguageChannelTable** t) { return store(t, &kChannels); }
SNVResult phonemes(const TabellaFonemi** t) { return store(t, &kPhonemes); }
SNVResult graphemes(const SNVGraphemeRow** t) { return store(t, kGraphemes); }
// The required procedures are only looked up by these tests, never called.
SNVResult unused() { return SNV_OK; }

SNVProcedure procedureOf(uint32_t number) {
    switch (number) {
        case SNV_LANG_VERSION: return reinterpret_cast<SNVProcedure>(version);
        case SNV_LANG_INITIALIZATION_TABLE: return reinterpret_cast<SNVProcedure>(channels);
        case SNV_LANG_PHONEME_TABLE: return reinterpret_cast<SNVProcedure>(phonemes);
        case SNV_LANG_GRAPHEME_TABLE: return reinterpret_cast<SNVProcedure>(graphemes);
        case SNV_LANG_PRONUNCIABILE:
        case SNV_LANG_INI_NUMERI:
        case SNV_LANG_ANALIZZA:
        case SNV_LANG_GET_SYMBOL_NAME: return reinterpret_cast<SNVProcedure>(unused);
        default: return nullptr;
    }
}

}  // namespace

SNV_LANGUAGE_EXPORT SNVProcedure TestLanguage(uint32_t number, void* user) {
    descriptor = static_cast<const SNVDescriptorType*>(user);
    if (omitted(number)) return nullptr;
    char text[SNV_CONFIG_VALUE_SIZE];
    std::snprintf(versionText, sizeof versionText, "%.*s", static_cast<int>(sizeof versionText - 1),
                  value("TestVersion", text)[0] ? text : "6.3 test language");
    return procedureOf(number);
}
