// A language library for the tests of language binding, built as
// testlanguage in a folder of its own. Its one table function TestLanguage
// takes its orders from the descriptor that bound it: "TestVersion" is the
// version text it answers (default "6.3 test language"), "TestOmit" lists
// the procedure numbers it leaves out. Its channel table has a TOP channel
// that opens onto the record it is given and closes by clearing it, and a LES
// channel whose open fails with an error of LES. Its graphemes are the
// Latin-1 letters; its text procedures are visible in what they do: UTF text
// keeps a '?' for each character the engine text cannot hold (the runtime's
// decoder drops it), and ISO text has the euro sign of ISO-8859-15 (0xA4)
// remapped to the engine's (0x80).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
    {"", 0, 0, {}, 0, 0, {}},
    {"?", 1, 0, {}, 0, 0, {}},
    {"_", 2, 0, {}, 0, 0, {}},
    {"__", 3, 0, {}, 0, 0, {}},
    {"a", 4, 0, {}, FON_FEAT_VOWEL, 0, {}},
};
const TabellaFonemi kPhonemes = {kRows, FON_CODE_FIRST_PHONEME + 1};
// Latin-1: A-Z and 0xC0-0xDE (but 0xD7) fold to the letter 0x20 above.
struct Graphemes {
    SNVGraphemeRow rows[SNV_GRAPHEME_ROWS]{};
    Graphemes() {
        for (int c = 0; c < SNV_GRAPHEME_ROWS; ++c) rows[c].lower = rows[c].upper = static_cast<uint8_t>(c);
        for (int c = 0; c < SNV_GRAPHEME_ROWS; ++c) {
            const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
            if (!upper) continue;
            const auto lower = static_cast<uint8_t>(c + 0x20), upperForm = static_cast<uint8_t>(c);
            rows[c] = {lower, upperForm, {}, SNV_GRAPHEME_LETTER | SNV_GRAPHEME_UPPER};
            rows[lower] = {lower, upperForm, {}, SNV_GRAPHEME_LETTER | SNV_GRAPHEME_LOWER};
        }
    }
};
const Graphemes kGraphemes;

// A character the engine text lacks: one '?'.
SNVResult unicode2Byte(int32_t* length, const void* input, char** output, const char* encoding, void*) {
    const bool utf16 = !std::strcmp(encoding, "UTF-16");
    std::string out;
    if (utf16) {
        for (const auto* u = static_cast<const uint16_t*>(input); *u; ++u)
            out += *u < 0x100 ? static_cast<char>(*u) : '?';
    } else {
        for (const auto* b = static_cast<const uint8_t*>(input); *b;) {
            int extra = *b >= 0xF0 ? 3 : *b >= 0xE0 ? 2 : *b >= 0xC0 ? 1 : 0;
            uint32_t c = extra ? *b & (0x3F >> extra) : *b;
            for (++b; extra-- > 0 && *b; ++b) c = (c << 6) | (*b & 0x3F);
            out += c < 0x100 ? static_cast<char>(c) : '?';
        }
    }
    std::memcpy(*output, out.c_str(), out.size() + 1);
    *length = static_cast<int32_t>(out.size());
    return SNV_OK;
}

SNVResult textRemapChars(const char* input, uint32_t inputSize, char* output, uint32_t outputSize, void*) {
    if (outputSize < inputSize) return SNV_ERR_ARGUMENT;
    for (uint32_t i = 0; i < inputSize; ++i) output[i] = input[i] == '\xA4' ? '\x80' : input[i];
    return SNV_OK;
}

template <typename T>
SNVResult store(const T** where, const T* table) {
    *where = table;
    return SNV_OK;
}

SNVResult channels(const SNVLanguageChannelTable** t) { return store(t, &kChannels); }
SNVResult phonemes(const TabellaFonemi** t) { return store(t, &kPhonemes); }
SNVResult graphemes(const SNVGraphemeRow** t) { return store(t, kGraphemes.rows); }
// The required procedures are only looked up by these tests, never called.
SNVResult unused() { return SNV_OK; }

SNVProcedure procedureOf(uint32_t number) {
    switch (number) {
        case SNV_LANG_VERSION: return reinterpret_cast<SNVProcedure>(version);
        case SNV_LANG_INITIALIZATION_TABLE: return reinterpret_cast<SNVProcedure>(channels);
        case SNV_LANG_PHONEME_TABLE: return reinterpret_cast<SNVProcedure>(phonemes);
        case SNV_LANG_GRAPHEME_TABLE: return reinterpret_cast<SNVProcedure>(graphemes);
        case SNV_LANG_UNICODE2BYTE: return reinterpret_cast<SNVProcedure>(unicode2Byte);
        case SNV_LANG_TEXT_REMAP_CHARS: return reinterpret_cast<SNVProcedure>(textRemapChars);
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
