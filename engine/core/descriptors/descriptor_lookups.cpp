// Lookups built on the catalogue: a speaker's language and Windows language
// identifier, a description, and the canonical names of a language set.
#include <cstdlib>
#include <cstring>
#include <new>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptor_text.h"
#include "core/session/session.h"
#include "snv/portable.h"

namespace {

constexpr SNVResult kSpeakerValueMissing = 0xE0060011u;
constexpr const char* kUnknownDescription = "Unknown description";
constexpr uint32_t kAnswerSize = SNV_CONFIG_VALUE_SIZE;
constexpr uint32_t kCanonicalSize = 100;

// One key of one speaker; false when the speaker or its value is missing.
bool speakerValue(SNVSessionRecord* session, const char* speaker, const char* key, char* out) {
    std::string condition = std::string("Speaker=") + speaker;
    return SNVGlobalQuery(&session->catalogue, &session->log, session->settings.dataPath, key, condition.c_str(), out,
                          kAnswerSize, true, false, nullptr) > 0 &&
           out[0];
}

void copyCut(char* out, size_t size, const char* text) {
    if (!out || !size) return;
    std::strncpy(out, text, size - 1);
    out[size - 1] = 0;
}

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
        made[*count] = SNVParamPair{duplicate(canonical), duplicate(name)};
        ++*count;
        if (!made[*count - 1].name || !made[*count - 1].value) return SNV_ERR_NO_MEMORY;
        joined += (joined.empty() ? "" : ",") + canonical;
    }
    copyCut(out, outSize, joined.c_str());
    return SNV_OK;
}

}  // namespace

SNVResult SNVSpeakerLanguage(SNVSessionRecord* session, const char* speaker, char* language, char* subLanguage) {
    language[0] = 0;
    subLanguage[0] = 0;
    if (!speaker) return SNV_ERR_ARGUMENT;
    if (!speakerValue(session, speaker, "Language", language)) {
        language[0] = 0;
        subLanguage[0] = 0;
        return kSpeakerValueMissing;
    }
    if (!speakerValue(session, speaker, "SubLanguage", subLanguage)) {
        subLanguage[0] = 0;
        return kSpeakerValueMissing;
    }
    return SNV_OK;
}

int32_t SNVSpeakerWinLangid(SNVSessionRecord* session, const char* speaker) {
    char value[kAnswerSize];
    if (!speaker || !speakerValue(session, speaker, "WinLangid", value)) return 0;
    return static_cast<int32_t>(std::strtol(value, nullptr, 10));
}

const char* SNVGetDescription(SNVSessionRecord* session, char* out, const char* name) {
    const char* dataPath = session->settings.dataPath;
    if (dataPath[0] && name) {
        char value[SNV_CONFIG_VALUE_SIZE];
        for (const char* nameTemplate : {"%v.vde", "%v.lde"}) {
            std::string path = SNVDescriptorFilePath(dataPath, name, nameTemplate);
            if (!path.empty() && SNVSessionGet(value, "Description", path.c_str()) == SNV_OK) {
                copyCut(out, SNV_CONFIG_VALUE_SIZE, value);
                return out;
            }
        }
    }
    copyCut(out, SNV_CONFIG_VALUE_SIZE, kUnknownDescription);
    return kUnknownDescription;
}

SNVResult SNVLanguageList(SNVSessionCatalogue* catalogue, SNVParamPair** pairs, int32_t* count, const char* text,
                          char* out, size_t outSize, bool resolve, SNVLogContext* log, const char* dataPath) {
    if (!pairs || !count) return SNV_ERR_ARGUMENT;
    if (!resolve) {
        char value[SNV_CONFIG_VALUE_SIZE];
        SNVGetParam(text, value, *pairs, *count);
        copyCut(out, outSize, value);
        return SNV_OK;
    }
    SNVFreeLanguagePairs(pairs, count);
    copyCut(out, outSize, "");
    try {
        SNVResult r = resolveLanguages(catalogue, pairs, count, text, out, outSize, log, dataPath);
        if (r == SNV_ERR_NO_MEMORY) SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
        return r;
    } catch (const std::bad_alloc&) {
        SNVReport(SNV_LOG_ERROR, log, "Out of memory\n");
        return SNV_ERR_NO_MEMORY;
    }
}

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
