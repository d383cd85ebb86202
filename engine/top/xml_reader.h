// The markup reader: runs the XML parser over a whole markup text, picks the
// dialect at the root element and lets the dialect's element handlers write
// control tags into one UTF-8 output together with the document's text,
// which is then made 8-bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "core/text/control_tags.h"
#include "stts.h"
#include "top/xml_stacks.h"

struct TopChannelType;
struct XML_ParserStruct;

enum TopXmlDialectKind : int32_t { TOP_XML_PROMPT = 0, TOP_XML_SSML = 1, TOP_XML_SAPI = 2 };

// Bits of the words on the "auxiliary" stack: what an open element does to
// the text inside it.
enum TopXmlFlag : uint32_t {
    TOP_XML_POP_RATE = 0x1,
    TOP_XML_POP_VOL = 0x2,
    TOP_XML_POP_PITCH = 0x4,
    TOP_XML_PHON = 0x8,
    TOP_XML_SUB = 0x10,  // text dropped
    TOP_XML_CLASS = 0x20,
    TOP_XML_DATE = 0x40,
    TOP_XML_CURRENCY = 0x200,
    TOP_XML_X_AS_BLANK = 0x400,
    TOP_XML_STAR_AS_DOT = 0x800,
    TOP_XML_TIME = 0x20000,
};

// The control tags the element handlers write, named for the use they make
// of them.
enum TopXmlTag : uint32_t {
    TOP_TAG_RATE = SNV_TAG_SPEED_SHORT,
    TOP_TAG_PITCH = SNV_TAG_PITCH_SHORT,
    TOP_TAG_VOLUME = SNV_TAG_VOLUME_SHORT,
    TOP_TAG_ACCENT = SNV_TAG_ACCENT,
    TOP_TAG_PAUSE = SNV_TAG_PAUSE,
    TOP_TAG_SPELL = SNV_TAG_SPELL,
    TOP_TAG_TELEPHONE = SNV_TAG_NUMBER_TELEPHONE,
    TOP_TAG_TIME = SNV_TAG_NUMBER_HOUR,
    TOP_TAG_DATE = SNV_TAG_NUMBER_DATE,
    TOP_TAG_DIGITS = SNV_TAG_NUMBER_CODE,
    TOP_TAG_NUMBER = SNV_TAG_NUMBER_ROMAN,
    TOP_TAG_BOUNDARY = SNV_TAG_BOUNDARY,
    TOP_TAG_EMPHASIS_START = SNV_TAG_ALGORITHM_SEQUENS,
    TOP_TAG_EMPHASIS_END = SNV_TAG_ALGORITHM_READJUST,
    TOP_TAG_PHONETIC = SNV_TAG_PHONETIC,
    TOP_TAG_BOOKMARK = SNV_TAG_BOOKMARK,
    TOP_TAG_ORDINAL = SNV_TAG_NUMBER_MASCULINE,
    TOP_TAG_PAUSES_PHRASE = SNV_TAG_PAUSES_PHRASE,
    TOP_TAG_PAUSES_MARK = SNV_TAG_PAUSES_MARK,
    TOP_TAG_SPELL_ALL = SNV_TAG_SPELL_ALL,
    TOP_TAG_VOICE = SNV_TAG_VOICE_SHORT,
    TOP_TAG_LANGUAGE = SNV_TAG_LANGUAGE,
    TOP_TAG_IPA = SNV_TAG_IPA,
    TOP_TAG_LEXICON = SNV_TAG_LEXICON,
    TOP_TAG_PITCH_LEVEL = SNV_TAG_PITCH,
    TOP_TAG_VOLUME_LEVEL = SNV_TAG_VOLUME,
    TOP_TAG_PITCH_RANGE = SNV_TAG_PITCH_RANGE,
    TOP_TAG_SPEED_RANGE = SNV_TAG_SPEED_RANGE,
    TOP_TAG_VOLUME_RANGE = SNV_TAG_VOLUME_RANGE,
    TOP_TAG_EMPHASIS = SNV_TAG_EMPHASIS,
    TOP_TAG_DURATION = SNV_TAG_DURATION,
    TOP_TAG_DURATION_END = SNV_TAG_DURATION_END,
    TOP_TAG_PITCH_DELTA = SNV_TAG_PITCH_DELTA,
    TOP_TAG_CONTOUR = SNV_TAG_PITCH_CONTOUR,
    TOP_TAG_CONTOUR_END = SNV_TAG_END_PITCH_CONTOUR,
    TOP_TAG_AUDIO = SNV_TAG_AUDIO,
};

// Stack values that steer the text.
constexpr int32_t TOP_XML_DROP_TEXT = 10;         // "phon", "sub", "class": inside the element
constexpr int32_t TOP_XML_AUDIO_OPEN = 1;         // "audio": no text taken yet
constexpr int32_t TOP_XML_AUDIO_TAKEN = 3;        // "audio": later text dropped
constexpr int32_t TOP_XML_DROP_DESCRIPTION = 17;  // "desc", "metadata"

// The longest attribute value the element handlers take, in characters.
constexpr size_t TOP_XML_ATTRIBUTE_MAX = 512;
// The deepest a document's elements nest: well beyond what ten levels on
// each stack need, well below what would cost time or memory.
constexpr int32_t TOP_XML_MAX_DEPTH = 100;
// The longest tag value written from an attribute (an address, a phonetic
// text), in bytes: TOP reads a tag of at most 511 characters and would read
// the tail of a longer one as text.
constexpr size_t TOP_XML_TAG_VALUE_MAX = 480;

namespace top {

// A growing zero-terminated text.
class XmlText {
public:
    XmlText() = default;
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    ~XmlText() { clear(); }

    bool reserve(size_t capacity);  // false when memory runs out
    bool append(const char* text, size_t length);
    bool append(char c) { return append(&c, 1); }
    const char* data() const { return data_ ? data_ : ""; }
    size_t length() const { return length_; }
    bool allocated() const { return data_ != nullptr; }
    char* release();  // the text, the caller's (SNVFree); this is then empty
    void clear();     // frees the text

private:
    char* data_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
};

// The text a flag word makes of a piece of character data: currency, date
// and time rewriting, 'x' and '*' replaced; nothing under TOP_XML_SUB.
// False when memory runs out.
bool rewriteCharacterData(uint32_t flags, const char* text, size_t length, XmlText& out);

}  // namespace top

// The element handlers of one dialect; a null entry handles nothing.
struct TopXmlDialect {
    SNVResult (*start)(TopChannelType& channel, const char* name, const char** attributes);
    SNVResult (*end)(TopChannelType& channel, const char* name);
};

// The markup reader's part of the TOP channel.
struct TopXmlReader {
    XML_ParserStruct* parser = nullptr;  // of the document being read only
    int32_t depth = 0;                   // open elements
    TopXmlDialectKind dialect = TOP_XML_PROMPT;
    char encoding[16] = "";
    TopXmlAttributeStacks stacks;
    top::XmlText output;
    // The document's text as its author wrote it, for the text event: what
    // phonetic and substituted elements enclose, no tags, no aliases.
    top::XmlText shown;
    // Where the open phonetic element's own text starts in shown, and the
    // tag that gives its phonemes: written when the element ends, followed
    // by that text, so that the word it makes shows what was written.
    size_t phoneticTextStart = 0;
    std::string phoneticTag;
    SNVResult handlerError = SNV_OK;  // the first failure of a handler; all stop then
    // Text under a date, time or currency flag, gathered over the pieces the
    // parser hands so that it is rewritten whole, with the flags it came under.
    top::XmlText gathered;
    uint32_t gatheredFlags = 0;
    // Bytes of the SSML speaker names kept in the 512-byte string space.
    size_t speakerSpace = 0;
};

// Creates the named stacks of a channel; the message of a failure is logged.
SNVResult TopXmlReaderInit(TopChannelType& channel);

// The markup branch of XMLParser: *output receives the 8-bit text (SNVMalloc,
// the caller's). A syntax error is logged unless quiet. When shown is given,
// it receives the document's text without its markup, 8-bit too.
SNVResult TopReadMarkup(TopChannelType& channel, const char* input, char** output, uint32_t readingCode, bool quiet,
                        std::string* shown = nullptr);

// The document encoding from the reading code or the prolog; an
// "iso-8859-7" prolog switches *readingCode to 11.
SNVResult XMLSetEncoding(TopChannelType& channel, const char* input, uint32_t* readingCode);

// The parser's UTF-8 output made 8-bit in place.
SNVResult XMLToByteText(char* text, const char* encoding);

void XMLStartElementHandler(void* channel, const char* name, const char** attributes);
void XMLEndElementHandler(void* channel, const char* name);
// Text of the document; the element handlers write their tags through
// TopXmlWriteTag instead, which drops but never rewrites.
void XMLCharacterDataHandler(void* channel, const char* text, int length);
// Writes the text gathered under a rewriting flag; the element handlers call
// it before anything else.
void TopXmlFlushText(TopChannelType& channel);

// Writes a backslash, "{", the name of the control tag and the value made by
// format, as text of the document (dropped where the text is dropped).
void TopXmlWriteTag(TopChannelType& channel, uint32_t tagCode, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Begins a phonetic element whose phonemes the tag (a backslash, "{", a
// tag name and its value, no blank) gives; its own text follows.
void TopXmlBeginPhonetic(TopChannelType& channel, std::string tag);
// Ends it: writes the tag with "=" and the element's own text (blanks as
// "%20") in its value, the phonemes' word as it was written.
void TopXmlEndPhonetic(TopChannelType& channel);
// Writes a text of the element handlers as it stands.
void TopXmlWriteText(TopChannelType& channel, const char* text, size_t length);

// The text and the attribute values of a document never become control tags;
// only its elements write tags. In text a backslash, which would start a tag
// wherever it stands, becomes a blank: no way of writing it is read as a
// character.
std::string TopXmlSpokenText(std::string_view text);
// Writes an attribute value that is read aloud (an alias) as text.
void TopXmlWriteSpokenText(TopChannelType& channel, const char* text);
// An attribute value written as the value of one tag: a backslash becomes '/'
// and white space "%20", so that the value neither ends its tag early nor
// starts another one.
std::string TopXmlTagValue(std::string_view value);

// The element through which a document carries markers of its reader's own
// (TTS_MARKER_ELEMENT): the marker is written as a control tag that names
// none of the engine's, which the stages carry unchanged to the audio block
// where its word starts. A marker is '#', a letter, then letters, digits and
// ",.+-" (blanks after it are dropped): it can neither be one of the
// engine's tags nor start another.
inline constexpr const char* TOP_XML_MARKER_ELEMENT = TTS_MARKER_ELEMENT;
constexpr size_t TOP_XML_MARKER_MAX = 63;
// The start of the marker element in every dialect: writes the marker where
// the text is not dropped, without counting as a piece of the text; refuses
// a name that is no marker.
SNVResult TopXmlWriteMarker(TopChannelType& channel, const char** attributes);

// Sets the handler error for a push onto a full stack and a missing stack.
SNVResult TopXmlPush(TopChannelType& channel, const char* stack, top::XmlStackValue value);
inline SNVResult TopXmlPush(TopChannelType& channel, const char* stack, int32_t number) {
    return TopXmlPush(channel, stack, top::XmlStackValue{number, nullptr});
}
