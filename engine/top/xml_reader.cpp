/*
 * Turns a markup document into the engine's 8-bit text. TopReadMarkup resets the per-document
 * state in channel.xml and hands over to readMarkup, which settles the encoding, runs expat once
 * over the whole input and converts the UTF-8 text collected in reader.output. During the parse
 * the start and end handlers flush pending text, pick the dialect at the root and pass elements on
 * to it. The first failure stays in handlerError and makes the later element handlers do nothing.
 * TopXmlReaderInit has to have created the stacks before the first document.
 */
#include "top/xml_reader.h"
#include <cstring>
#include <expat.h>
#include <memory>
#include "core/descriptors/descriptor_text.h"
#include "core/stage/reading_code.h"
#include "snv/textconv.h"
#include "top/channel.h"
#include "top/prompt_dialect.h"
#include "top/ssml_dialect.h"
#include "top/text_decoding.h"

namespace top {
namespace {

constexpr const char* kStackNames[] = {"auxiliary", "voice", "rate",     "vol",     "pitch", "contour",  "range",
                                       "duration",  "phon",  "sub",      "TagBond", "class", "metadata", "break",
                                       "lexicon",   "audio", "emphasis", "xmllang", "desc",  "tagOrder"};

// The sapi dialect reads its text and nothing of its elements but markers.
SNVResult sapiStart(TopChannelType& channel, const char* name, const char** attributes) {
    return SNVEqualNoCase(name, TOP_XML_MARKER_ELEMENT) ? TopXmlWriteMarker(channel, attributes) : SNV_OK;
}

constexpr TopXmlDialect kSapiDialect = {sapiStart, nullptr};

const TopXmlDialect& dialectOf(TopXmlDialectKind kind) {
    switch (kind) {
        case TOP_XML_PROMPT: return TopPromptDialect;
        case TOP_XML_SSML: return TopSsmlDialect;
        default: return kSapiDialect;
    }
}

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<XML_ParserStruct, ParserFree>;

// The encoding value a prolog names (copied into name when it fits), looked
// for before the first "?>"; broken when its quotes are not both there.
enum class Prolog { kNone, kNamed, kBroken };
Prolog prologEncoding(const char* input, char* name, size_t size, const char** value, size_t* length) {
    const char* end = std::strstr(input, "?>");
    if (!end) return Prolog::kNone;
    const char* keyword = std::strstr(input, "encoding");
    if (!keyword || keyword >= end) return Prolog::kNone;
    const char* open = std::strpbrk(keyword, "'\"");
    if (!open || open >= end) return Prolog::kBroken;
    const char* close = std::strpbrk(open + 1, "'\"");
    if (!close || close >= end) return Prolog::kBroken;
    *value = open + 1;
    *length = static_cast<size_t>(close - *value);
    // The length is reported even when the value does not fit, and name is then left unset, so the
    // caller must test the length before it reads name.
    if (*length < size) {
        std::memcpy(name, *value, *length);
        name[*length] = 0;
    }
    return Prolog::kNamed;
}

bool managedEncoding(const char* name) {
    for (const char* managed : {"iso-8859-1", "us-ascii", "UTF-8", "UTF-16"}) {
        if (SNVEqualNoCase(name, managed)) return true;
    }
    return false;
}

// A UTF-16 text may hold zero bytes inside its characters, where strlen would stop: "ab" is 2
// units, so 4 bytes. The terminator is not counted.
size_t inputBytes(const char* input, uint32_t readingCode) {
    return SNVIsUtf16ReadingCode(readingCode) ? 2 * TopUtf16Length(input) : std::strlen(input);
}

// For code 11 the language's remapping of ISO text, when bound, comes first.
SNVResult remapped(TopChannelType& channel, const char* input, size_t length, OwnedText* copy) {
    copy->reset(static_cast<char*>(SNVMalloc(length + 1)));
    if (!*copy) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    // The terminator is converted along with the text. The parse that follows still uses the
    // length of the input, so the remapping has to give one byte for each byte.
    const auto size = static_cast<uint32_t>(length + 1);
    if (channel.textRemapChars(input, size, copy->get(), size, channel.common.languageChannel) == 0) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, channel.log, "TextRemapChars failure\n");
    return SNV_ERR_REFUSED;
}

// A UTF-8 text of the reader made 8-bit, by the language's procedure when
// bound.
SNVResult toByteText(TopChannelType& channel, XmlText& text, char** output) {
    TopXmlReader& reader = channel.xml;
    // A text without a buffer answers a constant "" from data(), which the in-place conversion
    // below must not write to; reserving gives even an empty text a buffer of its own.
    if (!text.reserve(1)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    if (!channel.unicode2Byte) {
        if (SNVResult r = XMLToByteText(const_cast<char*>(text.data()), reader.encoding)) {
            SNVReport(SNV_LOG_ERROR, channel.log, "Error in UTF-8 to ISO-8859-1 conversion\n");
            return r;
        }
        *output = text.release();
        return SNV_OK;
    }
    // The language's procedure gets room for as many bytes as the UTF-8 text has, plus the
    // terminator, so its result must not be longer.
    int32_t length = static_cast<int32_t>(text.length());
    *output = static_cast<char*>(SNVMalloc(text.length() + 1));
    if (!*output) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    const SNVResult r = channel.unicode2Byte(&length, text.data(), output, "UTF-8", channel.common.languageChannel);
    if (r) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error in Tokenizer function\n");
        SNVFree(*output);
        *output = nullptr;
    }
    return r;
}

SNVResult parse(TopChannelType& channel, XML_Parser parser, const char* text, size_t length, bool quiet) {
    TopXmlReader& reader = channel.xml;
    // The final 1 tells expat that this is the whole document, so an element left open is a syntax
    // error too. After a failure the element handlers here merely return, so a syntax error
    // further on is answered before handlerError is looked at.
    const XML_Status status = XML_Parse(parser, text, static_cast<int>(length), 1);
    if (status != XML_STATUS_OK) {
        if (!quiet) {
            SNVReport(SNV_LOG_ERROR, channel.log, "%s at line %d\n", XML_ErrorString(XML_GetErrorCode(parser)),
                      static_cast<int>(XML_GetCurrentLineNumber(parser)));
        }
        return SNV_WARN_MARKUP_SYNTAX;
    }
    TopXmlFlushText(channel);
    if (reader.handlerError) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Error in xml parsing\n");
        return reader.handlerError;
    }
    return SNV_OK;
}

// The document's text as its author wrote it, 8-bit as the output is.
SNVResult shownText(TopChannelType& channel, std::string* shown) {
    char* text = nullptr;
    if (SNVResult r = toByteText(channel, channel.xml.shown, &text)) return r;
    *shown = text ? text : "";
    SNVFree(text);
    return SNV_OK;
}

SNVResult readMarkup(TopChannelType& channel, const char* input, char** output, uint32_t code, bool quiet,
                     std::string* shown) {
    TopXmlReader& reader = channel.xml;
    // Codes 8 and 5 fix the encoding here; for the others XMLSetEncoding names it to the parser,
    // which then prefers it to the one the prolog declares.
    const char* parserEncoding = code == 8 ? "UTF-8" : code == 5 ? "UTF-16" : nullptr;
    ParserHandle parser(XML_ParserCreate(parserEncoding));
    if (!parser) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory in XMLParser\n");
        return SNV_ERR_NO_MEMORY;
    }
    reader.parser = parser.get();
    // Needs reader.parser set, since it reaches the parser only through that pointer, and has to
    // come before the parse. It may turn code, a local copy, into 11, which decides on the
    // remapping below.
    if (SNVResult r = XMLSetEncoding(channel, input, &code)) return r;
    XML_SetUserData(parser.get(), &channel);
    XML_SetElementHandler(parser.get(), XMLStartElementHandler, XMLEndElementHandler);
    XML_SetCharacterDataHandler(parser.get(), XMLCharacterDataHandler);

    const size_t length = inputBytes(input, code);
    if (!reader.output.reserve(length + 1)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Out of memory for OutText\n");
        return SNV_ERR_NO_MEMORY;
    }
    OwnedText copy;
    if (code == 11 && channel.textRemapChars) {
        if (SNVResult r = remapped(channel, input, length, &copy)) return r;
        input = copy.get();
    }
    if (SNVResult r = parse(channel, parser.get(), input, length, quiet)) return r;
    reader.parser = nullptr;
    parser.reset();
    if (shown) {
        if (SNVResult r = shownText(channel, shown)) return r;
    }
    return toByteText(channel, reader.output, output);
}

}  // namespace
}  // namespace top

SNVResult TopXmlReaderInit(TopChannelType& channel) {
    TopXmlAttributeStacks& stacks = channel.xml.stacks;
    stacks.init();
    for (const char* name : top::kStackNames) {
        if (SNVResult r = stacks.add(name)) {
            SNVReport(SNV_LOG_ERROR, channel.log, "Cannot create the attribute stack \"%s\"\n", name);
            return r;
        }
    }
    return SNV_OK;
}

SNVResult TopReadMarkup(TopChannelType& channel, const char* input, char** output, uint32_t readingCode, bool quiet,
                        std::string* shown) {
    TopXmlReader& reader = channel.xml;
    reader.shown.clear();
    reader.phoneticTag.clear();
    reader.phoneticTextStart = 0;
    // A document that failed midway may have left values on the stacks and a depth above zero;
    // without the reset the next root would not be taken as one.
    reader.stacks.reset();
    reader.depth = 0;
    reader.dialect = TOP_XML_PROMPT;
    reader.handlerError = SNV_OK;
    reader.speakerSpace = 0;
    *output = nullptr;
    const SNVResult r = top::readMarkup(channel, input, output, readingCode, quiet, shown);
    reader.parser = nullptr;
    // Frees what toByteText did not release: the UTF-8 text when the language's procedure made the
    // result, or a partial text after a failure.
    reader.output.clear();
    reader.shown.clear();
    reader.gathered.clear();
    return r;
}

SNVResult XMLSetEncoding(TopChannelType& channel, const char* input, uint32_t* readingCode) {
    TopXmlReader& reader = channel.xml;
    // These codes win over any prolog. readMarkup has already created the parser with the same
    // encoding, so it is not set again.
    if (*readingCode == 5 || *readingCode == 8) {
        std::strcpy(reader.encoding, *readingCode == 5 ? "UTF-16" : "UTF-8");
        return SNV_OK;
    }
    std::strcpy(reader.encoding, "iso-8859-1");
    const char* value = nullptr;
    size_t length = 0;
    char name[sizeof reader.encoding];
    switch (top::prologEncoding(input, name, sizeof name, &value, &length)) {
        case top::Prolog::kNone: break;
        case top::Prolog::kBroken:
            SNVReport(SNV_LOG_ERROR, channel.log, "Syntax error in XML prolog\n");
            return SNV_ERR_MARKUP;
        case top::Prolog::kNamed:
            // For iso-8859-7 reader.encoding stays "iso-8859-1", and the parser is told that in
            // place of the prolog's name; code 11 makes readMarkup remap the text first when a
            // procedure for it is bound.
            if (length < sizeof name && SNVEqualNoCase(name, "iso-8859-7")) {
                *readingCode = 11;
            } else if (length >= sizeof name || !top::managedEncoding(name)) {
                SNVReport(SNV_LOG_ERROR, channel.log, "Unable to manage XML encoding \"%.*s\"\n",
                          static_cast<int>(length), value);
                return SNV_ERR_MARKUP;
            } else {
                std::strcpy(reader.encoding, name);
            }
    }
    if (reader.parser && XML_SetEncoding(reader.parser, reader.encoding) != XML_STATUS_OK) {
        SNVReport(SNV_LOG_ERROR, channel.log, "Unknown XML encoding \"%s\"\n", reader.encoding);
        return SNV_ERR_MARKUP;
    }
    return SNV_OK;
}

// A character of two to four bytes gives one byte at most, so the write position never passes the
// read position and one buffer is enough. The encoding is only checked against the known names:
// the text is decoded as UTF-8 whatever it says, because that is what expat delivers.
SNVResult XMLToByteText(char* text, const char* encoding) {
    if (!text) return SNV_WARN_MARKUP_SYNTAX;
    bool known = false;
    for (const char* name : {"iso-8859-1", "iso-8859-7", "us-ascii", "UTF-8", "UTF-16"}) {
        known = known || SNVEqualNoCase(encoding, name);
    }
    if (!known) return SNV_WARN_MARKUP_CONTENT;
    char* out = text;
    for (const char* in = text; *in;) {
        const auto lead = static_cast<unsigned char>(*in);
        const size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (size == 1) {
            *out++ = *in++;
            continue;
        }
        char sequence[5] = {};
        size_t taken = 0;
        while (taken < size && in[taken]) sequence[taken] = in[taken], ++taken;
        in += taken;
        char decoded[2] = {};
        char* decodedAt = decoded;
        SNVDecodeText(sequence, &decodedAt, 1, "UTF-8");
        // A sequence that decodes to nothing is dropped; a zero written here would end the text
        // early.
        if (decoded[0]) *out++ = decoded[0];
    }
    *out = 0;
    return SNV_OK;
}

void XMLStartElementHandler(void* user, const char* name, const char** attributes) {
    TopChannelType& channel = *static_cast<TopChannelType*>(user);
    TopXmlReader& reader = channel.xml;
    // Text gathered so far belongs to the enclosing element, so it goes out before this one can
    // write tags or change flags.
    TopXmlFlushText(channel);
    if (reader.handlerError) return;
    if (reader.depth == 0) {
        if (SNVEqualNoCase(name, "prompt")) reader.dialect = TOP_XML_PROMPT;
        else if (SNVEqualNoCase(name, "sapi")) reader.dialect = TOP_XML_SAPI;
        else if (SNVEqualNoCase(name, "speak")) reader.dialect = TOP_XML_SSML;
        else {
            SNVReport(SNV_LOG_ERROR, channel.log, "Found unknown tag: <%s>\n", name);
            reader.handlerError = SNV_ERR_MARKUP;
            return;
        }
    }
    // Elements that keep nothing on a stack are bounded too, whatever their
    // name: a document nested deeper is refused as a full stack is.
    if (reader.depth >= TOP_XML_MAX_DEPTH) {
        // The depth does not yet count this element: at 99 the 100th level is still taken, at 100
        // the 101st is refused.
        SNVReport(SNV_LOG_ERROR, channel.log, "Too many nested attributes\n");
        reader.handlerError = SNV_ERR_REFUSED;
        return;
    }
    const TopXmlDialect& dialect = top::dialectOf(reader.dialect);
    // The result replaces whatever the dialect's handler put in handlerError itself, so a handler
    // has to return its failure as well. The depth rises only after the call: the root's start
    // sees 0, its end sees 1.
    if (dialect.start) reader.handlerError = dialect.start(channel, name, attributes);
    ++reader.depth;
}

void XMLEndElementHandler(void* user, const char* name) {
    TopChannelType& channel = *static_cast<TopChannelType*>(user);
    TopXmlReader& reader = channel.xml;
    // The element's last text has to be out before the dialect closes it, or it would land behind
    // the tags written for the end.
    TopXmlFlushText(channel);
    if (reader.handlerError) return;
    const TopXmlDialect& dialect = top::dialectOf(reader.dialect);
    if (dialect.end) reader.handlerError = dialect.end(channel, name);
    --reader.depth;
}
