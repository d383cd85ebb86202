// The SSML dialect of the markup reader (root element "speak"): each element
// becomes control tags, and what it changes is kept on the attribute stacks
// so that its end can put it back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "top/xml_reader.h"

extern const TopXmlDialect TopSsmlDialect;

// Marks a contour target for XMLSpeakProsodyValue: the value is written
// without the backslash, "{", the tag name and the '=' of unsigned forms.
constexpr int32_t TOP_SSML_CONTOUR_TARGET = -1;

// One prosody value ("+20%", "-2st", "1.5", "+30Hz", "reset") as a tag of
// tagCode, appended to output with its trailing blank; false when the value
// has no tag of that kind (nothing is appended then).
bool XMLSpeakProsodyValue(const char* value, std::string& output, int32_t tagCode);

enum class TopSsmlContour { kWritten, kNone, kTooLong };
// A contour "(0%,+20%) (100%,-10Hz)" as the value FON reads, "0;+%20,100;-Hz10"
// (no tag, no blank), appended to output. kNone when a pair is broken or a
// target is one FON cannot read; kTooLong when a target exceeds the limit.
TopSsmlContour XMLSpeakContour(const char* value, std::string& output);

namespace top {

// Stack values of the SSML dialect.
constexpr int32_t kContentBegun = 13;  // "tagOrder"
constexpr int32_t kBreakOpen = 1;      // "break": no text yet
constexpr int32_t kAudioUnplayable = 2;

// Flags of the SSML words on "auxiliary", beyond those of the markup reader.
enum SsmlFlag : uint32_t {
    kSsmlDictation = 0x40000,
    kSsmlWords = 0x80000,
    kSsmlContour = 0x100000,
    kSsmlRange = 0x200000,
    kSsmlDuration = 0x400000,
};

// Limits of attribute values, in bytes; a longer value refuses the document.
constexpr size_t kVoiceNamesMax = 255;
constexpr size_t kLanguageMax = 63;
constexpr size_t kContourTargetMax = 31;
constexpr size_t kStringSpaceSize = 512;
// The longest bookmark name written, in bytes; a longer one is cut (and
// reported), so that the tags of a word stay within the 511 characters the
// stages carry.
constexpr size_t kMarkNameMax = 255;

// "\{" and the name of the tag.
std::string tagText(uint32_t tagCode);
// The tag followed by the value made by format.
std::string tagWith(uint32_t tagCode, const char* format, ...) __attribute__((format(printf, 2, 3)));
void writeText(TopChannelType& channel, const std::string& text);

bool sameName(const char* a, const char* b);
bool containsNoCase(const char* text, const char* part);
// The value of the named attribute, null when absent.
const char* attributeValue(const char** attributes, const char* name);
// Logs message and answers SNV_ERR_MARKUP_INVALID.
SNVResult refuse(TopChannelType& channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Refuses a value longer than limit bytes.
SNVResult checkLength(TopChannelType& channel, const char* attribute, const char* value, size_t limit);

SNVResult pushText(TopChannelType& channel, const char* stack, const std::string& text);
// Pops the top of a stack (nothing when empty); SNV_ERR_NO_STACK without it.
SNVResult popValue(TopChannelType& channel, const char* stack, XmlStackValue* value = nullptr);
// The text on top of a stack, empty when none.
std::string topText(TopChannelType& channel, const char* stack);
// The volume tag in force: the current value of "vol", else the reset tag.
std::string volumeInForce(TopChannelType& channel);

// A length "500ms" or "1.5s" in milliseconds; -1 for any other text.
int32_t pauseMilliseconds(const char* value);

// Speaker and language choice over the voices a document may pick.
std::vector<std::string> queryValues(TopChannelType& channel, const char* key, const std::string& condition);
// The condition that keeps to the voices that speak at the instance's rate
// and coding, which a voice switch keeps (",Frequency=...,Coding=...");
// empty while they are not known.
std::string speakableCondition(TopChannelType& channel);
std::string speakerInForce(TopChannelType& channel);
std::string languageInForce(TopChannelType& channel);
// A document's language tag as the voices' catalogue names the language:
// the tag itself when voices answer to it, else its primary subtag, else
// the "Language" of the language descriptor that answers to either; the
// tag as written when nothing does.
struct SsmlLanguage {
    std::string name;
    int32_t regionLangid = 0;  // the Windows language identifier of the tag's region; 0 when it names none known
};
SsmlLanguage resolveLanguage(TopChannelType& channel, const std::string& tag);
bool speaksLanguage(TopChannelType& channel, const std::string& speaker, const SsmlLanguage& language);
// The speaker's "WinLangid" is the language's region.
bool ofRegion(TopChannelType& channel, const SsmlLanguage& language, const std::string& speaker);
// The speakers of the language that meet condition (empty, or "Key=value"
// items) and speak at the instance's rate and coding, those of the tag's
// region first.
std::vector<std::string> speakersOf(TopChannelType& channel, const SsmlLanguage& language,
                                    const std::string& condition);

// "xmllang" holds the languages in force as the document names them; an
// entry numbered kLanguageSwitched holds instead the name of a language the
// voice in force does not speak, which a language tag switched to.
constexpr int32_t kLanguageSwitched = 1;
SNVResult pushLanguage(TopChannelType& channel, const std::string& language, bool switched);
// The language switched to at the top of "xmllang"; empty for the voice's
// own language.
std::string switchedLanguage(TopChannelType& channel);
// The switch to a language; an empty name returns to the voice's own.
std::string languageTag(const std::string& name);

// Keeps a speaker name in the string space and pushes it on "voice".
SNVResult pushSpeaker(TopChannelType& channel, const std::string& speaker);
// Accounts for a copy of a speaker name in the string space.
SNVResult takeSpeakerSpace(TopChannelType& channel, const std::string& speaker);
void releaseSpeakerSpace(TopChannelType& channel, const std::string& speaker);

SNVResult startVoice(TopChannelType& channel, const char** attributes);
SNVResult endVoice(TopChannelType& channel);
SNVResult startProsody(TopChannelType& channel, const char** attributes);
SNVResult endProsody(TopChannelType& channel);
SNVResult startSayAs(TopChannelType& channel, const char** attributes);
SNVResult endSayAs(TopChannelType& channel);

}  // namespace top
