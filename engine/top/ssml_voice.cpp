// Speaker and language choice of SSML: the queries over the voices a
// document may choose, and the voice element.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "core/descriptors/descriptor_query.h"
#include "core/descriptors/descriptor_text.h"
#include "snv/log.h"
#include "top/channel.h"
#include "top/ssml_dialect.h"

namespace top {
namespace {

constexpr size_t kAnswerSize = 4096;
// Stands in for the age of a speaker whose descriptor gives none, so that such a speaker can still
// be compared by age.
constexpr int32_t kAgeUnknown = 30;

const char* kGenders[] = {"female", "male", "neutral"};

}  // namespace

// With DisableVoiceImplicitLoading only the voices the instance has loaded
// may speak; otherwise any voice of the session's catalogue.
std::vector<std::string> queryValues(TopChannelType& channel, const char* key, const std::string& condition) {
    char answer[kAnswerSize] = {};
    const auto* session = static_cast<const TopSessionRecord*>(channel.common.session);
    const TopChannelShared* shared = channel.shared ? &channel.shared->top : nullptr;
    int32_t found = 0;
    // In this mode the catalogue is not consulted, even when the instance has no descriptor list;
    // the answer is then empty.
    if (session && session->instanceVoicesOnly) {
        if (shared && shared->voiceDescriptors) {
            found = SNVInstanceQuery(shared->voiceDescriptors, channel.log, key, condition.c_str(), answer,
                                     sizeof answer, false);
        }
    } else if (session && session->catalogue) {
        found = SNVGlobalQuery(session->catalogue, channel.log, shared ? shared->dataPath : nullptr, key,
                               condition.c_str(), answer, sizeof answer, false, false, nullptr);
    }
    // A negative result is treated like no match, so callers see an empty list in both cases and
    // go on to their fallbacks.
    if (found <= 0) return {};
    std::vector<std::string> values;
    for (std::string& value : SNVSplitTrimmed(answer, ",;")) {
        if (!value.empty()) values.push_back(std::move(value));
    }
    return values;
}

// Starts with a comma because it is appended to another condition. A sample rate of 16000 with
// neither coding set gives ",Frequency=16000,Coding=l"; without a sample rate nothing is added and
// voices of any format match.
std::string speakableCondition(TopChannelType& channel) {
    const SigChannelShared* sig = channel.shared ? &channel.shared->sig : nullptr;
    if (!sig || !sig->sampleRate) return "";
    // The decoder's coding wins over the channel's one-letter coding, and 'l' is used when both
    // are unset.
    const std::string coding =
        sig->decoderCoding[0] ? sig->decoderCoding : std::string(1, sig->coding ? sig->coding : 'l');
    return ",Frequency=" + std::to_string(sig->sampleRate) + ",Coding=" + coding;
}

// The innermost open voice element decides; outside of one, or when its text is empty, the
// channel's own speaker does.
std::string speakerInForce(TopChannelType& channel) {
    const std::string top = topText(channel, "voice");
    return top.empty() ? std::string(channel.speaker) : top;
}

std::string languageInForce(TopChannelType& channel) {
    const std::string top = topText(channel, "xmllang");
    return top.empty() ? std::string(channel.language) : top;
}

namespace {

// Null means the attribute was not given. The pointers are borrowed from the attribute list, so a
// request must not outlive it.
struct VoiceRequest {
    const char* names = nullptr;
    const char* language = nullptr;
    const char* gender = nullptr;
    const char* age = nullptr;
    // Counts from 1. readRequest raises zero, negative and non-numeric values to 1, which
    // startVoice relies on when it subtracts 1 for the index.
    int32_t variant = 1;
};

SNVResult readRequest(TopChannelType& channel, const char** attributes, VoiceRequest* request) {
    if (!attributes[0]) {
        return refuse(channel, "At least one attribute must be specified for \"voice\" element\n");
    }
    // Names not listed here are passed over without an error, and a repeated attribute overwrites
    // the earlier one.
    for (const char** at = attributes; at[0]; at += 2) {
        if (sameName(at[0], "name")) request->names = at[1];
        else if (sameName(at[0], "xml:lang")) request->language = at[1];
        else if (sameName(at[0], "gender")) request->gender = at[1];
        else if (sameName(at[0], "age")) request->age = at[1];
        else if (sameName(at[0], "variant")) request->variant = std::max<int32_t>(1, std::atoi(at[1]));
    }
    if (request->names) {
        if (SNVResult r = checkLength(channel, "name", request->names, kVoiceNamesMax)) return r;
    }
    if (request->language) {
        if (SNVResult r = checkLength(channel, "xml:lang", request->language, kLanguageMax)) return r;
    }
    if (request->gender && std::none_of(std::begin(kGenders), std::end(kGenders),
                                        [&](const char* g) { return sameName(g, request->gender); })) {
        return refuse(channel, "Invalid gender type\n");
    }
    return SNV_OK;
}

std::string firstOf(const std::vector<std::string>& values) { return values.empty() ? "" : values.front(); }

// The speakers of the language asked for. Without a gender asked the
// current speaker's is preferred, unless only a speaker of another gender
// speaks the region the language tag names.
std::vector<std::string> speakersAsked(TopChannelType& channel, const VoiceRequest& request,
                                       const SsmlLanguage& language) {
    // Empty when the query knows no gender for the current speaker; the search then goes straight
    // to speakers of any gender.
    const std::string ownGender = firstOf(queryValues(channel, "Gender", "Speaker=" + speakerInForce(channel)));
    const std::string gender = request.gender ? request.gender : ownGender;
    std::vector<std::string> found;
    if (!gender.empty()) found = speakersOf(channel, language, "Gender=" + gender);
    // Only the first speaker found is tested for the region, and a language without a regionLangid
    // cannot miss it.
    const bool regionMissed = !found.empty() && language.regionLangid && !ofRegion(channel, language, found.front());
    if (found.empty() || (regionMissed && !request.gender)) {
        std::vector<std::string> any = speakersOf(channel, language, "");
        // Speakers of any gender replace those found only when there were none or when the first
        // of them does speak the region. If the region is missed both ways, the preferred gender
        // stays.
        if (found.empty() || (!any.empty() && ofRegion(channel, language, any.front()))) found = std::move(any);
    }
    return found;
}

// The speakers the attributes name or describe; empty when none answers.
std::vector<std::string> candidatesOf(TopChannelType& channel, const VoiceRequest& request,
                                      const SsmlLanguage& language) {
    // Names take precedence: with them the gender is ignored and the language only helps to choose
    // between voices of the same name.
    if (request.names) {
        const std::string byLanguage = "Language=" + language.name;
        // Names are tried in the order written, and the first one with a speakable voice ends the
        // search.
        for (const std::string& name : SNVSplitTrimmed(request.names, " ")) {
            if (name.empty()) continue;
            const std::string speakable = speakableCondition(channel);
            std::vector<std::string> found =
                queryValues(channel, "Speaker", "Speaker=" + name + ", " + byLanguage + speakable);
            // A named voice of another language is still preferred to the next name in the list.
            if (found.empty()) found = queryValues(channel, "Speaker", "Speaker=" + name + speakable);
            if (!found.empty()) return found;
        }
        return {};
    }
    const std::string current = speakerInForce(channel);
    if (request.language) return speakersAsked(channel, request, language);
    if (request.gender) {
        // With a gender alone, the language is the one the current speaker's descriptor gives, not
        // the one on the "xmllang" stack.
        const std::string own = firstOf(queryValues(channel, "Language", "Speaker=" + current));
        return queryValues(channel, "Speaker",
                           std::string("Gender=") + request.gender + ",Language=" + own + speakableCondition(channel));
    }
    // Age or variant alone describe no speaker; startVoice then selects among the speakers of the
    // language in force.
    return {};
}

int32_t ageOf(TopChannelType& channel, const std::string& speaker) {
    const std::string age = firstOf(queryValues(channel, "Age", "Speaker=" + speaker));
    return age.empty() ? kAgeUnknown : std::atoi(age.c_str());
}

// Only the candidates nearest the age asked remain, in their order.
void keepNearestAge(TopChannelType& channel, std::vector<std::string>& candidates, int32_t age) {
    std::vector<int32_t> distances;
    // For an asked age of 40, speakers aged 30, 45 and unknown lie 10, 5 and 10 away, so only the
    // second remains.
    for (const std::string& c : candidates) distances.push_back(std::abs(ageOf(channel, c) - age));
    // Needs at least one candidate, as the minimum of an empty range cannot be read; startVoice
    // fills the list before calling.
    const int32_t nearest = *std::min_element(distances.begin(), distances.end());
    std::vector<std::string> kept;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (distances[i] == nearest) kept.push_back(candidates[i]);
    }
    candidates = std::move(kept);
}

// The tags in force on the prosody stacks, so that a new voice keeps them.
std::string prosodyInForce(TopChannelType& channel) {
    std::string tags;
    for (const char* name : {"rate", "vol", "pitch", "contour", "range", "duration"}) {
        const XmlAttributeStack* stack = channel.xml.stacks.find(name);
        const XmlStackValue* current = channel.xml.stacks.currentValue(name);
        if (stack && !stack->empty() && current && current->text) tags += current->text.get();
    }
    return tags;
}

}  // namespace

// Candidates are gathered, narrowed by age and then picked by variant. The speaker is pushed
// before the language, and endVoice pops them the other way round.
SNVResult startVoice(TopChannelType& channel, const char** attributes) {
    VoiceRequest request;
    if (SNVResult r = readRequest(channel, attributes, &request)) return r;
    const SsmlLanguage inForce = resolveLanguage(channel, languageInForce(channel));
    const SsmlLanguage asked = request.language ? resolveLanguage(channel, request.language) : inForce;
    std::string language = request.language ? request.language : languageInForce(channel);
    std::vector<std::string> candidates = candidatesOf(channel, request, asked);
    // A request that nobody answers is not an error: the speakers of the language in force are
    // tried, then the current speaker is kept. After this the list is not empty.
    if (candidates.empty()) candidates = speakersOf(channel, inForce, "");
    if (candidates.empty()) candidates.push_back(speakerInForce(channel));
    if (request.age) keepNearestAge(channel, candidates, std::atoi(request.age));
    // A variant beyond the end takes the last candidate: 5 out of 3 gives index 2.
    const std::string speaker = candidates[std::min<size_t>(request.variant, candidates.size()) - 1];
    const std::string own = firstOf(queryValues(channel, "Language", "Speaker=" + speaker));
    // The chosen voice's own language replaces the one asked for, since a fallback or a name may
    // have led to a voice of another language.
    if (!own.empty()) language = own;
    if (SNVResult r = pushSpeaker(channel, speaker)) return r;
    const std::string tags = prosodyInForce(channel);
    writeText(channel, tags.empty() ? tagWith(TOP_TAG_VOICE, "%s ", speaker.c_str())
                                    : tagWith(TOP_TAG_VOICE, "%s %s ", speaker.c_str(), tags.c_str()));
    if (SNVResult r = pushLanguage(channel, language, false)) return r;
    writeText(channel, tagWith(TOP_TAG_VOLUME_LEVEL, "=%d ", 100));
    return SNV_OK;
}

SNVResult endVoice(TopChannelType& channel) {
    if (SNVResult r = popValue(channel, "xmllang")) return r;
    XmlStackValue speaker;
    if (SNVResult r = popValue(channel, "voice", &speaker)) return r;
    // Read after the pop, so this is the speaker of the enclosing voice element.
    const std::string below = topText(channel, "voice");
    // No enclosing voice element is left, so the space count starts again from zero and no switch
    // is written.
    if (below.empty()) {
        channel.xml.speakerSpace = 0;
        return SNV_OK;
    }
    releaseSpeakerSpace(channel, speaker.text ? speaker.text.get() : "");
    // The voice switch brings the voice's own language back; a language the
    // enclosing element switched to is switched to again.
    const std::string switched = switchedLanguage(channel);
    writeText(channel, tagWith(TOP_TAG_VOICE, "%s ", below.c_str()) + (switched.empty() ? "" : languageTag(switched)) +
                           tagWith(TOP_TAG_VOLUME_LEVEL, "=%d ", 100));
    return SNV_OK;
}

}  // namespace top
