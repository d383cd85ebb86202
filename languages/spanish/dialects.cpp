/*
 * Turns the descriptor's text parameters into dialect and idiolect codes. Both lookups fetch their
 * value through SpanishDescriptorValue into a local buffer, then compare it, ignoring case, with a
 * word table whose order fixes the codes.
 */
#include "dialects.h"
#include <iterator>
#include "descriptor_record.h"
#include "snv/portable.h"

namespace {

// Indexed by SpanishDialect.
constexpr const char* kSubLanguageWords[SPANISH_DIALECTS] = {
    "castilian", "mexican", "argentine", "chilean", "americanspanish", "spanish",
};

constexpr const char* kIdiolectWords[] = {"idiolect1", "idiolect2", "idiolect3"};

int32_t DialectOfWord(const char* word) {
    for (int32_t d = 0; d < SPANISH_DIALECTS; ++d) {
        if (SNVStrCmpNoCase(word, kSubLanguageWords[d]) == 0) return d;
    }
    return -1;
}

}  // namespace

void SpanishDescriptorValue(const SNVDescriptorType* descriptor, const char* key, char value[SNV_CONFIG_VALUE_SIZE]) {
    // Callers pass uninitialised buffers, so this gives them an empty string when the descriptor
    // is null.
    value[0] = 0;
    if (descriptor == nullptr) return;
    SNVGetParam(key, value, descriptor->pairs, static_cast<int32_t>(descriptor->count));
}

int32_t SpanishSubLanguage(const SNVDescriptorType* descriptor) {
    char value[SNV_CONFIG_VALUE_SIZE];
    SpanishDescriptorValue(descriptor, "SubLanguage", value);
    size_t position = 0;
    // The first known word wins and unknown ones are skipped: "other,mexican;chilean" gives 1.
    while (const char* token = SNVNextToken(value, ",;", &position)) {
        int32_t dialect = DialectOfWord(token);
        if (dialect >= 0) return dialect;
    }
    return -1;
}

int32_t SpanishIdiolect(const SNVDescriptorType* descriptor) {
    char value[SNV_CONFIG_VALUE_SIZE];
    SpanishDescriptorValue(descriptor, "Idiolect", value);
    // The whole value must match, without splitting: "idiolect2" at index 1 gives 2,
    // "idiolect1,idiolect2" gives 0.
    for (size_t i = 0; i < std::size(kIdiolectWords); ++i) {
        if (SNVStrCmpNoCase(value, kIdiolectWords[i]) == 0) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}
