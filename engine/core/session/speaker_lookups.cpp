// Lookups of one speaker in a session's catalogue.
#include "core/session/speaker_lookups.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptor_text.h"
#include "snv/portable.h"

namespace {

// Answers questions about one speaker or voice in two ways. Language, sublanguage and Windows
// identifier come from a catalogue query for that speaker, while a description is read straight
// from a descriptor file below DataPath. The lookups keep no state of their own, and each result
// goes to the caller's buffer or return value.
constexpr const char* kUnknownDescription = "Unknown description";
constexpr uint32_t kAnswerSize = SNV_CONFIG_VALUE_SIZE;

// One key of one speaker; false when the speaker or its value is missing.
bool speakerValue(SNVSessionRecord* session, const char* speaker, const char* key, char* out) {
    std::string condition = std::string("Speaker=") + speaker;
    // For speaker Ana the condition is "Speaker=Ana". A match whose value is empty counts as
    // missing, hence the test of the first character.
    return SNVGlobalQuery(&session->catalogue, &session->log, session->settings.dataPath, key, condition.c_str(), out,
                          kAnswerSize, true, false, nullptr) > 0 &&
           out[0];
}

}  // namespace

SNVResult SNVSpeakerLanguage(SNVSessionRecord* session, const char* speaker, char* language, char* subLanguage) {
    language[0] = 0;
    subLanguage[0] = 0;
    if (!speaker) return SNV_ERR_ARGUMENT;
    if (!speakerValue(session, speaker, "Language", language)) {
        language[0] = 0;
        subLanguage[0] = 0;
        return SNV_ERR_SPEAKER_VALUE;
    }
    if (!speakerValue(session, speaker, "SubLanguage", subLanguage)) {
        // The language found before stays in its buffer, so a caller may get this error together
        // with a filled language.
        subLanguage[0] = 0;
        return SNV_ERR_SPEAKER_VALUE;
    }
    return SNV_OK;
}

int32_t SNVSpeakerWinLangid(SNVSessionRecord* session, const char* speaker) {
    char value[kAnswerSize];
    if (!speaker || !speakerValue(session, speaker, "WinLangid", value)) return 0;
    // "1034" gives 1034; a value that does not begin with a number gives 0, the same as no value.
    return static_cast<int32_t>(std::strtol(value, nullptr, 10));
}

const char* SNVGetDescription(SNVSessionRecord* session, char* out, const char* name) {
    const char* dataPath = session->settings.dataPath;
    if (dataPath[0] && name) {
        char value[SNV_CONFIG_VALUE_SIZE];
        for (const char* nameTemplate : {"%v.vde", "%v.lde"}) {
            std::string path = SNVDescriptorFilePath(dataPath, name, nameTemplate);
            // A voice descriptor that cannot be read is no failure yet: the language descriptor of
            // the same name is tried next.
            if (!path.empty() && SNVSessionGet(value, "Description", path.c_str()) == SNV_OK) {
                SNVCopyCut(out, SNV_CONFIG_VALUE_SIZE, value);
                return out;
            }
        }
    }
    SNVCopyCut(out, SNV_CONFIG_VALUE_SIZE, kUnknownDescription);
    // Here the constant is returned, not out, although both hold the text; a description that was
    // found returns out.
    return kUnknownDescription;
}
