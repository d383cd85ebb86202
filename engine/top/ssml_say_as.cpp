// SSML say-as: how the text inside is read, as a reading tag and the flags
// that rewrite the text.
#include <cstring>
#include "top/channel.h"
#include "top/ssml_dialect.h"

namespace top {
namespace {

// The tag goes out in front of the element's text; the flags wait on the "auxiliary" stack until
// endSayAs pops them.
struct Reading {
    uint32_t flags;
    std::string tag;
};

// The value of the attribute that directly follows the one at at, when it
// has that name; null otherwise.
const char* following(const char** at, const char* name) { return at[2] && sameName(at[2], name) ? at[3] : nullptr; }

std::string plainTag(uint32_t tagCode) { return tagText(tagCode) + ' '; }

// A missing format and one that is not listed both end at the plain number tag.
std::string numberTag(const char* format) {
    if (format && sameName(format, "telephone")) return plainTag(TOP_TAG_TELEPHONE);
    if (format && sameName(format, "ordinal")) return plainTag(TOP_TAG_ORDINAL);
    if (format && sameName(format, "digits")) return plainTag(TOP_TAG_DIGITS);
    return plainTag(TOP_TAG_NUMBER);
}

// The first of the date orders the format contains; "vxml" is read "b".
std::string dateTag(const char* format) {
    if (!format) return "";
    // Longer orders stand before the shorter ones they contain, since the first hit wins: "ymd"
    // would otherwise be taken as "ym". "vxml" stands before "m" for the same reason.
    constexpr const char* kOrders[] = {"dmy", "mdy", "ymd", "ym", "my", "md", "y", "vxml", "m", "d"};
    for (const char* order : kOrders) {
        if (containsNoCase(format, order))
            return tagWith(TOP_TAG_DATE, "%s ", std::strcmp(order, "vxml") ? order : "b");
    }
    return "";
}

// interpretAs points at the "interpret-as" attribute and its value.
Reading readingOf(const char** interpretAs) {
    const char* value = interpretAs[1];
    struct Fixed {
        const char* value;
        uint32_t flags;
        int32_t tagCode;  // -1: no tag
    };
    // "vxml:currency" has no tag and works by its flag alone, while "vxml:digits" and "letters"
    // work by the tag alone.
    constexpr Fixed kFixed[] = {
        {"vxml:digits", 0, TOP_TAG_DIGITS},
        {"vxml:currency", TOP_XML_CURRENCY, -1},
        {"vxml:number", TOP_XML_STAR_AS_DOT, TOP_TAG_NUMBER},
        {"vxml:phone", TOP_XML_X_AS_BLANK, TOP_TAG_TELEPHONE},
        {"vxml:time", TOP_XML_TIME, TOP_TAG_TIME},
        {"letters", 0, TOP_TAG_SPELL},
    };
    // The date's format letters become the value of its tag.
    if (sameName(value, "vxml:date")) return {TOP_XML_DATE, tagText(TOP_TAG_DATE)};
    for (const Fixed& f : kFixed) {
        if (sameName(value, f.value)) {
            return {f.flags, f.tagCode < 0 ? "" : plainTag(static_cast<uint32_t>(f.tagCode))};
        }
    }
    if (sameName(value, "words")) return {kSsmlWords, tagWith(TOP_TAG_SPELL, "0 ")};
    // A format counts only when it is the very next attribute; with another one in between, the
    // plain number tag is used.
    if (sameName(value, "number")) return {0, numberTag(following(interpretAs, "format"))};
    // This substring test would also take "vxml:date", so the exact comparison has to come before
    // it.
    if (containsNoCase(value, "date")) return {0, dateTag(following(interpretAs, "format"))};
    if (sameName(value, "currency") || sameName(value, "measure")) return {0, plainTag(TOP_TAG_NUMBER)};
    if (sameName(value, "telephone")) return {0, plainTag(TOP_TAG_TELEPHONE)};
    if (sameName(value, "time")) return {0, plainTag(TOP_TAG_TIME)};
    const char* detail = following(interpretAs, "detail");
    // Dictation is asked for by an empty value with a detail of "dictate" right behind it.
    if (!value[0] && detail && sameName(detail, "dictate")) return {kSsmlDictation, tagWith(TOP_TAG_SPELL_ALL, "1 ")};
    return {0, ""};
}

}  // namespace

// "TagBond" is pushed first and "auxiliary" last, so endSayAs has to pop them in the opposite
// order. The attribute list holds name and value in turn and ends with a null name.
SNVResult startSayAs(TopChannelType& channel, const char** attributes) {
    if (SNVResult r = pushText(channel, "TagBond", "say-as")) return r;
    const char** interpretAs = nullptr;
    for (const char** at = attributes; at[0] && !interpretAs; at += 2) {
        if (sameName(at[0], "interpret-as")) interpretAs = at;
    }
    if (!interpretAs) return refuse(channel, "\"interpret-as\" attribute is required\n");
    uint32_t flags = 0;
    for (const char** at = attributes; at[0]; at += 2) {
        const char* type = sameName(at[0], "sub") ? following(at, "type") : nullptr;
        if (!type) continue;
        if (sameName(type, "acronym")) {
            if (SNVResult r = checkLength(channel, "sub", at[1], TOP_XML_ATTRIBUTE_MAX)) return r;
            TopXmlWriteSpokenText(channel, at[1]);
        }
        // The flag is set whatever the type says; writing the value as spoken text is special to
        // "acronym".
        flags |= TOP_XML_SUB;
    }
    const Reading reading = readingOf(interpretAs);
    writeText(channel, reading.tag);
    return TopXmlPush(channel, "auxiliary", static_cast<int32_t>(flags | reading.flags));
}

SNVResult endSayAs(TopChannelType& channel) {
    XmlStackValue word;
    if (SNVResult r = popValue(channel, "auxiliary", &word)) return r;
    const auto flags = static_cast<uint32_t>(word.number);
    // Undoes what the start wrote: dictation opened with "1 " and closes with "0 ", words opened
    // with "0 " and closes with "1 ". readingOf returns at most one of the two flags.
    if (flags & kSsmlDictation) writeText(channel, tagWith(TOP_TAG_SPELL_ALL, "0 "));
    else if (flags & kSsmlWords) writeText(channel, tagWith(TOP_TAG_SPELL, "1 "));
    return popValue(channel, "TagBond");
}

}  // namespace top
