/*
 * Builds the control markers that go into the engine's input and takes apart the tag strings that
 * come back. Numbers travel as decimal text, which ParseMarkers reads after NextMarkerToken has
 * split the tags. PhonemeList separately holds a phrase's codes: collect refills it, then advance
 * steps through it.
 */
#include "bridge_markers.h"
#include <algorithm>
#include <cstdio>
#include "stts.h"

namespace sapi {

void appendText(std::u16string& to, std::string_view text) {
    // The cast keeps Latin-1 intact: é is 0xE9, which a signed char would widen to 0xFFE9.
    for (char c : text) to.push_back(static_cast<unsigned char>(c));
}

std::string volumeMarker(int64_t volume) { return "\\#V" + std::to_string(volume) + " "; }

std::string rateMarker(int64_t rate) { return "\\#v" + std::to_string(rate) + " "; }

std::string sentenceMarker(uint64_t offset) {
    return "\\#sn" + std::to_string(offset) + "," + std::string(kSentenceCountWidth, ' ');
}

void fillSentenceCount(std::u16string& chunk, size_t at, uint32_t count) {
    char digits[kSentenceCountWidth + 1];
    // A count of 42 gives "00042 ". The cap keeps the text at six characters, so the buffer also
    // holds the terminating zero.
    std::snprintf(digits, sizeof digits, "%05u ", std::min(count, kMaxSentenceCount));
    for (size_t i = 0; i < kSentenceCountWidth && at + i < chunk.size(); ++i)
        chunk[at + i] = static_cast<unsigned char>(digits[i]);
}

std::string wordMarker(uint64_t offset, size_t length, bool spelled) {
    return "\\#wd" + std::to_string(offset) + "," + std::to_string(length) + (spelled ? "\\s " : " ");
}

std::string documentMarker(std::string_view marker) {
    if (marker.starts_with('\\')) marker.remove_prefix(1);
    return std::string("<" TTS_MARKER_ELEMENT " name=\"").append(marker).append(kDocumentMarkerEnd);
}

void appendPlainText(std::u16string& to, std::u16string_view text) {
    for (char16_t c : text) to.push_back(c == u'\\' ? u' ' : c);
}

std::u16string SanitizeBookmarkName(std::u16string_view name) {
    std::u16string sanitized(name);
    std::replace_if(
        sanitized.begin(), sanitized.end(), [](char16_t c) { return c == u' ' || c == u'\\'; }, u'_');
    return sanitized;
}

char* NextMarkerToken(char* text, std::string_view delimiters, size_t* position) {
    // The final zero is no delimiter, so the loops below stop there. Splitting "\a\b" at
    // backslashes yields "a" and leaves the position at 3, on "b".
    auto isDelimiter = [&](char c) { return c && delimiters.find(c) != std::string_view::npos; };
    size_t p = *position;
    while (isDelimiter(text[p])) ++p;
    if (!text[p]) {
        *position = p;
        return nullptr;
    }
    char* token = text + p;
    while (text[p] && !isDelimiter(text[p])) ++p;
    while (isDelimiter(text[p])) text[p++] = 0;
    *position = p;
    return token;
}

std::string_view tagWithoutBrace(std::string_view token) {
    if (token.starts_with('{')) token.remove_prefix(1);
    return token;
}

void PhonemeList::collect(const std::function<bool(IpaCode*)>& next) {
    codes_.clear();
    IpaCode code = 0;
    while (codes_.size() < kMaxCodes && next(&code)) codes_.push_back(code);
    codes_.push_back(0);
    index_ = 0;
}

void PhonemeList::advance() {
    // With codes 5, 7, 0 the index goes 0, 1, 2 and stays at 2.
    if (index_ + 1 < codes_.size()) ++index_;
}

}  // namespace sapi
