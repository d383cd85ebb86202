/*
 * Turns the elements of one XML prompt dialect into the engine's control tags. promptStart and
 * promptEnd look an element up in kElements by name and run its handler, which writes tags through
 * the TopXml functions. What an end tag needs to know is kept on the named stacks of channel.xml:
 * pros, sayas and builtin push one word of flags on "auxiliary", and their end handlers pop it to
 * learn what to undo. Pushes and pops must therefore stay matched for each element, or an
 * enclosing element would pop a word that is not its own.
 */
#include "top/prompt_dialect.h"
#include <cstdlib>
#include <cstring>
#include "core/descriptors/descriptor_text.h"
#include "core/text/control_tags.h"
#include "top/channel.h"
#include "top/ipa_value.h"

namespace top {
namespace {

// Used for a break without attributes, with another first attribute than msecs or size, or with a
// size word that is not in the list.
constexpr int32_t kDefaultPause = 1000;

// One row per prosody attribute. The flag is the bit startProsody records for endProsody, and the
// standard is the value in force while the attribute's stack is empty.
struct ProsodyAttribute {
    const char* name;  // also the name of its stack
    uint32_t tag;
    uint32_t flag;
    std::atomic<int32_t> TopMarkupProsody::*standard;
};
// In the order an element's end restores them.
constexpr ProsodyAttribute kProsody[] = {
    {"rate", TOP_TAG_RATE, TOP_XML_POP_RATE, &TopMarkupProsody::rate},
    {"pitch", TOP_TAG_PITCH, TOP_XML_POP_PITCH, &TopMarkupProsody::pitch},
    {"vol", TOP_TAG_VOLUME, TOP_XML_POP_VOL, &TopMarkupProsody::volume},
};

bool is(const char* a, const char* b) { return SNVEqualNoCase(a, b); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 count
// as one character.
size_t characterCount(const char* utf8) {
    size_t count = 0;
    for (; *utf8; ++utf8) count += (static_cast<unsigned char>(*utf8) & 0xC0) != 0x80;
    return count;
}

// Called once at the end of a start handler, even with flags 0, because the end handler pops one
// word whatever attributes the element had.
SNVResult pushFlags(TopChannelType& channel, uint32_t flags) {
    return TopXmlPush(channel, "auxiliary", static_cast<int32_t>(flags));
}

// Pops a number (0 from an empty stack); SNV_ERR_NO_STACK without the
// stack.
SNVResult popNumber(TopChannelType& channel, const char* name, int32_t* flags) {
    XmlAttributeStack* stack = channel.xml.stacks.find(name);
    if (!stack) return SNV_ERR_NO_STACK;
    *flags = 0;
    stack->popNumber(flags);
    return SNV_OK;
}

// A pause takes two tags, the boundary first: 700 gives "PAU" and then "700 ; ".
SNVResult writePause(TopChannelType& channel, int32_t milliseconds) {
    TopXmlWriteTag(channel, TOP_TAG_BOUNDARY, "PAU");
    TopXmlWriteTag(channel, TOP_TAG_PAUSE, "%d ; ", milliseconds);
    return SNV_OK;
}

// Only the first attribute decides. An msecs value without leading digits gives 0, as strtol does,
// and not the default.
SNVResult startBreak(TopChannelType& channel, const char** attributes) {
    int32_t milliseconds = kDefaultPause;
    if (attributes[0] && is(attributes[0], "msecs")) {
        milliseconds = static_cast<int32_t>(std::strtol(attributes[1], nullptr, 10));
    } else if (attributes[0] && is(attributes[0], "size")) {
        const char* size = attributes[1];
        milliseconds = is(size, "none")     ? 0
                       : is(size, "small")  ? 200
                       : is(size, "medium") ? 700
                       : is(size, "large")  ? 2000
                                            : kDefaultPause;
    }
    return writePause(channel, milliseconds);
}

// Pushes the value in force, then writes the new one as a tag and makes it
// the attribute's current value.
SNVResult startProsodyAttribute(TopChannelType& channel, const ProsodyAttribute& a, const char* value) {
    TopXmlAttributeStacks& stacks = channel.xml.stacks;
    const XmlAttributeStack* stack = stacks.find(a.name);
    if (!stack) return SNV_ERR_NO_STACK;
    // The atomic is read once, so that the current value and the standard used below come from the
    // same load.
    const int32_t standard = channel.shared->top.markupProsody.*a.standard;
    const int32_t current = stack->empty() ? standard : stacks.current(a.name);
    if (SNVResult r = TopXmlPush(channel, a.name, current)) return r;
    // With 100 in force, "+20%" gives 120: 100 is already on the stack, 120 is written and becomes
    // current, and endProsody later writes 100 again.
    const TopPromptProsody p = XMLPromptProsodyValue(value, current, standard);
    if (p.tag && p.valueless) TopXmlWriteTag(channel, a.tag, " ");
    else if (p.tag) TopXmlWriteTag(channel, a.tag, "%d ", p.value);
    stacks.setCurrent(a.name, p.value);
    return SNV_OK;
}

SNVResult startProsody(TopChannelType& channel, const char** attributes) {
    uint32_t flags = 0;
    for (const char** at = attributes; at[0]; at += 2) {
        for (const ProsodyAttribute& a : kProsody) {
            if (!is(at[0], a.name)) continue;
            if (SNVResult r = startProsodyAttribute(channel, a, at[1])) return r;
            flags |= a.flag;
        }
    }
    return pushFlags(channel, flags);
}

// The flags are popped first, since they tell which stacks hold a saved value. The values are
// restored in the order of kProsody, not in the order the attributes were written.
SNVResult endProsody(TopChannelType& channel) {
    int32_t flags = 0;
    if (SNVResult r = popNumber(channel, "auxiliary", &flags)) return r;
    for (const ProsodyAttribute& a : kProsody) {
        if (!(static_cast<uint32_t>(flags) & a.flag)) continue;
        int32_t saved = 0;
        XmlAttributeStack* stack = channel.xml.stacks.find(a.name);
        if (!stack) return SNV_ERR_NO_STACK;
        // With nothing saved, neither a tag is written nor the current value changed.
        if (!stack->popNumber(&saved)) continue;
        TopXmlWriteTag(channel, a.tag, "%d ", saved);
        channel.xml.stacks.setCurrent(a.name, saved);
    }
    return SNV_OK;
}

// Serves both the start and the end of div, so a pause tag of length 0 stands on each side of its
// content.
SNVResult writeParagraphEnd(TopChannelType& channel) {
    TopXmlWriteTag(channel, TOP_TAG_PAUSE, "0 ; ");
    return SNV_OK;
}

// Each open emp is kept on the "emphasis" stack, so that emp nests no deeper
// than any element that keeps something there.
SNVResult startEmphasis(TopChannelType& channel, const char** attributes) {
    // The 0 is only a place holder, which endEmphasis pops and ignores. It is pushed before the
    // level is looked at, so that an emp without a level has its entry too.
    if (SNVResult r = TopXmlPush(channel, "emphasis", 0)) return r;
    if (!attributes[0] || !is(attributes[0], "level")) return SNV_OK;
    const char* level = attributes[1];
    if (is(level, "strong") || is(level, "moderate")) {
        TopXmlWriteTag(channel, TOP_TAG_EMPHASIS_START, " ");
        TopXmlWriteTag(channel, TOP_TAG_ACCENT, is(level, "strong") ? "ENF " : "ACC ");
    } else if (is(level, "none") || is(level, "reduced")) {
        TopXmlWriteTag(channel, TOP_TAG_ACCENT, "DEA ");
    }
    return SNV_OK;
}

SNVResult endEmphasis(TopChannelType& channel) {
    int32_t level = 0;
    if (SNVResult r = popNumber(channel, "emphasis", &level)) return r;
    TopXmlWriteTag(channel, TOP_TAG_EMPHASIS_END, " ");
    return SNV_OK;
}

// The limit is in characters, not bytes; startClass sizes its buffer by it.
SNVResult checkLength(TopChannelType& channel, const char* attribute, const char* value) {
    if (characterCount(value) <= TOP_XML_ATTRIBUTE_MAX) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, channel.log, "The \"%s\" attribute is longer than %zu characters\n", attribute,
              TOP_XML_ATTRIBUTE_MAX);
    return SNV_ERR_REFUSED;
}

// The date tag is left open: the date's format letters become its value.
void writeDateTag(TopChannelType& channel) { TopXmlWriteTag(channel, TOP_TAG_DATE, "%s", ""); }

// The tag a sayas class writes, and the flags it adds.
uint32_t startClass(TopChannelType& channel, const char* value) {
    // Room for the longest value checkLength lets through, at four UTF-8 bytes per character, and
    // the final zero. The loop bound still keeps the copy inside the buffer.
    char lower[TOP_XML_ATTRIBUTE_MAX * 4 + 1];
    size_t i = 0;
    for (; value[i] && i + 1 < sizeof lower; ++i) {
        lower[i] = value[i] >= 'A' && value[i] <= 'Z' ? static_cast<char>(value[i] + 32) : value[i];
    }
    lower[i] = 0;
    struct ClassTag {
        const char* value;
        uint32_t tag;
    };
    constexpr ClassTag kTags[] = {
        {"digits", TOP_TAG_DIGITS}, {"literal", TOP_TAG_SPELL}, {"number", TOP_TAG_NUMBER}, {"time", TOP_TAG_TIME}};
    if (!std::strcmp(lower, "phone")) {
        TopXmlWriteTag(channel, TOP_TAG_TELEPHONE, " ");
        return 0;
    }
    // A class that merely contains "date" counts, such as "date:mdy"; the other classes must match
    // whole.
    if (std::strstr(lower, "date")) {
        writeDateTag(channel);
        return TOP_XML_DATE;
    }
    // Currency writes no tag here; its flag only joins the word on the "auxiliary" stack.
    if (!std::strcmp(lower, "currency")) return TOP_XML_CURRENCY;
    for (const ClassTag& t : kTags) {
        if (!std::strcmp(lower, t.value)) TopXmlWriteTag(channel, t.tag, " ");
    }
    return 0;
}

SNVResult writeIpa(TopChannelType& channel, const char* phonetic) {
    OwnedText value = ipaTagValue(phonetic);
    if (!value) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in XMLParser\n");
        return SNV_ERR_NO_MEMORY;
    }
    // Measured in bytes on the converted value, apart from checkLength, which counted the
    // characters of the attribute as written.
    if (std::strlen(value.get()) > TOP_XML_TAG_VALUE_MAX) {
        SNVReport(SNV_LOG_ERROR, channel.log, "The \"phon\" attribute is longer than %zu characters\n",
                  TOP_XML_TAG_VALUE_MAX);
        return SNV_ERR_REFUSED;
    }
    TopXmlBeginPhonetic(channel, std::string("\\{") + SNVControlTagName(SNV_TAG_IPA) + value.get());
    return SNV_OK;
}

// Each attribute it knows leaves a flag and an entry on the stack of its name, so phon with sub
// makes endSayAs pop both stacks. Other attributes are passed over. The length is checked before
// anything is written for the attribute.
SNVResult startSayAs(TopChannelType& channel, const char** attributes) {
    uint32_t flags = 0;
    for (const char** at = attributes; at[0]; at += 2) {
        const char* value = at[1];
        const bool phon = is(at[0], "phon"), sub = is(at[0], "sub"), cls = is(at[0], "class");
        if (!phon && !sub && !cls) continue;
        if (SNVResult r = checkLength(channel, at[0], value)) return r;
        if (phon) {
            if (SNVResult r = writeIpa(channel, value)) return r;
            flags |= TOP_XML_PHON;
        } else if (sub) {
            TopXmlWriteSpokenText(channel, value);
            flags |= TOP_XML_SUB;
        } else {
            flags |= TOP_XML_CLASS | startClass(channel, value);
        }
        if (SNVResult r = TopXmlPush(channel, at[0], TOP_XML_DROP_TEXT)) return r;
    }
    return pushFlags(channel, flags);
}

SNVResult endSayAs(TopChannelType& channel) {
    int32_t word = 0;
    if (SNVResult r = popNumber(channel, "auxiliary", &word)) return r;
    const auto flags = static_cast<uint32_t>(word);
    struct Popped {
        uint32_t flag;
        const char* stack;
    };
    // The stacks are popped before any closing tag is written, so a missing stack ends the call
    // with its error and no tag.
    for (const Popped& p : {Popped{TOP_XML_PHON, "phon"}, Popped{TOP_XML_SUB, "sub"}, Popped{TOP_XML_CLASS, "class"}}) {
        int32_t ignored = 0;
        if (flags & p.flag) {
            if (SNVResult r = popNumber(channel, p.stack, &ignored)) return r;
        }
    }
    if (flags & TOP_XML_PHON) TopXmlEndPhonetic(channel);
    if (flags & TOP_XML_DATE) TopXmlWriteTag(channel, TOP_TAG_DATE, " ");
    return SNV_OK;
}

SNVResult startBuiltin(TopChannelType& channel, const char** attributes) {
    uint32_t flags = 0;
    for (const char** at = attributes; at[0]; at += 2) {
        // Once a date is found the flag stops further matches, so the opening date tag is written
        // at most once.
        if (flags || !is(at[0], "type") || !is(at[1], "date")) continue;
        writeDateTag(channel);
        flags = TOP_XML_DATE;
    }
    return pushFlags(channel, flags);
}

SNVResult endBuiltin(TopChannelType& channel) {
    int32_t flags = 0;
    if (SNVResult r = popNumber(channel, "auxiliary", &flags)) return r;
    if (static_cast<uint32_t>(flags) & TOP_XML_DATE) TopXmlWriteTag(channel, TOP_TAG_DATE, " ");
    return SNV_OK;
}

// A null start or end means the element does nothing at that point, as break does at its end.
struct PromptElement {
    const char* name;
    SNVResult (*start)(TopChannelType& channel, const char** attributes);
    SNVResult (*end)(TopChannelType& channel);
};

constexpr PromptElement kElements[] = {
    {"break", startBreak, nullptr},
    {"pros", startProsody, endProsody},
    {"div", [](TopChannelType& c, const char**) { return writeParagraphEnd(c); }, writeParagraphEnd},
    {"emp", startEmphasis, endEmphasis},
    {"sayas", startSayAs, endSayAs},
    {"builtin", startBuiltin, endBuiltin},
    {TOP_XML_MARKER_ELEMENT, TopXmlWriteMarker, nullptr},
};

// The comparison ignores case; null means the dialect has no such element, which promptStart and
// promptEnd accept with SNV_OK.
const PromptElement* elementNamed(const char* name) {
    for (const PromptElement& e : kElements) {
        if (is(name, e.name)) return &e;
    }
    return nullptr;
}

SNVResult promptStart(TopChannelType& channel, const char* name, const char** attributes) {
    const PromptElement* e = elementNamed(name);
    return e && e->start ? e->start(channel, attributes) : SNV_OK;
}

SNVResult promptEnd(TopChannelType& channel, const char* name) {
    const PromptElement* e = elementNamed(name);
    return e && e->end ? e->end(channel) : SNV_OK;
}

}  // namespace
}  // namespace top

const TopXmlDialect TopPromptDialect = {top::promptStart, top::promptEnd};

// Signed values are relative to the current value: from 150, "-10" gives 140 and "+20%" gives 180.
// An unsigned number is taken as it is, and "reset" gives the standard with a valueless tag. An
// empty value or an unsigned percentage gives the standard and asks for no tag.
TopPromptProsody XMLPromptProsodyValue(const char* value, int32_t current, int32_t standard) {
    const size_t length = std::strlen(value);
    const bool sign = value[0] == '+' || value[0] == '-';
    // strtol stops at the percent sign, so "+20%" already yields 20 here.
    const auto number = static_cast<int32_t>(std::strtol(value, nullptr, 10));
    if (!length) return {false, false, standard};
    if (value[length - 1] == '%') {
        if (!sign) return {false, false, standard};
        // The product is formed in 64 bits and divided last, which drops the fraction: 55 with
        // "-10%" is 4950 / 100 = 49.
        return {true, false, static_cast<int32_t>(static_cast<int64_t>(current) * (number + 100) / 100)};
    }
    if (sign) return {true, false, current + number};
    if (!std::strcmp(value, "reset")) return {true, true, standard};
    return {true, false, number};
}
