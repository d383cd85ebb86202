// The SSML elements that set the document up, part it and mark it: their
// start and end, the checks every element passes, and the table of elements.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/descriptors/descriptor_text.h"
#include "core/text/control_tags.h"
#include "snv/log.h"
#include "snv/mixer_source.h"
#include "snv/portable.h"
#include "snv/url.h"
#include "top/channel.h"
#include "top/ipa_value.h"
#include "top/ssml_dialect.h"

namespace top {

// The returned text has no trailing blank, so callers add one in the value or join further tags
// directly, as the strong emphasis does.
std::string tagText(uint32_t tagCode) { return std::string("\\{") + SNVControlTagName(tagCode); }

// Formats in two passes: the first call, given no buffer, only measures, and the second writes
// into a string of exactly that size. The value therefore has no length limit here, and callers
// that need one check it beforehand.
std::string tagWith(uint32_t tagCode, const char* format, ...) {
    va_list values;
    va_start(values, format);
    va_list again;
    // The measuring pass uses up its argument list, so the writing pass needs a copy taken before
    // it.
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    // A formatting error gives a negative length and is treated like an empty value, which leaves
    // the bare tag name.
    std::string value(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte in the size is for the terminating zero, which lands on the string's own
    // terminator.
    std::vsnprintf(value.data(), value.size() + 1, format, again);
    va_end(again);
    return tagText(tagCode) + value;
}

void writeText(TopChannelType& channel, const std::string& text) { TopXmlWriteText(channel, text.data(), text.size()); }

bool sameName(const char* a, const char* b) { return SNVEqualNoCase(a, b); }

bool containsNoCase(const char* text, const char* part) {
    const size_t length = std::strlen(part);
    for (const char* at = text; *at; ++at) {
        // The remaining length is checked first because the view covers length bytes and would
        // otherwise run past the end of the text.
        if (std::strlen(at) >= length && SNVEqualNoCase(std::string_view(at, length), part)) return true;
    }
    return false;
}

// The array holds name and value in turn and ends with a null name, hence the step of two. When a
// name occurs twice the first one counts.
const char* attributeValue(const char** attributes, const char* name) {
    for (const char** at = attributes; at[0]; at += 2) {
        if (sameName(at[0], name)) return at[1];
    }
    return nullptr;
}

SNVResult refuse(TopChannelType& channel, const char* format, ...) {
    // A longer message is cut to 1023 characters, so quoting a value from the document cannot
    // overrun the buffer.
    char message[1024];
    va_list values;
    va_start(values, format);
    std::vsnprintf(message, sizeof message, format, values);
    va_end(values);
    // The finished message goes through "%s" because it may quote document text, whose percent
    // signs must not be read as a format.
    SNVReport(SNV_LOG_ERROR, channel.log, "%s", message);
    return SNV_ERR_MARKUP_INVALID;
}

SNVResult checkLength(TopChannelType& channel, const char* attribute, const char* value, size_t limit) {
    // The limit itself is still allowed: with kLanguageMax, 63 bytes pass and 64 are refused.
    if (std::strlen(value) <= limit) return SNV_OK;
    return refuse(channel, "The \"%s\" attribute is longer than %zu characters\n", attribute, limit);
}

// The stack entry owns its own copy of the text, so the caller's string may go away. Its number is
// 0, which on "xmllang" would mean a language that was not switched to.
SNVResult pushText(TopChannelType& channel, const char* stack, const std::string& text) {
    OwnedText copy = copyOwnedText(text.c_str());
    if (!copy) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in XMLParser\n");
        return SNV_ERR_NO_MEMORY;
    }
    return TopXmlPush(channel, stack, XmlStackValue{0, std::move(copy)});
}

SNVResult popValue(TopChannelType& channel, const char* stack, XmlStackValue* value) {
    XmlAttributeStack* found = channel.xml.stacks.find(stack);
    if (!found) return SNV_ERR_NO_STACK;
    XmlStackValue ignored;
    // The result of the pop is not passed on, so an empty stack still answers SNV_OK. Elements
    // that must treat an empty stack as an error use endStack instead.
    found->pop(value ? value : &ignored);
    return SNV_OK;
}

// A missing stack, an empty one and an entry without text all give the empty string. The result is
// a copy, so it stays valid after the entry is popped.
std::string topText(TopChannelType& channel, const char* stack) {
    const XmlAttributeStack* found = channel.xml.stacks.find(stack);
    const XmlStackValue* top = found ? found->top() : nullptr;
    return top && top->text ? top->text.get() : "";
}

// The text kept on "vol" is written out as it stands, so whoever pushes there must push a whole
// tag with its trailing blank, like the fallback built here.
std::string volumeInForce(TopChannelType& channel) {
    const XmlStackValue* current = channel.xml.stacks.currentValue("vol");
    if (current && current->text) return current->text.get();
    return tagWith(TOP_TAG_VOLUME_LEVEL, "=%d ", 100);
}

// Only counts bytes; nothing is copied here. Each name costs its length plus one, so with 501
// bytes used a name of 10 characters just fits (501 + 11 = 512), and with 502 used it is refused
// and the count stays as it was.
SNVResult takeSpeakerSpace(TopChannelType& channel, const std::string& speaker) {
    size_t& used = channel.xml.speakerSpace;
    if (used + speaker.size() + 1 > kStringSpaceSize) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Strings buffer overflow\n");
        return SNV_ERR_NO_MEMORY;
    }
    used += speaker.size() + 1;
    return SNV_OK;
}

void releaseSpeakerSpace(TopChannelType& channel, const std::string& speaker) {
    size_t& used = channel.xml.speakerSpace;
    // The count is unsigned, so it stops at 0 instead of wrapping: releasing a 10-character name
    // (11 bytes) with 8 bytes counted leaves 0.
    used = used > speaker.size() + 1 ? used - speaker.size() - 1 : 0;
}

// An empty name gives the tag followed by its blank alone, the form that leaveLanguage writes to
// go back to the voice's own language.
std::string languageTag(const std::string& name) {
    return tagWith(TOP_TAG_LANGUAGE, "%s ", TopXmlTagValue(name).c_str());
}

SNVResult pushLanguage(TopChannelType& channel, const std::string& language, bool switched) {
    OwnedText copy = copyOwnedText(language.c_str());
    if (!copy) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in XMLParser\n");
        return SNV_ERR_NO_MEMORY;
    }
    // The number tells later readers how to take the text: switchedLanguage returns it only for
    // entries marked kLanguageSwitched.
    return TopXmlPush(channel, "xmllang", XmlStackValue{switched ? kLanguageSwitched : 0, std::move(copy)});
}

std::string switchedLanguage(TopChannelType& channel) {
    const XmlAttributeStack* found = channel.xml.stacks.find("xmllang");
    const XmlStackValue* top = found ? found->top() : nullptr;
    // An entry with number 0 has text too, but that is the document's name for the voice's own
    // language, so the answer is empty for it.
    return top && top->number == kLanguageSwitched && top->text ? top->text.get() : "";
}

SNVResult pushSpeaker(TopChannelType& channel, const std::string& speaker) {
    // The space is claimed first, so a name that does not fit is never pushed.
    if (SNVResult r = takeSpeakerSpace(channel, speaker)) return r;
    return pushText(channel, "voice", speaker);
}

namespace {

constexpr int32_t kEmphasisNone = -1;  // an emphasis that changed nothing
// The levels 1 and 2 have no constant: they are the number of raising tags written at the start,
// and endEmphasis writes as many lowering ones.
constexpr int32_t kEmphasisReduced = 0;
constexpr int32_t kEmphasisRemoved = TOP_XML_DROP_DESCRIPTION;

// "tagOrder" gets its entry from checkPlace at the first content element. A missing stack counts
// as content not begun.
bool contentBegun(TopChannelType& channel) {
    const XmlAttributeStack* order = channel.xml.stacks.find("tagOrder");
    return order && !order->empty();
}

// Sets the base entries that the other elements rely on: the speaker on "voice" and the language
// on "xmllang". The attributes are checked before the first tag is written, so an element refused
// for them leaves no tags behind.
SNVResult startSpeak(TopChannelType& channel, const char** attributes) {
    const char* version = attributeValue(attributes, "version");
    const char* language = attributeValue(attributes, "xml:lang");
    if (!version && !language) {
        return refuse(channel,
                      "The \"version\" attribute and the \"xml:lang\" attribute are required for \"speak\" element\n");
    }
    if (!version) return refuse(channel, "The \"version\" attribute is required for \"speak\" element\n");
    if (!language) return refuse(channel, "The \"xml:lang\" attribute is required for \"speak\" element\n");
    if (SNVResult r = checkLength(channel, "xml:lang", language, kLanguageMax)) return r;
    writeText(channel, tagWith(TOP_TAG_VOLUME_RANGE, "%d,%d,%d ", 0, 50, 100) +
                           tagWith(TOP_TAG_PITCH_RANGE, "%d,%d,%d ", 0, 50, 100) +
                           tagWith(TOP_TAG_SPEED_RANGE, "%d,%d,%d ", 0, 50, 100));
    const std::string speaker = channel.speaker;
    // The channel's own speaker goes below a speaker chosen for the language. If A speaks for the
    // channel and the document needs B, the stack holds A then B; endSpeak pops B, finds A on top
    // and writes the voice tag that returns to it.
    if (SNVResult r = pushSpeaker(channel, speaker)) return r;
    std::string chosen = language;
    // An empty xml:lang is accepted and stands for the language of the current speaker, as the
    // voice data names it.
    if (chosen.empty()) {
        const std::vector<std::string> own = queryValues(channel, "Language", "Speaker=" + speaker);
        if (own.empty()) return refuse(channel, "It's impossible to get default language\n");
        chosen = own.front();
    } else if (const SsmlLanguage wanted = resolveLanguage(channel, chosen);
               !speaksLanguage(channel, speaker, wanted)) {
        const std::vector<std::string> speakers = speakersOf(channel, wanted, "");
        // When no voice speaks the language, the document is not refused: the current speaker
        // stays and no voice tag is written.
        if (!speakers.empty()) {
            if (SNVResult r = pushSpeaker(channel, speakers.front())) return r;
            writeText(channel, tagWith(TOP_TAG_VOICE, "%s ", speakers.front().c_str()));
        }
    }
    // Pushed as not switched in every case, since any change made here is a change of voice.
    // Paragraphs and sentences then start from an empty switchedLanguage.
    if (SNVResult r = pushLanguage(channel, chosen, false)) return r;
    writeText(channel, " " + tagWith(TOP_TAG_VOLUME_LEVEL, "=%d ", 100));
    return SNV_OK;
}

// A document's lexicons are let go at its end whichever voice then speaks.
SNVResult endSpeak(TopChannelType& channel) {
    TopXmlAttributeStacks& stacks = channel.xml.stacks;
    XmlAttributeStack* languages = stacks.find("xmllang");
    XmlAttributeStack* lexicons = stacks.find("lexicon");
    XmlAttributeStack* voices = stacks.find("voice");
    // All three stacks are looked up before any is changed, so a missing one leaves the others as
    // they were.
    if (!languages || !lexicons || !voices) return SNV_ERR_NO_STACK;
    languages->reset();
    std::string unloads;
    // The pop fails on an empty stack, which ends the loop. Lexicons are released in the reverse
    // of their loading order: a then b gives "*b " and then "*a ".
    for (XmlStackValue uri; lexicons->pop(&uri);) {
        unloads += tagWith(TOP_TAG_LEXICON, "*%s ", uri.text ? uri.text.get() : "");
    }
    XmlStackValue speaker;
    voices->pop(&speaker);
    // The unload tags are written before the voice tag below, and whether or not one follows.
    writeText(channel, unloads);
    const std::string below = topText(channel, "voice");
    // An empty stack means that the last speaker is gone, so the byte count starts again from 0
    // instead of relying on each release having matched.
    if (!below.empty()) writeText(channel, tagWith(TOP_TAG_VOICE, "%s ", below.c_str()));
    else channel.xml.speakerSpace = 0;
    return SNV_OK;
}

// Backslashes become '/' and blanks "%20", so that the address is one word.
std::string addressOf(const char* uri) { return TopXmlTagValue(uri); }

SNVResult startLexicon(TopChannelType& channel, const char** attributes) {
    if (contentBegun(channel)) return refuse(channel, "\"lexicon\" element must occur before all other element\n");
    const char* uri = attributeValue(attributes, "uri");
    if (!uri || !uri[0]) return refuse(channel, "\"uri\" attribute is required in \"lexicon\" element\n");
    const std::string address = addressOf(uri);
    // The converted address is measured, not the attribute, because conversion can lengthen it: "a
    // b" becomes "a%20b", five bytes instead of three.
    if (SNVResult r = checkLength(channel, "uri", address.c_str(), TOP_XML_TAG_VALUE_MAX)) return r;
    writeText(channel, tagWith(TOP_TAG_LEXICON, "%s ", address.c_str()));
    // The address is kept in the form just written, so that the unload tag of endSpeak names
    // exactly what was loaded.
    return pushText(channel, "lexicon", address);
}

SNVResult startMeta(TopChannelType& channel, const char** attributes) {
    if (contentBegun(channel)) return refuse(channel, "\"meta\" element must occur before all other element\n");
    // Only the presence of the attributes matters: the pointers turn into flags, and the values
    // are neither checked nor written.
    const bool name = attributeValue(attributes, "name"), httpEquiv = attributeValue(attributes, "http-equiv");
    if (!name && !httpEquiv) {
        return refuse(channel, "Either \"name\" or \"http-equiv\" attribute is required in \"meta\" element\n");
    }
    if (name && httpEquiv) {
        return refuse(channel,
                      "\"name\" and \"http-equiv\" attributes cannot occur at the same time in \"meta\" element\n");
    }
    if (!attributeValue(attributes, "content")) {
        return refuse(channel, "\"content\" attribute is required in \"meta\" element\n");
    }
    writeText(channel, " ");
    // "meta" shares the "metadata" stack with the metadata element, and its entry in the table of
    // elements pops it again.
    return TopXmlPush(channel, "metadata", TOP_XML_DROP_DESCRIPTION);
}

SNVResult startMetadata(TopChannelType& channel, const char**) {
    if (contentBegun(channel)) return refuse(channel, "\"metadata\" element must occur before all other element\n");
    writeText(channel, " ");
    return TopXmlPush(channel, "metadata", TOP_XML_DROP_DESCRIPTION);
}

SNVResult endMetadata(TopChannelType& channel) {
    if (SNVResult r = popValue(channel, "metadata")) return r;
    writeText(channel, " ");
    return SNV_OK;
}

// The language of a paragraph or sentence, pushed on "xmllang". A language
// the speaker in force speaks, in whatever form the tag names it, is the
// voice's own; any other is switched to. The language tag it needs is
// written only when that changes the language the engine speaks.
SNVResult enterLanguage(TopChannelType& channel, const char** attributes, std::string* tag) {
    const char* language = attributeValue(attributes, "xml:lang");
    // Must be read before the new entry is pushed, since it looks at the top of the same stack.
    const std::string before = switchedLanguage(channel);
    // Without xml:lang the language in force is pushed again with the same switched state. No tag
    // is needed, and leaveLanguage still has an entry of its own to pop.
    if (!language) return pushLanguage(channel, languageInForce(channel), !before.empty());
    if (SNVResult r = checkLength(channel, "xml:lang", language, kLanguageMax)) return r;
    const SsmlLanguage wanted = resolveLanguage(channel, language);
    const bool switched = !speaksLanguage(channel, speakerInForce(channel), wanted);
    // For a voice that speaks only English, a German paragraph gives now = "German" against before
    // = "", so a tag is written. A German sentence inside it finds both equal and writes none, and
    // an English one gives "" and switches back.
    const std::string now = switched ? wanted.name : "";
    if (!SNVEqualNoCase(now, before)) *tag = languageTag(now);
    // A switched entry keeps the resolved name, because leaveLanguage builds the tag for the way
    // back from it. Otherwise the document's own spelling is kept.
    return pushLanguage(channel, switched ? wanted.name : language, switched);
}

// Back to the language of the enclosing element, when it differs, and its
// volume.
SNVResult leaveLanguage(TopChannelType& channel, bool pause) {
    // The language is read on both sides of the pop; comparing the two shows whether the engine
    // has to be switched back.
    const std::string inside = switchedLanguage(channel);
    if (SNVResult r = popValue(channel, "xmllang")) return r;
    const std::string outside = switchedLanguage(channel);
    const std::string pauseTag = pause ? tagWith(TOP_TAG_PAUSE, "0 ; ") : "";
    const std::string switchBack = SNVEqualNoCase(inside, outside) ? "" : languageTag(outside);
    // The volume is written at every end, even when the language has not changed.
    writeText(channel, pauseTag + switchBack + volumeInForce(channel));
    return SNV_OK;
}

// The speaker copy a paragraph makes lasts as long as the paragraph.
SNVResult startParagraph(TopChannelType& channel, const char** attributes) {
    // Space is claimed before anything is written or pushed, so a paragraph refused for lack of
    // space leaves no trace. The name is only counted here and is not pushed on "voice".
    if (SNVResult r = takeSpeakerSpace(channel, speakerInForce(channel))) return r;
    std::string tag;
    if (SNVResult r = enterLanguage(channel, attributes, &tag)) return r;
    writeText(channel, tag);
    return SNV_OK;
}

SNVResult endParagraph(TopChannelType& channel) {
    // Releases the bytes of the speaker in force now, which match those taken at the start only if
    // voice elements inside the paragraph have already popped theirs.
    releaseSpeakerSpace(channel, speakerInForce(channel));
    return leaveLanguage(channel, true);
}

SNVResult startSentence(TopChannelType& channel, const char** attributes) {
    // A sentence puts its pause at its start, before any language switch. That is why endSentence
    // asks leaveLanguage for none, while a paragraph has its pause at the end.
    writeText(channel, tagWith(TOP_TAG_PAUSE, "0 ; "));
    std::string tag;
    if (SNVResult r = enterLanguage(channel, attributes, &tag)) return r;
    writeText(channel, tag);
    return SNV_OK;
}

SNVResult endSentence(TopChannelType& channel) { return leaveLanguage(channel, false); }

SNVResult startEmphasis(TopChannelType& channel, const char** attributes) {
    const std::string up = tagWith(TOP_TAG_EMPHASIS, "+ ");
    if (!attributes[0]) {
        writeText(channel, up);
        return TopXmlPush(channel, "emphasis", 1);
    }
    // Only the first attribute is looked at. Any other name there acts as an empty level, which
    // matches none of the words below and ends in kEmphasisNone.
    const char* level = sameName(attributes[0], "level") ? attributes[1] : "";
    if (sameName(level, "strong") || sameName(level, "moderate")) {
        const bool strong = sameName(level, "strong");
        // Strong is two raising tags, the first without a blank so that both stand together before
        // the next word. Level 2 on the stack makes the end lower twice.
        writeText(channel, strong ? tagWith(TOP_TAG_EMPHASIS, "+") + up : up);
        return TopXmlPush(channel, "emphasis", strong ? 2 : 1);
    }
    if (sameName(level, "reduced")) {
        writeText(channel, tagWith(TOP_TAG_EMPHASIS, "- "));
        return TopXmlPush(channel, "emphasis", kEmphasisReduced);
    }
    if (sameName(level, "none")) {
        // Besides the emphasis tag this writes the volume in force again and an accent tag. The
        // end does not undo them by a count but rebuilds the enclosing emphasis.
        writeText(channel, tagWith(TOP_TAG_EMPHASIS, " ") + volumeInForce(channel) + tagWith(TOP_TAG_ACCENT, "ACD "));
        return TopXmlPush(channel, "emphasis", kEmphasisRemoved);
    }
    // Pushed all the same, so that the end does not undo an enclosing one.
    return TopXmlPush(channel, "emphasis", kEmphasisNone);
}

std::string repeated(const std::string& text, int32_t times) {
    std::string all;
    for (int32_t i = 0; i < times; ++i) all += text;
    return all;
}

// Undoes what the matching start wrote, going by the level it pushed. The text of the element is
// not needed, and a kEmphasisNone entry is popped without writing anything.
SNVResult endEmphasis(TopChannelType& channel) {
    XmlAttributeStack* stack = channel.xml.stacks.find("emphasis");
    if (!stack) return SNV_ERR_NO_STACK;
    int32_t level = kEmphasisNone;
    // With nothing to pop there is nothing to undo, and this is not an error.
    if (!stack->popNumber(&level)) return SNV_OK;
    const std::string up = tagWith(TOP_TAG_EMPHASIS, "+ "), down = tagWith(TOP_TAG_EMPHASIS, "- ");
    if (level == kEmphasisReduced) writeText(channel, up);
    else if (level == 1 || level == 2) writeText(channel, repeated(down, level));
    else if (level == kEmphasisRemoved && !stack->empty()) {
        // The element's own entry is already popped, so the top is now the enclosing emphasis. For
        // "none" inside "strong" it is 2, and two raising tags bring the strong emphasis back.
        const int32_t enclosing = stack->topNumber();
        if (enclosing == kEmphasisReduced) writeText(channel, down);
        else if (enclosing == 1 || enclosing == 2) writeText(channel, repeated(up, enclosing));
    }
    return SNV_OK;
}

SNVResult startSub(TopChannelType& channel, const char** attributes) {
    // The alias has to be the first attribute; one that comes after another attribute is refused
    // as missing.
    if (!attributes[0] || !sameName(attributes[0], "alias")) {
        return refuse(channel, "\"alias\" attribute is required in \"sub\" element\n");
    }
    if (SNVResult r = checkLength(channel, "alias", attributes[1], TOP_XML_ATTRIBUTE_MAX)) return r;
    // The alias is written before the TOP_XML_DROP_TEXT entry is pushed, so that the entry applies
    // to the text inside the element and not to the alias.
    TopXmlWriteSpokenText(channel, attributes[1]);
    if (SNVResult r = pushText(channel, "TagBond", "sub")) return r;
    return TopXmlPush(channel, "sub", TOP_XML_DROP_TEXT);
}

SNVResult endSub(TopChannelType& channel) {
    // Popped in the reverse order of the pushes. Once "TagBond" is empty, checkPlace lets elements
    // in again.
    if (SNVResult r = popValue(channel, "sub")) return r;
    return popValue(channel, "TagBond");
}

// IPA goes through "ipa=" as ASCII references, so that the 8-bit
// conversion of the output cannot change a symbol.
SNVResult startPhoneme(TopChannelType& channel, const char** attributes) {
    // Pushed first, so that checkPlace refuses any element inside the phoneme; endPhoneme pops it
    // last.
    if (SNVResult r = pushText(channel, "TagBond", "phoneme")) return r;
    const char* alphabet = attributeValue(attributes, "alphabet");
    // A missing alphabet is accepted and takes the same path as the alphabet that is not IPA,
    // where ph is only made into one word.
    if (alphabet && !sameName(alphabet, "ipa") && !sameName(alphabet, "x-sonavira")) {
        return refuse(channel, "Unknown alphabeth \"%s\"\n", alphabet);
    }
    const char* ph = attributeValue(attributes, "ph");
    if (!ph) return refuse(channel, "\"ph\" attribute is required in \"phoneme\" element\n");
    if (alphabet && sameName(alphabet, "ipa")) {
        OwnedText value = ipaTagValue(ph);
        if (!value) {
            SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in XMLParser\n");
            return SNV_ERR_NO_MEMORY;
        }
        // The limit applies to the converted value, since ASCII references take more bytes than
        // the symbols they stand for.
        if (SNVResult r = checkLength(channel, "ph", value.get(), TOP_XML_TAG_VALUE_MAX)) return r;
        TopXmlBeginPhonetic(channel, tagWith(TOP_TAG_IPA, "%s", value.get()));
    } else {
        const std::string phonemes = TopXmlTagValue(ph);
        if (SNVResult r = checkLength(channel, "ph", phonemes.c_str(), TOP_XML_TAG_VALUE_MAX)) return r;
        TopXmlBeginPhonetic(channel, tagWith(TOP_TAG_PHONETIC, "%s", phonemes.c_str()));
    }
    // This flag tells endPhoneme that a phonetic section was begun and that "phon" has an entry to
    // pop.
    if (SNVResult r = TopXmlPush(channel, "auxiliary", static_cast<int32_t>(TOP_XML_PHON))) return r;
    return TopXmlPush(channel, "phon", TOP_XML_DROP_TEXT);
}

SNVResult endPhoneme(TopChannelType& channel) {
    XmlStackValue flags;
    if (SNVResult r = popValue(channel, "auxiliary", &flags)) return r;
    // "phon" is popped and the phonetic section ended only if the popped flags say that one was
    // begun. The bond is released either way.
    if (static_cast<uint32_t>(flags.number) & TOP_XML_PHON) {
        if (SNVResult r = popValue(channel, "phon")) return r;
        TopXmlEndPhonetic(channel);
    }
    return popValue(channel, "TagBond");
}

// A mark is one bookmark tag: its name can neither end the tag nor, cut by
// the stages that carry tags, spill into the spoken text.
SNVResult startMark(TopChannelType& channel, const char** attributes) {
    // A mark whose first attribute is not "name" writes nothing and is still accepted.
    if (attributes[0] && sameName(attributes[0], "name")) {
        std::string name = TopXmlTagValue(attributes[1]);
        // Measured after the conversion to a tag value, because that is the form the later stages
        // carry.
        if (name.size() > kMarkNameMax) {
            SNVReport(SNV_LOG_RESERVED, channel.log,
                      "The \"name\" attribute of \"mark\" is longer than %u characters: it is cut\n",
                      static_cast<unsigned>(kMarkNameMax));
            name.resize(kMarkNameMax);
        }
        writeText(channel, tagWith(TOP_TAG_BOOKMARK, "%s ", name.c_str()));
    }
    return SNV_OK;
}

}  // namespace

int32_t pauseMilliseconds(const char* value) {
    char* unit = nullptr;
    const double number = std::strtod(value, &unit);
    // When unit equals value no number was read. strtod also accepts "inf" and "nan", which
    // isfinite turns away. The upper limit applies to the number before its unit, so the largest
    // result is 3600 s, or 3600000 ms, which fits the return type.
    if (unit == value || !std::isfinite(number) || number < 0 || number > 3600) return -1;
    if (sameName(unit, "ms")) return static_cast<int32_t>(number);
    // Fractions below a millisecond are cut off: "1.5s" gives 1500, and "0.5ms" in the line above
    // gives 0.
    if (sameName(unit, "s")) return static_cast<int32_t>(number * 1000);
    return -1;
}

namespace {

// The end mark is written as a word of its own after the pause length: 500 with ";" gives the
// value "500 ; ".
std::string pauseTag(int32_t milliseconds, const char* end) {
    return tagWith(TOP_TAG_BOUNDARY, "PAU") + tagWith(TOP_TAG_PAUSE, "%d %s ", milliseconds, end);
}

std::string strengthTag(const char* strength) {
    if (sameName(strength, "none")) return tagWith(TOP_TAG_BOUNDARY, "PA0 ");
    if (sameName(strength, "x-weak")) return pauseTag(0, ",");
    if (sameName(strength, "weak")) return tagWith(TOP_TAG_BOUNDARY, "SOS , ");
    if (sameName(strength, "strong")) return tagWith(TOP_TAG_BOUNDARY, "DIC . ");
    if (sameName(strength, "x-strong")) return tagWith(TOP_TAG_BOUNDARY, "DIC") + tagWith(TOP_TAG_PAUSE, "%d . ", 1500);
    // Any word not listed above, "medium" among them, gets the same tag as a break without
    // attributes.
    return tagWith(TOP_TAG_BOUNDARY, "CNT , ");
}

SNVResult startBreak(TopChannelType& channel, const char** attributes) {
    std::string tags;
    // Tags are collected in the order of the attributes, so a break with both time and strength
    // writes both.
    for (const char** at = attributes; at[0]; at += 2) {
        if (sameName(at[0], "time")) {
            // A time that cannot be read adds nothing. If no other attribute adds a tag either,
            // the default below is used, so a break never passes without one.
            if (const int32_t ms = pauseMilliseconds(at[1]); ms >= 0) tags += pauseTag(ms, ";");
        } else if (sameName(at[0], "strength")) {
            tags += strengthTag(at[1]);
        }
    }
    writeText(channel, tags.empty() ? tagWith(TOP_TAG_BOUNDARY, "CNT , ") : tags);
    return TopXmlPush(channel, "break", kBreakOpen);
}

SNVResult endBreak(TopChannelType& channel) {
    XmlAttributeStack* stack = channel.xml.stacks.find("break");
    int32_t pieces = 0;
    // startBreak pushed 1. A count of 3 or more by the end is an error, and so is an end with no
    // entry to pop.
    if (!stack || !stack->popNumber(&pieces) || pieces >= 3) return SNV_ERR_ARGUMENT;
    return SNV_OK;
}

// The first message of a probe, kept instead of reported.
struct ProbeLog {
    SNVLogContext context{};
    std::string first;

    ProbeLog() {
        SNVLogInit(&context);
        context.target[0] = 0;
        // The context points back at this object, so a probe must stay where it was made for as
        // long as the context is in use; a copy would still write into the first one.
        context.user = this;
        // The lambda captures nothing, so that it can serve as a plain function pointer. It
        // reaches the object through the user pointer instead.
        context.callback = [](uint32_t, const char* message, void* user) {
            std::string& kept = static_cast<ProbeLog*>(user)->first;
            // Messages after the first one with text are dropped.
            if (kept.empty()) kept = message;
        };
    }
    // The message without its line end; a reason when none came.
    std::string reason() const {
        // The search fails both for an empty message and for one made of line ends only, and both
        // get the general reason. "bad header\r\n" becomes "bad header", which fits inside the
        // parentheses of the warning.
        const size_t end = first.find_last_not_of("\r\n");
        return end == std::string::npos ? "it cannot be opened" : first.substr(0, end + 1);
    }
};

// A source is played only when the mixer will play it: a WAVE file whose
// header it accepts, or raw samples in a file named so (their format is
// the mixer's to give; any will do for the test). A source that cannot be
// played is no fault of the reading, which reads the element's text
// instead: what the mixer says of it is a warning that names the source.
bool playable(TopChannelType& channel, const std::string& source) {
    constexpr uint16_t kChannels = 1, kBytesPerSample = 2;
    constexpr uint32_t kRate = 16000;
    ProbeLog probe;
    MixAudioSource* audio = nullptr;
    // The source is opened only as a test, with the probe's context so that the mixer's own
    // message lands there and not in the channel's log. On success it is closed again at once.
    if (MixOpenData(&audio, 'd', 1, 0, &probe.context, source.c_str(), 0, kChannels, kRate, kBytesPerSample, 0,
                    channel.url) != SNV_OK) {
        SNVReport(SNV_LOG_RESERVED, channel.log,
                  "Audio source \"%s\" not played (%s): the text of the audio element is read instead\n",
                  source.c_str(), probe.reason().c_str());
        return false;
    }
    MixCloseData(audio);
    return true;
}

// An audio element without a playable source has its text read instead.
SNVResult startAudio(TopChannelType& channel, const char** attributes) {
    const char* src = attributeValue(attributes, "src");
    // An entry is pushed on every path that accepts the element, because the end of audio fails on
    // an empty stack.
    if (!src) return TopXmlPush(channel, "audio", kAudioUnplayable);
    std::string source = addressOf(src);
    if (!SNVIsUrl(source.c_str())) {
        char path[SNV_PATH_SIZE];
        // A path that cannot be made leaves the source empty, which counts as unplayable further
        // down and does not refuse the document.
        source = SNVMakePath(path, "", source.c_str()) ? path : "";
    }
    // The length is that of the address as the tag will carry it, while playable gets the
    // unconverted path. An address that is too long refuses the document before the source is
    // opened.
    if (SNVResult r = checkLength(channel, "src", addressOf(source.c_str()).c_str(), TOP_XML_TAG_VALUE_MAX)) return r;
    if (source.empty() || !playable(channel, source)) return TopXmlPush(channel, "audio", kAudioUnplayable);
    // The path is opened as made, but written as one word: a blank ends a tag.
    writeText(channel, tagWith(TOP_TAG_AUDIO, "(play=%s) ", addressOf(source.c_str()).c_str()));
    return TopXmlPush(channel, "audio", TOP_XML_AUDIO_OPEN);
}

SNVResult endStack(TopChannelType& channel, const char* name) {
    XmlAttributeStack* stack = channel.xml.stacks.find(name);
    XmlStackValue ignored;
    // A missing stack or an empty one is an error here, so an end without its start is noticed.
    return stack && stack->pop(&ignored) ? SNV_OK : SNV_ERR_ARGUMENT;
}

// One row of the table of elements. A null end means that the element has nothing to undo, and
// ssmlEnd then answers SNV_OK.
struct SsmlElement {
    const char* name;
    SNVResult (*start)(TopChannelType& channel, const char** attributes);
    SNVResult (*end)(TopChannelType& channel);
    bool content;  // begins the document's content
};

// Rows marked false do not close the prologue, so several lexicon, meta and metadata elements may
// follow one another. An element that pushes on a stack needs an end here that pops it, or its
// entry would affect the text that follows.
constexpr SsmlElement kElements[] = {
    {"speak", startSpeak, endSpeak, false},
    {"lexicon", startLexicon, nullptr, false},
    {"meta", startMeta, [](TopChannelType& c) { return popValue(c, "metadata"); }, false},
    {"metadata", startMetadata, endMetadata, false},
    {"p", startParagraph, endParagraph, true},
    {"s", startSentence, endSentence, true},
    {"voice", startVoice, endVoice, true},
    {"emphasis", startEmphasis, endEmphasis, true},
    {"sub", startSub, endSub, true},
    {"say-as", startSayAs, endSayAs, true},
    {"phoneme", startPhoneme, endPhoneme, true},
    {"mark", startMark, nullptr, true},
    {"break", startBreak, endBreak, true},
    {"prosody", startProsody, endProsody, true},
    {"audio", startAudio, [](TopChannelType& c) { return endStack(c, "audio"); }, true},
    {"desc", [](TopChannelType& c, const char**) { return TopXmlPush(c, "desc", TOP_XML_DROP_DESCRIPTION); },
     [](TopChannelType& c) { return endStack(c, "desc"); }, true},
    {TOP_XML_MARKER_ELEMENT, TopXmlWriteMarker, nullptr, false},
};

const SsmlElement* elementNamed(const char* name) {
    for (const SsmlElement& e : kElements) {
        if (sameName(name, e.name)) return &e;
    }
    return nullptr;
}

// Only text may stand inside phoneme, sub and say-as; the first element of
// the content closes the document's prologue.
SNVResult checkPlace(TopChannelType& channel, const SsmlElement* element) {
    const std::string bond = topText(channel, "TagBond");
    // The bond holds the name of the enclosing element, which the message quotes. Elements without
    // a row in the table are refused here as well.
    if (!bond.empty()) return refuse(channel, "The \"%s\" element can only contain text\n", bond.c_str());
    // An unknown element comes as null and counts as content, so a lexicon after it is refused.
    // The entry is pushed only once, since later elements find content already begun.
    if ((element && !element->content) || contentBegun(channel)) return SNV_OK;
    return TopXmlPush(channel, "tagOrder", kContentBegun);
}

SNVResult ssmlStart(TopChannelType& channel, const char* name, const char** attributes) {
    const SsmlElement* element = elementNamed(name);
    // The root element skips the check of place; every other element, known or not, passes it
    // before its start function runs.
    if (!element || element->start != startSpeak) {
        if (SNVResult r = checkPlace(channel, element)) return r;
    }
    // An unknown element is accepted without a tag or a stack entry of its own, and ssmlEnd
    // likewise does nothing for it.
    return element ? element->start(channel, attributes) : SNV_OK;
}

SNVResult ssmlEnd(TopChannelType& channel, const char* name) {
    const SsmlElement* element = elementNamed(name);
    return element && element->end ? element->end(channel) : SNV_OK;
}

}  // namespace
}  // namespace top

// The extern declaration in the header is what makes this constant visible to other files; without
// it a const at this level would be local to this one.
const TopXmlDialect TopSsmlDialect = {top::ssmlStart, top::ssmlEnd};
