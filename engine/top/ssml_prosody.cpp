// SSML prosody: keyword and numeric values, pitch contours, and the prosody
// element, whose end puts back the tags that were in force before it.
#include <cmath>
#include <cstring>
#include <string_view>
#include "core/descriptors/descriptor_text.h"
#include "snv/log.h"
#include "top/channel.h"
#include "top/ssml_dialect.h"

namespace top {
namespace {

// Beyond this a value is no prosody a voice can give.
constexpr double kLargestValue = 100000;

struct Keyword {
    const char* word;
    int32_t value;
};
constexpr Keyword kRateWords[] = {{"x-fast", 100}, {"fast", 75},  {"medium", 50},
                                  {"slow", 25},    {"x-slow", 0}, {"default", 50}};
constexpr Keyword kPitchWords[] = {{"x-high", 100}, {"high", 75}, {"medium", 50},
                                   {"low", 25},     {"x-low", 0}, {"default", 50}};
constexpr Keyword kVolumeWords[] = {{"silent", 0}, {"x-soft", 16},  {"soft", 33},    {"medium", 50},
                                    {"loud", 75},  {"x-loud", 100}, {"default", 100}};
constexpr Keyword kRangeWords[] = {{"x-high", 200}, {"high", 100},   {"medium", 0},
                                   {"low", -50},    {"x-low", -100}, {"default", 0}};

template <size_t N>
const Keyword* keywordOf(const Keyword (&words)[N], const char* value) {
    for (const Keyword& k : words) {
        if (sameName(k.word, value)) return &k;
    }
    return nullptr;
}

// A value read as an optional sign, a decimal fraction and a unit.
struct ProsodyNumber {
    bool number = false;  // digits were found
    bool sign = false;
    bool negative = false;
    double magnitude = 0;
    const char* unit = "";
};

ProsodyNumber readNumber(const char* value) {
    ProsodyNumber n;
    const char* at = value;
    if (*at == '+' || *at == '-') {
        n.sign = true;
        n.negative = *at++ == '-';
    }
    double scale = 0;
    for (; (*at >= '0' && *at <= '9') || (*at == '.' && scale == 0); ++at) {
        if (*at == '.') {
            scale = 1;
            continue;
        }
        n.number = true;
        if (scale) n.magnitude += (*at - '0') * (scale /= 10);
        else n.magnitude = n.magnitude * 10 + (*at - '0');
    }
    n.unit = at;
    return n;
}

// Rounded half away from zero, as the signed forms are written.
long rounded(double magnitude) { return std::lround(magnitude); }
// Truncated toward zero, as the unsigned forms are; the margin keeps 0.9 x
// 100 from becoming 89.
long truncated(double magnitude) { return static_cast<long>(magnitude + 1e-9); }

bool takesEquals(int32_t tagCode) {
    return tagCode == TOP_TAG_RATE || tagCode == TOP_TAG_PITCH_LEVEL || tagCode == TOP_TAG_VOLUME_LEVEL ||
           tagCode == TOP_TAG_PITCH_DELTA;
}

}  // namespace
}  // namespace top

bool XMLSpeakProsodyValue(const char* value, std::string& output, int32_t tagCode) {
    using namespace top;
    const bool bare = tagCode == TOP_SSML_CONTOUR_TARGET;
    const std::string prefix = bare ? "" : tagText(static_cast<uint32_t>(tagCode));
    const std::string equals = bare ? "" : "=";
    const ProsodyNumber n = readNumber(value);
    const char sign = n.negative ? '-' : '+';
    if (n.number && n.magnitude > kLargestValue) return false;
    std::string tag;
    if (n.number && n.unit[0] == '%') {
        tag = n.sign ? prefix + sign + '%' + std::to_string(rounded(n.magnitude))
                     : prefix + (takesEquals(tagCode) ? equals : "") + '%' + std::to_string(truncated(n.magnitude));
    } else if (n.number && std::strstr(n.unit, "Hz")) {
        tag = prefix + (n.sign ? std::string(1, sign) : equals) + "Hz" +
              std::to_string(n.sign ? rounded(n.magnitude) : truncated(n.magnitude));
    } else if (std::strstr(value, "st")) {
        if (n.number && n.sign) tag = prefix + sign + std::to_string(rounded(n.magnitude) * 10);
        else if (bare) tag = value;
        else return false;
    } else if (!std::strcmp(value, "reset")) {
        if (bare) return false;
        tag = tagCode == TOP_TAG_VOLUME_LEVEL ? tagWith(TOP_TAG_VOLUME_LEVEL, "=%d", 100) : prefix;
    } else if (!n.number || n.unit[0]) {
        return false;
    } else if (n.sign) {
        tag = prefix + sign + std::to_string(rounded(n.magnitude));
    } else if (tagCode == TOP_TAG_RATE) {
        const double change = n.magnitude >= 1 ? n.magnitude - 1 : 1 - n.magnitude;
        tag = prefix + (n.magnitude >= 1 ? "+%" : "-%") + std::to_string(truncated(change * 100));
    } else {
        tag = prefix + (tagCode == TOP_TAG_VOLUME_LEVEL ? "=" : "") + std::to_string(truncated(n.magnitude));
    }
    output += tag + ' ';
    return true;
}

namespace top {
namespace {

// A contour target as FON reads it: a signed change, '=' and a level, or a
// frequency in Hz. Anything else would be read as 0.
bool fonReadsTarget(const std::string& target) {
    return !target.empty() && (target[0] == '+' || target[0] == '-' || target[0] == '=' || target.rfind("Hz", 0) == 0);
}

std::string positionOf(std::string_view text) {
    std::string position;
    for (char c : text) {
        if (c != '%' && c != '\\' && !SNVIsQueryBlank(c)) position += c;
    }
    return position;
}

// One target converted, without its blank; kNone when FON cannot read it.
TopSsmlContour contourTarget(std::string_view text, std::string& converted) {
    const std::string target(SNVTrimQueryBlanks(text));
    if (target.size() > kContourTargetMax) return TopSsmlContour::kTooLong;
    if (const Keyword* k = keywordOf(kPitchWords, target.c_str())) {
        converted = "=" + std::to_string(k->value);
        return TopSsmlContour::kWritten;
    }
    if (!XMLSpeakProsodyValue(target.c_str(), converted, TOP_SSML_CONTOUR_TARGET)) return TopSsmlContour::kNone;
    while (!converted.empty() && converted.back() == ' ') converted.pop_back();
    return fonReadsTarget(converted) ? TopSsmlContour::kWritten : TopSsmlContour::kNone;
}

}  // namespace
}  // namespace top

// FON reads "position;target" pairs joined by ',' and TOP ends a tag at its
// first blank, so the value is written in that form and without blanks.
TopSsmlContour XMLSpeakContour(const char* value, std::string& output) {
    using namespace top;
    std::string pairs;
    for (const char* at = std::strchr(value, '('); at; at = std::strchr(at, '(')) {
        const char* close = std::strpbrk(at + 1, "()");
        if (!close || *close == '(') return TopSsmlContour::kNone;
        const std::string_view pair(at + 1, static_cast<size_t>(close - at - 1));
        at = close + 1;
        const size_t comma = pair.find(',');
        const std::string position = positionOf(pair.substr(0, comma));
        if (!position.empty() && position[0] == '-') continue;
        std::string target;
        const TopSsmlContour t =
            contourTarget(comma == std::string_view::npos ? std::string_view() : pair.substr(comma + 1), target);
        if (t != TopSsmlContour::kWritten) return t;
        pairs += (pairs.empty() ? "" : ",") + position + ';' + target;
    }
    if (pairs.empty()) return TopSsmlContour::kNone;
    output += pairs;
    return TopSsmlContour::kWritten;
}

namespace top {
namespace {

// An attribute of prosody: the stack that keeps the tags in force before
// each open element, and the tag that undoes the attribute.
struct ProsodyAttribute {
    const char* name;
    const char* stack;
    uint32_t flag;
    std::string (*resetTag)();
    bool (*tag)(const char* value, std::string& tag);  // false: nothing to change
};

std::string markPrefix() { return tagText(TOP_TAG_EMPHASIS_START) + tagText(TOP_TAG_PAUSES_MARK) + ' '; }

template <size_t N>
bool keywordOrValue(const Keyword (&words)[N], const char* format, uint32_t tagCode, const char* value,
                    std::string& tag) {
    if (const Keyword* k = keywordOf(words, value)) {
        tag = tagWith(tagCode, format, k->value);
        return true;
    }
    return XMLSpeakProsodyValue(value, tag, static_cast<int32_t>(tagCode));
}

bool rateTag(const char* value, std::string& tag) {
    return keywordOrValue(kRateWords, "%d  ", TOP_TAG_RATE, value, tag);
}
bool pitchTag(const char* value, std::string& tag) {
    return keywordOrValue(kPitchWords, "%d  ", TOP_TAG_PITCH_LEVEL, value, tag);
}
bool volumeTag(const char* value, std::string& tag) {
    return keywordOrValue(kVolumeWords, "=%d ", TOP_TAG_VOLUME_LEVEL, value, tag);
}
bool rangeTag(const char* value, std::string& tag) {
    std::string range;
    if (const Keyword* k = keywordOf(kRangeWords, value)) {
        range = tagWith(TOP_TAG_PITCH_DELTA, "%c%%%d  ", k->value < 0 ? '-' : '+', std::abs(k->value));
    } else if (!XMLSpeakProsodyValue(value, range, TOP_TAG_PITCH_DELTA)) {
        return false;
    }
    tag = markPrefix() + range;
    return true;
}
bool durationTag(const char* value, std::string& tag) {
    const int32_t ms = pauseMilliseconds(value);
    if (ms < 0) return false;
    tag = tagText(TOP_TAG_PAUSES_MARK) + tagWith(TOP_TAG_DURATION, "%ld ", static_cast<long>(ms));
    return true;
}

std::string rateReset() { return tagWith(TOP_TAG_RATE, " "); }
std::string pitchReset() { return tagWith(TOP_TAG_PITCH, " "); }
std::string volumeReset() { return tagWith(TOP_TAG_VOLUME_LEVEL, "=%d ", 100); }
std::string rangeReset() { return tagWith(TOP_TAG_PITCH_DELTA, " "); }
std::string contourReset() { return tagWith(TOP_TAG_CONTOUR_END, " "); }
std::string noReset() { return ""; }

const ProsodyAttribute kRate = {"rate", "rate", TOP_XML_POP_RATE, rateReset, rateTag};
const ProsodyAttribute kPitch = {"pitch", "pitch", TOP_XML_POP_PITCH, pitchReset, pitchTag};
const ProsodyAttribute kVolume = {"volume", "vol", TOP_XML_POP_VOL, volumeReset, volumeTag};
const ProsodyAttribute kRange = {"range", "range", kSsmlRange, rangeReset, rangeTag};
const ProsodyAttribute kDuration = {"duration", "duration", kSsmlDuration, noReset, durationTag};
const ProsodyAttribute kContour = {"contour", "contour", kSsmlContour, contourReset, nullptr};
// In the order an element's attributes are taken after its contour.
const ProsodyAttribute* const kAttributes[] = {&kRate, &kPitch, &kVolume, &kRange, &kDuration};
// Those whose tags an element's end writes back.
const ProsodyAttribute* const kRestored[] = {&kRate, &kPitch, &kVolume};

// Pushes the tag in force, then makes tag the one in force and writes it.
SNVResult enter(TopChannelType& channel, const ProsodyAttribute& a, const std::string& tag) {
    TopXmlAttributeStacks& stacks = channel.xml.stacks;
    const XmlAttributeStack* stack = stacks.find(a.stack);
    if (!stack) return SNV_ERR_NO_STACK;
    const XmlStackValue* current = stacks.currentValue(a.stack);
    const std::string inForce = !stack->empty() && current && current->text ? current->text.get() : a.resetTag();
    if (SNVResult r = pushText(channel, a.stack, inForce)) return r;
    OwnedText copy = copyOwnedText(tag.c_str());
    if (!copy) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in XMLParser\n");
        return SNV_ERR_NO_MEMORY;
    }
    stacks.setCurrent(a.stack, XmlStackValue{0, std::move(copy)});
    writeText(channel, tag);
    return SNV_OK;
}

SNVResult enterContour(TopChannelType& channel, const char* value, uint32_t* flags) {
    std::string pairs;
    switch (XMLSpeakContour(value, pairs)) {
        case TopSsmlContour::kNone: return SNV_OK;
        case TopSsmlContour::kTooLong:
            return refuse(channel, "A \"contour\" target is longer than %zu characters\n", kContourTargetMax);
        case TopSsmlContour::kWritten: break;
    }
    *flags |= kContour.flag;
    return enter(channel, kContour, markPrefix() + tagWith(TOP_TAG_CONTOUR, "%s ", pairs.c_str()));
}

// Pops the tag that was in force before the element; the enclosing
// element's tag stays in force after it.
SNVResult leave(TopChannelType& channel, const ProsodyAttribute& a, XmlStackValue* saved) {
    XmlAttributeStack* stack = channel.xml.stacks.find(a.stack);
    if (!stack) return SNV_ERR_NO_STACK;
    if (!stack->pop(saved)) return SNV_OK;
    if (stack->empty()) channel.xml.stacks.setCurrent(a.stack, XmlStackValue{});
    else channel.xml.stacks.setCurrent(a.stack, XmlStackValue{0, copyOwnedText(saved->text ? saved->text.get() : "")});
    return SNV_OK;
}

// A relative value holds against the voice's own, so the end writes the
// attribute's reset tag and then the tag of every prosody still open on it,
// outermost first; the bottom entry of the stack is the reset tag.
SNVResult restore(TopChannelType& channel, const ProsodyAttribute& a) {
    XmlStackValue saved;
    if (SNVResult r = leave(channel, a, &saved)) return r;
    const XmlAttributeStack* stack = channel.xml.stacks.find(a.stack);
    std::string tags;
    for (size_t i = 0; i < stack->size(); ++i) tags += stack->at(i).text ? stack->at(i).text.get() : "";
    writeText(channel, tags + (saved.text ? saved.text.get() : ""));
    return SNV_OK;
}

}  // namespace

SNVResult startProsody(TopChannelType& channel, const char** attributes) {
    if (!attributes[0]) return refuse(channel, "At least one attribute must be specified for \"prosody\" element\n");
    uint32_t flags = 0;
    const char* contour = attributeValue(attributes, "contour");
    if (contour) {
        if (SNVResult r = enterContour(channel, contour, &flags)) return r;
    }
    for (const char** at = attributes; at[0]; at += 2) {
        for (const ProsodyAttribute* a : kAttributes) {
            if (!sameName(at[0], a->name) || (contour && a == &kRange)) continue;
            std::string tag;
            if (!a->tag(at[1], tag)) continue;
            if (SNVResult r = enter(channel, *a, tag)) return r;
            flags |= a->flag;
        }
    }
    return TopXmlPush(channel, "auxiliary", static_cast<int32_t>(flags));
}

SNVResult endProsody(TopChannelType& channel) {
    XmlStackValue word;
    if (SNVResult r = popValue(channel, "auxiliary", &word)) return r;
    const auto flags = static_cast<uint32_t>(word.number);
    for (const ProsodyAttribute* a : kRestored) {
        if (!(flags & a->flag)) continue;
        if (SNVResult r = restore(channel, *a)) return r;
    }
    XmlStackValue saved;
    const std::string close = tagText(TOP_TAG_EMPHASIS_END) + tagText(TOP_TAG_PAUSES_PHRASE) + ' ';
    if (flags & kContour.flag) {
        if (SNVResult r = leave(channel, kContour, &saved)) return r;
        writeText(channel, " " + tagText(TOP_TAG_CONTOUR_END) + close);
    }
    if (flags & kRange.flag) {
        if (SNVResult r = leave(channel, kRange, &saved)) return r;
        writeText(channel, tagText(TOP_TAG_PITCH_DELTA) + close);
    }
    if (flags & kDuration.flag) {
        if (SNVResult r = leave(channel, kDuration, &saved)) return r;
        writeText(channel, " " + tagText(TOP_TAG_DURATION_END) + tagText(TOP_TAG_PAUSES_PHRASE) + ' ');
    }
    return SNV_OK;
}

}  // namespace top
