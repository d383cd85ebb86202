// The texts the bridge writes into its engine input and reads back from the
// tag strings of the audio blocks: its private markers (BridgeMarker: the
// volume, the rate adjustment, the start of a sentence, a word), bookmark
// names, the tokens of a tag string, and the phoneme list of the phrase
// being spoken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "phonetic_utils.h"

namespace sapi {

// The blanks of the application's text (codes 8 to 13 and 32), and the
// marks that end a sentence when a blank (or the end of the text) follows.
inline bool isBlank(char16_t c) { return c == u' ' || (c >= 8 && c <= 13); }
inline bool endsSentence(char16_t c) { return c == u'.' || c == u';' || c == u'?' || c == u':' || c == u'!'; }

// Appends 8-bit engine text (ASCII, Latin-1) to a wide text unit by unit.
void appendText(std::u16string& to, std::string_view text);

// "\#V%d ": the volume of a fragment.
std::string volumeMarker(int64_t volume);
// "\#v%d ": the rate adjustment of a fragment.
std::string rateMarker(int64_t rate);
// "\#sn%d,      ": a sentence starting at that offset of the application's
// text; the six blanks take its count once the chunk is complete.
std::string sentenceMarker(uint64_t offset);
inline constexpr size_t kSentenceCountWidth = 6;
// The largest count the six blanks hold ("%05d" and a blank).
inline constexpr uint32_t kMaxSentenceCount = 99999;
// Writes the count (at most kMaxSentenceCount) over the six blanks at.
void fillSentenceCount(std::u16string& chunk, size_t at, uint32_t count);
// "\#wd%d,%d ": a word at that offset of that length; a spelled word's
// marker ends in "\s " instead, the tag that spells it.
std::string wordMarker(uint64_t offset, size_t length, bool spelled);

// A marker as a markup document carries it: the engine's marker element,
// whose name is the marker without its backslash. The markup reader reads
// the text of a document as text, backslashes and all.
std::string documentMarker(std::string_view marker);
// What follows the marker's text in the element.
inline constexpr std::string_view kDocumentMarkerEnd = "\"/>";

// Text of the application as the engine reads it in plain text: a backslash,
// which would start a control tag, becomes a blank (the engine's plain text
// has no way of writing one that it reads as the character).
void appendPlainText(std::u16string& to, std::u16string_view text);

// A bookmark's name as it may stand in a tag: blanks and backslashes
// become "_".
std::u16string SanitizeBookmarkName(std::u16string_view name);

// The next token of text from *position: skips delimiters, overwrites the
// delimiters after the token with zeros and moves *position past them; null
// when the text is used up. text must end with a zero.
char* NextMarkerToken(char* text, std::string_view delimiters, size_t* position);
// A token of a tag string without the "{" a tag may be written with.
std::string_view tagWithoutBrace(std::string_view token);

// The IPA codes of the phrase being spoken, in order and ended by 0, and the
// index of the phoneme that comes next. The index never passes the 0, so a
// phoneme start beyond the list (or before any list) finds the 0, which is
// read as no phoneme (kIpaCodeNone): 0 itself is the code of a phoneme.
class PhonemeList {
public:
    static constexpr size_t kMaxCodes = 2047;  // and the 0

    // Replaces the list by the codes next() gives until it answers false
    // (at most kMaxCodes) and starts at the first.
    void collect(const std::function<bool(IpaCode*)>& next);
    // Moves to the next phoneme, stopping at the 0.
    void advance();
    IpaCode next() const { return index_ + 1 < codes_.size() ? codes_[index_] : kIpaCodeNone; }
    size_t index() const { return index_; }
    size_t size() const { return codes_.size() - 1; }

private:
    std::vector<IpaCode> codes_{0};
    size_t index_ = 0;
};

}  // namespace sapi
