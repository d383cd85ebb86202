// The canonical names of a language set, looked up in the catalogue.
#include <cstdlib>
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptor_text.h"
#include "snv/portable.h"

namespace {

// Turns a text of language names into pairs of canonical name and given name, and frees such
// pairs. When asked to resolve, SNVLanguageList drops the old pairs, looks each name up with
// SNVGlobalQuery and writes the canonical names to out, joined by commas; otherwise it looks a
// name up in the pairs of an earlier call. The pairs and their strings belong to the caller, who
// returns them through SNVFreeLanguagePairs.
constexpr uint32_t kCanonicalSize = 100;

char* duplicate(const std::string& text) {
    auto* copy = static_cast<char*>(SNVMalloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The first "Language" of the records that a language name finds, or the
// name itself.
std::string canonicalLanguage(SNVSessionCatalogue* catalogue, SNVLogContext* log, const char* dataPath,
                              const std::string& name) {
    char answer[kCanonicalSize];
    std::string condition = "Language=" + name;
    if (SNVGlobalQuery(catalogue, log, dataPath, "Language", condition.c_str(), answer, sizeof answer, false, true,
                       nullptr) > 0) {
        // Several records may answer, and one value may itself be a list: "a,b;c" gives "a". The
        // text is empty despite a positive result when the first value did not fit, and the given
        // name is then used.
        std::string first(answer, std::strcspn(answer, ";,"));
        if (!first.empty()) return first;
    }
    return name;
}

SNVResult resolveLanguages(SNVSessionCatalogue* catalogue, SNVParamPair** pairs, int32_t* count, const char* text,
                           char* out, size_t outSize, SNVLogContext* log, const char* dataPath) {
    std::string_view given = text ? text : "";
    std::vector<std::string> names = SNVSplitTrimmed(given.substr(0, SNV_CONFIG_VALUE_SIZE - 1), "; ,");
    if (names.empty()) return SNV_OK;
    auto* made = static_cast<SNVParamPair*>(SNVMalloc(names.size() * sizeof(SNVParamPair)));
    if (!made) return SNV_ERR_NO_MEMORY;
    *pairs = made;
    std::string joined;
    for (const std::string& name : names) {
        std::string canonical = canonicalLanguage(catalogue, log, dataPath, name);
        // Handed to the caller's pointer before being filled, so that whatever exists after a
        // failure can be freed.
        made[*count] = SNVParamPair{duplicate(canonical), duplicate(name)};
        // Raised before the null test so that a pair with only one string made is also freed.
        // Entries from *count on are uninitialized and must not be read.
        ++*count;
        if (!made[*count - 1].name || !made[*count - 1].value) return SNV_ERR_NO_MEMORY;
        joined += (joined.empty() ? "" : ",") + canonical;
    }
    // Reached only when all names are done; on failure out keeps the empty text set by
    // SNVLanguageList.
    SNVCopyCut(out, outSize, joined.c_str());
    return SNV_OK;
}

}  // namespace

SNVResult SNVLanguageList(SNVSessionCatalogue* catalogue, SNVParamPair** pairs, int32_t* count, const char* text,
                          char* out, size_t outSize, bool resolve, SNVLogContext* log, const char* dataPath) {
    if (!pairs || !count) return SNV_ERR_ARGUMENT;
    if (!resolve) {
        char value[SNV_CONFIG_VALUE_SIZE];
        // The pairs are keyed by canonical name, so this answers the name that was originally
        // given.
        SNVGetParam(text, value, *pairs, *count);
        SNVCopyCut(out, outSize, value);
        return SNV_OK;
    }
    // Reads the old values, so both must be initialized before the first call. It also sets the
    // count to 0, where resolveLanguages starts filling.
    SNVFreeLanguagePairs(pairs, count);
    SNVCopyCut(out, outSize, "");
    try {
        SNVResult r = resolveLanguages(catalogue, pairs, count, text, out, outSize, log, dataPath);
        if (r == SNV_ERR_NO_MEMORY) SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
        return r;
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
        return SNV_ERR_NO_MEMORY;
    }
}

// Both are reset at the end, so a second call finds no pairs to free and the variables can be
// filled again.
void SNVFreeLanguagePairs(SNVParamPair** pairs, int32_t* count) {
    if (!pairs || !count) return;
    if (*pairs) {
        for (int32_t i = 0; i < *count; ++i) {
            SNVFree((*pairs)[i].name);
            SNVFree((*pairs)[i].value);
        }
    }
    SNVFree(*pairs);
    *pairs = nullptr;
    *count = 0;
}
