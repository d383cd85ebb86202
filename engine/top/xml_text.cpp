// The text of a markup document and the tags of its elements, written into
// the markup reader's output: what is dropped, counted and rewritten.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/descriptors/descriptor_text.h"
#include "core/text/control_tags.h"
#include "top/channel.h"
#include "top/text_layout.h"
#include "top/xml_reader.h"

namespace top {

// Grows the buffer and never shrinks it. The new pointer is kept apart until it is known not to be
// null, so a failure leaves data_ and capacity_ as they were.
bool XmlText::reserve(size_t capacity) {
    if (capacity <= capacity_) return true;
    auto* grown = static_cast<char*>(SNVRealloc(data_, capacity));
    if (!grown) return false;
    if (!data_) grown[0] = 0;
    data_ = grown;
    capacity_ = capacity;
    return true;
}

bool XmlText::append(const char* text, size_t length) {
    const size_t needed = length_ + length + 1;
    // The one byte more is for the closing zero. Doubling keeps reallocations few when many small
    // pieces arrive: with a capacity of 16 and a length of 10, adding 8 needs 19 and reserves 8 +
    // 32 + 1 = 41.
    if (needed > capacity_ && !reserve(length + 2 * capacity_ + 1)) return false;
    std::memcpy(data_ + length_, text, length);
    length_ += length;
    data_[length_] = 0;
    return true;
}

// The caller takes the buffer over and frees it with SNVFree, as clear does. Length and capacity
// go to zero with the pointer, so that the next append allocates afresh instead of copying to
// null.
char* XmlText::release() {
    char* text = data_;
    data_ = nullptr;
    length_ = capacity_ = 0;
    return text;
}

void XmlText::clear() { SNVFree(release()); }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isAmount(const char* text, size_t length) {
    bool digit = false;
    for (size_t i = 0; i < length; ++i) {
        if (isDigit(text[i])) digit = true;
        else if (text[i] != '.' && text[i] != ',') return false;
    }
    return digit;
}

// The first token (after leading blanks, which stay), '*' read as '.'; a
// three-letter currency code followed by an amount is written behind the
// amount. The rest of the text follows unchanged.
bool rewriteCurrency(const char* text, size_t length, XmlText& out) {
    size_t start = 0;
    while (start < length && isWhite(static_cast<unsigned char>(text[start]))) ++start;
    size_t end = start;
    while (end < length && !isWhite(static_cast<unsigned char>(text[end]))) ++end;
    char token[TOP_XML_ATTRIBUTE_MAX];
    const size_t size = end - start;
    // A token too long for the buffer is left alone, stars included. The copy made below is
    // counted, not terminated.
    if (size >= sizeof token) return out.append(text, length);
    for (size_t i = 0; i < size; ++i) token[i] = text[start + i] == '*' ? '.' : text[start + i];
    bool written = out.append(text, start);
    // "USD12*50 due" has the token "USD12.50" by now and becomes "12.50USD due". "USD 12" stays as
    // it is, since its first token is the code alone.
    if (size > 3 && isLetter(token[0]) && isLetter(token[1]) && isLetter(token[2]) && isAmount(token + 3, size - 3)) {
        written = written && out.append(token + 3, size - 3) && out.append(token, 3);
    } else {
        written = written && out.append(token, size);
    }
    return written && out.append(text + end, length - end);
}

// yyyymmdd, a '?' in a part marking it absent: the letters of the parts
// present, a blank and those parts joined by '/'. Any other text is written
// whole behind a blank.
bool rewriteDate(const char* text, size_t length, XmlText& out) {
    char date[9];
    size_t count = 0;
    bool shaped = true;
    for (size_t i = 0; i < length && shaped; ++i) {
        const char c = text[i];
        if (isWhite(static_cast<unsigned char>(c))) continue;
        // The count is tested before the store, so a ninth character ends the loop as unshaped and
        // is not stored. White space is skipped: "1999 07 04" is a date too.
        shaped = count < 8 && (isDigit(c) || c == '?');
        if (shaped) date[count++] = c;
    }
    if (!shaped || count != 8) return out.append(' ') && out.append(text, length);
    struct Part {
        char letter;
        size_t at, size;
    };
    const Part parts[] = {{'y', 0, 4}, {'m', 4, 2}, {'d', 6, 2}};
    auto present = [&](const Part& p) { return !std::memchr(date + p.at, '?', p.size); };
    bool written = true;
    for (const Part& p : parts) {
        if (present(p)) written = written && out.append(p.letter);
    }
    written = written && out.append(' ');
    bool first = true;
    for (const Part& p : parts) {
        if (!present(p)) continue;
        written = written && (first || out.append('/')) && out.append(date + p.at, p.size);
        first = false;
    }
    return written;
}

// Character by character: 'x' and '*' replaced as the flags say; a time
// (hhmm and a letter) gets its ':' and its "am" or "pm".
bool rewriteCharacters(uint32_t flags, const char* text, size_t length, XmlText& out) {
    const bool time = flags & TOP_XML_TIME;
    size_t blanks = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if ((flags & TOP_XML_X_AS_BLANK) && (c == 'x' || c == 'X')) c = ' ';
        if ((flags & TOP_XML_STAR_AS_DOT) && c == '*') c = '.';
        if (time) {
            if (c == '?' || c == 'h') return true;
            if (c == 'a' || c == 'p') {
                const char meridiem[] = {'\\', 's', ' ', c, 'm'};
                return out.append(meridiem, sizeof meridiem);
            }
            if (c == ' ') ++blanks;
        }
        if (!out.append(c)) return false;
        // i - blanks is the place among the characters other than ' ', so the ':' follows the
        // second of them: "1030a" gives "10:30\s am". The test for ' ' has to come first, because
        // at a leading blank the count is already larger than i.
        if (time && c != ' ' && i - blanks == 1 && !out.append(':')) return false;
    }
    return true;
}

enum class Rewriting { kNone, kCurrency, kDrop, kDate, kCharacters };

// The first match wins: currency before the rest, SUB before date and time. The blank and star
// flags choose nothing here, since rewriteCharacters applies them under kNone too.
Rewriting rewritingOf(uint32_t flags) {
    if (flags & TOP_XML_CURRENCY) return Rewriting::kCurrency;
    if (flags & TOP_XML_SUB) return Rewriting::kDrop;
    if (flags & TOP_XML_DATE) return Rewriting::kDate;
    if (flags & TOP_XML_TIME) return Rewriting::kCharacters;
    return Rewriting::kNone;
}

bool hasTop(TopXmlAttributeStacks& stacks, const char* name, int32_t value) {
    const XmlAttributeStack* stack = stacks.find(name);
    // topNumber gives 0 for an empty stack as well, so emptiness is tested apart; otherwise an
    // empty stack would match a value of 0.
    return stack && !stack->empty() && stack->topNumber() == value;
}

// Where the text of the document is dropped: inside a phonetic or
// substituted element, an audio element whose text was taken, a description.
bool dropsText(TopXmlAttributeStacks& stacks) {
    return hasTop(stacks, "phon", TOP_XML_DROP_TEXT) || hasTop(stacks, "sub", TOP_XML_DROP_TEXT) ||
           hasTop(stacks, "audio", TOP_XML_AUDIO_TAKEN) || hasTop(stacks, "desc", TOP_XML_DROP_DESCRIPTION) ||
           hasTop(stacks, "metadata", TOP_XML_DROP_DESCRIPTION);
}

// The author's text is dropped from what events show only where it is no
// text of the document: a description, metadata, an audio element's text
// when the audio was taken.
bool dropsShownText(TopXmlAttributeStacks& stacks) {
    // Text inside "phon" and "sub" stays in the shown text although the output drops it:
    // TopXmlEndPhonetic reads the element's own text back from there.
    return hasTop(stacks, "audio", TOP_XML_AUDIO_TAKEN) || hasTop(stacks, "desc", TOP_XML_DROP_DESCRIPTION) ||
           hasTop(stacks, "metadata", TOP_XML_DROP_DESCRIPTION);
}

// The longest own text of a phonetic element that its tag carries.
constexpr size_t kPhoneticTextMax = 64;

// Steps taken for every piece, text or tag: whether it is dropped, and the
// pieces counted after a break.
bool takesPiece(TopXmlAttributeStacks& stacks) {
    // This function changes state, so it is called once for a piece. Under an open audio element
    // the first piece passes and marks the audio taken, and dropsText then refuses the next. A
    // dropped piece leaves the break count alone.
    if (dropsText(stacks)) return false;
    if (XmlAttributeStack* audio = stacks.find("audio"); audio && hasTop(stacks, "audio", TOP_XML_AUDIO_OPEN)) {
        audio->replaceTop(TOP_XML_AUDIO_TAKEN);
    }
    if (XmlAttributeStack* pieces = stacks.find("break"); pieces && pieces->topNumber() > 0) {
        pieces->replaceTop(pieces->topNumber() + 1);
    }
    return true;
}

// The error stays set, and auxiliaryFor then turns away the pieces that follow.
void outOfMemory(TopChannelType& channel) {
    SNVReport(SNV_LOG_ERROR, channel.log, "Realloc error in XMLCharacterDataHandler\n");
    channel.xml.handlerError = SNV_ERR_NO_MEMORY;
}

// The reader ready to take a piece: an output, no error, the auxiliary
// stack; null otherwise.
XmlAttributeStack* auxiliaryFor(TopChannelType& channel) {
    TopXmlReader& reader = channel.xml;
    if (reader.handlerError || !reader.output.allocated()) return nullptr;
    XmlAttributeStack* auxiliary = reader.stacks.find("auxiliary");
    if (!auxiliary) reader.handlerError = SNV_ERR_NO_STACK;
    return auxiliary;
}

}  // namespace

bool rewriteCharacterData(uint32_t flags, const char* text, size_t length, XmlText& out) {
    switch (rewritingOf(flags)) {
        case Rewriting::kCurrency: return rewriteCurrency(text, length, out);
        case Rewriting::kDrop: return true;
        case Rewriting::kDate: return rewriteDate(text, length, out);
        default: return rewriteCharacters(flags, text, length, out);
    }
}

}  // namespace top

// Replaces one character by one, so the length stays the same, which XMLCharacterDataHandler
// relies on. With no backslash left, document text cannot form the "\{" that opens a tag.
std::string TopXmlSpokenText(std::string_view text) {
    std::string spoken(text);
    std::replace(spoken.begin(), spoken.end(), '\\', ' ');
    return spoken;
}

void TopXmlWriteSpokenText(TopChannelType& channel, const char* text) {
    const std::string spoken = TopXmlSpokenText(text);
    TopXmlWriteText(channel, spoken.data(), spoken.size());
}

// The value has to stay one word, because a blank closes the tags written here: "a b\c" becomes
// "a%20b/c".
std::string TopXmlTagValue(std::string_view value) {
    std::string word;
    for (const char c : value) {
        if (c == '\\') word += '/';
        else if (top::isWhite(static_cast<unsigned char>(c))) word += "%20";
        else word += c;
    }
    return word;
}

void XMLCharacterDataHandler(void* user, const char* piece, int length) {
    TopChannelType& channel = *static_cast<TopChannelType*>(user);
    TopXmlReader& reader = channel.xml;
    top::XmlAttributeStack* auxiliary = top::auxiliaryFor(channel);
    if (!auxiliary || length <= 0) return;
    if (!top::dropsShownText(reader.stacks) && !reader.shown.append(piece, static_cast<size_t>(length))) {
        top::outOfMemory(channel);
        return;
    }
    if (!top::takesPiece(reader.stacks)) return;
    const std::string spoken = TopXmlSpokenText(std::string_view(piece, static_cast<size_t>(length)));
    const char* text = spoken.data();
    const auto flags = static_cast<uint32_t>(auxiliary->topNumber());
    const top::Rewriting rewriting = top::rewritingOf(flags);
    if (rewriting != top::Rewriting::kNone && rewriting != top::Rewriting::kDrop) {
        // A value may come in several pieces, and its rewriting needs it whole: "1999" and "0704"
        // apart would each fail as a date. TopXmlFlushText rewrites it later, under the flags of
        // the last piece.
        if (!reader.gathered.append(text, static_cast<size_t>(length))) top::outOfMemory(channel);
        reader.gatheredFlags = flags;
        return;
    }
    if (!top::rewriteCharacterData(flags, text, static_cast<size_t>(length), reader.output)) top::outOfMemory(channel);
}

// Has to run before anything that is to stand behind the gathered text, since tags go straight to
// the output. It uses the kept flags, so the auxiliary stack may have changed meanwhile. After an
// error the text is discarded, not written.
void TopXmlFlushText(TopChannelType& channel) {
    TopXmlReader& reader = channel.xml;
    if (!reader.gathered.length()) return;
    if (!reader.handlerError && !top::rewriteCharacterData(reader.gatheredFlags, reader.gathered.data(),
                                                           reader.gathered.length(), reader.output)) {
        top::outOfMemory(channel);
    }
    reader.gathered.clear();
}

// Passes by the auxiliary flags and the shown text. Tags come this way as well, so they count as
// pieces for audio and break.
void TopXmlWriteText(TopChannelType& channel, const char* text, size_t length) {
    if (!top::auxiliaryFor(channel) || !top::takesPiece(channel.xml.stacks)) return;
    if (!channel.xml.output.append(text, length)) top::outOfMemory(channel);
}

// The tag waits for the element's end because it will carry the element's own text, which starts
// at this place in the shown text. One tag is held at a time.
void TopXmlBeginPhonetic(TopChannelType& channel, std::string tag) {
    channel.xml.phoneticTag = std::move(tag);
    channel.xml.phoneticTextStart = channel.xml.shown.length();
}

// The element's drop mark has to be off the "phon" stack by now, or TopXmlWriteText would drop the
// tag as it dropped the text.
void TopXmlEndPhonetic(TopChannelType& channel) {
    TopXmlReader& reader = channel.xml;
    std::string_view own(reader.shown.data(), reader.shown.length());
    own.remove_prefix(std::min(reader.phoneticTextStart, own.size()));
    while (!own.empty() && top::isWhite(static_cast<unsigned char>(own.front()))) own.remove_prefix(1);
    while (!own.empty() && top::isWhite(static_cast<unsigned char>(own.back()))) own.remove_suffix(1);
    // Cut where no UTF-8 character is cut.
    size_t cut = std::min(own.size(), top::kPhoneticTextMax);
    while (cut < own.size() && cut > 0 && (static_cast<unsigned char>(own[cut]) & 0xC0) == 0x80) --cut;
    std::string tag = std::move(reader.phoneticTag);
    // The text follows the last "=" of the value: one of its own is written
    // "%3D", so that phoneme names may hold one.
    std::string written = TopXmlTagValue(own.substr(0, cut));
    // The search resumes at the place just replaced, and as "%3D" holds no '=' it comes to an end.
    // An own text "a=b" adds "=a%3Db" to the tag.
    for (size_t at = 0; (at = written.find('=', at)) != std::string::npos;) written.replace(at, 1, "%3D");
    if (!own.empty()) tag += "=" + written;
    tag += ' ';
    TopXmlWriteText(channel, tag.data(), tag.size());
}

void TopXmlWriteTag(TopChannelType& channel, uint32_t tagCode, const char* format, ...) {
    char tag[TOP_XML_ATTRIBUTE_MAX + 64];
    int length = std::snprintf(tag, sizeof tag, "\\{%s", SNVControlTagName(tagCode));
    va_list values;
    va_start(values, format);
    length += std::vsnprintf(tag + length, sizeof tag - static_cast<size_t>(length), format, values);
    va_end(values);
    // vsnprintf returns the length wanted, which can pass the buffer: the minimum takes only what
    // was stored, without the closing zero. Nothing is added to end the tag, so the format has to
    // bring that itself.
    TopXmlWriteText(channel, tag, std::min(static_cast<size_t>(length), sizeof tag - 1));
}

namespace top {
namespace {

bool isMarker(std::string_view marker) {
    auto isMarkerCharacter = [](char c) {
        return isLetter(c) || isDigit(c) || c == ',' || c == '.' || c == '+' || c == '-';
    };
    // The size test comes first and guards the two characters read by index. "#a1" is a marker and
    // "#1a" is not; a blank inside is refused, as it would end the tag early.
    return marker.size() >= 2 && marker.size() <= TOP_XML_MARKER_MAX && marker[0] == '#' && isLetter(marker[1]) &&
           std::all_of(marker.begin() + 1, marker.end(), isMarkerCharacter);
}

}  // namespace
}  // namespace top

SNVResult TopXmlWriteMarker(TopChannelType& channel, const char** attributes) {
    const char* name = "";
    for (const char** at = attributes; at[0]; at += 2) {
        if (SNVEqualNoCase(at[0], "name")) name = at[1];
    }
    std::string_view marker(name);
    while (!marker.empty() && top::isWhite(static_cast<unsigned char>(marker.back()))) marker.remove_suffix(1);
    if (!top::isMarker(marker)) {
        SNVReport(SNV_LOG_ERROR, channel.log, "The \"name\" attribute of \"%s\" is no marker: \"%.*s\"\n",
                  TOP_XML_MARKER_ELEMENT, static_cast<int>(std::min<size_t>(marker.size(), 64)), marker.data());
        return SNV_ERR_MARKUP_INVALID;
    }
    TopXmlReader& reader = channel.xml;
    // Asks dropsText and not takesPiece, so a marker neither takes an audio element nor moves the
    // break count. A dropped marker is no error.
    if (!top::auxiliaryFor(channel) || top::dropsText(reader.stacks)) return reader.handlerError;
    const std::string tag = "\\{" + std::string(marker) + " ";
    if (!reader.output.append(tag.data(), tag.size())) top::outOfMemory(channel);
    return reader.handlerError;
}

// Leaves handlerError alone, so the caller has to act on the result. With ten values held, the
// next is refused and reported and its text freed; an absent stack is not reported.
SNVResult TopXmlPush(TopChannelType& channel, const char* name, top::XmlStackValue value) {
    top::XmlAttributeStack* stack = channel.xml.stacks.find(name);
    if (!stack) return SNV_ERR_NO_STACK;
    if (stack->push(std::move(value))) return SNV_OK;
    SNVReport(SNV_LOG_ERROR, channel.log, "Too many nested attributes\n");
    return SNV_ERR_REFUSED;
}
