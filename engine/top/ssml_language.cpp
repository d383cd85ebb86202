// The languages of SSML documents: a document names them by language tag
// ("es", "es-MX", "ES-es"), the voices' catalogue by its own names
// ("Spanish", and the dialect words of "SubLanguage"). A tag is matched
// against the catalogue as written, then by its primary subtag; the region
// of a tag picks, among the voices of the language, those of the region.
#include <algorithm>
#include <cstdlib>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptor_text.h"
#include "top/channel.h"
#include "top/ssml_dialect.h"

namespace top {
namespace {

constexpr size_t kAnswerSize = 4096;

// Windows language identifiers of the regions a language tag names, as
// voices give them in "WinLangid".
struct RegionLangid {
    const char* tag;
    int32_t langid;
};
constexpr RegionLangid kRegionLangids[] = {
    {"es-ES", 3082},  {"es-MX", 2058},  {"es-GT", 4106},  {"es-CR", 5130},  {"es-PA", 6154},
    {"es-DO", 7178},  {"es-VE", 8202},  {"es-CO", 9226},  {"es-PE", 10250}, {"es-AR", 11274},
    {"es-EC", 12298}, {"es-CL", 13322}, {"es-UY", 14346}, {"es-PY", 15370}, {"es-BO", 16394},
    {"es-SV", 17418}, {"es-HN", 18442}, {"es-NI", 19466}, {"es-PR", 20490}, {"es-US", 21514},
};

// The primary subtag of a language tag: what stands before its first '-'
// or '_'.
std::string primarySubtag(const std::string& tag) { return tag.substr(0, tag.find_first_of("-_")); }

int32_t regionLangid(const std::string& tag) {
    for (const RegionLangid& region : kRegionLangids) {
        if (SNVEqualNoCase(tag, region.tag)) return region.langid;
    }
    return 0;
}

// The "Language" of the language descriptors (and voices) that answer to
// name; a language's descriptor lists the tags it answers to in
// "SubLanguage" even where its voices name only their dialect there.
std::string catalogueLanguage(TopChannelType& channel, const std::string& name) {
    const auto* session = static_cast<const TopSessionRecord*>(channel.common.session);
    const TopChannelShared* shared = channel.shared ? &channel.shared->top : nullptr;
    if (!session || !session->catalogue) return "";
    char answer[kAnswerSize] = {};
    if (SNVGlobalQuery(session->catalogue, channel.log, shared ? shared->dataPath : nullptr, "Language",
                       ("Language=" + name).c_str(), answer, sizeof answer, false, true, nullptr) <= 0) {
        return "";
    }
    const std::vector<std::string> values = SNVSplitTrimmed(answer, ",;");
    return values.empty() ? "" : values.front();
}

bool voicesAnswer(TopChannelType& channel, const std::string& name) {
    return !queryValues(channel, "Speaker", "Language=" + name).empty();
}

}  // namespace

SsmlLanguage resolveLanguage(TopChannelType& channel, const std::string& tag) {
    SsmlLanguage language{tag, regionLangid(tag)};
    if (tag.empty() || voicesAnswer(channel, tag)) return language;
    const std::string primary = primarySubtag(tag);
    if (primary != tag && !primary.empty() && voicesAnswer(channel, primary)) {
        language.name = primary;
        return language;
    }
    for (const std::string& name : {tag, primary}) {
        if (name.empty()) continue;
        if (std::string found = catalogueLanguage(channel, name); !found.empty()) {
            language.name = found;
            return language;
        }
    }
    return language;
}

bool speaksLanguage(TopChannelType& channel, const std::string& speaker, const SsmlLanguage& language) {
    if (language.name.empty()) return false;
    return !queryValues(channel, "Speaker", "Speaker=" + speaker + ",Language=" + language.name).empty();
}

bool ofRegion(TopChannelType& channel, const SsmlLanguage& language, const std::string& speaker) {
    if (!language.regionLangid) return false;
    const std::vector<std::string> langid = queryValues(channel, "WinLangid", "Speaker=" + speaker);
    return !langid.empty() && std::atoi(langid.front().c_str()) == language.regionLangid;
}

std::vector<std::string> speakersOf(TopChannelType& channel, const SsmlLanguage& language,
                                    const std::string& condition) {
    if (language.name.empty()) return {};
    std::vector<std::string> speakers = queryValues(
        channel, "Speaker",
        "Language=" + language.name + (condition.empty() ? "" : "," + condition) + speakableCondition(channel));
    // The speakers of the region first, each group in catalogue order.
    if (language.regionLangid) {
        std::stable_partition(speakers.begin(), speakers.end(),
                              [&](const std::string& speaker) { return ofRegion(channel, language, speaker); });
    }
    return speakers;
}

}  // namespace top
