// The text sttsread reads, as ttsRead takes it: a buffer, or the name of a
// file (standard input and other streams are copied into a temporary file
// first, since the engine maps the files it reads; at most as many bytes as
// the engine reads of a text file).
#ifndef STTSREAD_INPUT_H
#define STTSREAD_INPUT_H

#include <cstdint>
#include <string>
#include <string_view>
#include "options.h"

namespace sttsread {

// The markup a text starts with, after a byte-order mark and blanks: SSML
// for "<speak" or an XML declaration, the prompt dialect for "<prompt"
// (also after a declaration); kDetect for any other text. UTF-16 in either
// byte order is recognised with or without its mark.
Markup markupOf(std::string_view head);

// The bytes of a text that are no UTF-8 character: how many, and the
// offset of the first.
struct InvalidUtf8 {
    size_t count = 0;
    size_t first = 0;
};
InvalidUtf8 findInvalidUtf8(std::string_view text);

class TextInput {
public:
    TextInput() = default;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;
    ~TextInput();

    // Makes the text of the request ready; 0, or 1 after saying why not.
    int open(const Request& request);

    const void* text() const { return text_; }
    uint32_t inputType() const { return inputType_; }
    uint32_t coding() const { return coding_; }
    uint32_t readingMode() const { return readingMode_; }
    // The text's size in bytes, 0 when unknown (an address).
    uint64_t size() const { return size_; }
    // What the text is called in messages.
    const std::string& name() const { return name_; }
    // The file the text is read from (a copy for a stream); empty for --text.
    const std::string& path() const { return path_; }

private:
    int copyStream(const char* name);
    void reportInvalidUtf8(std::string_view text) const;
    std::string head() const;

    const void* text_ = nullptr;
    uint32_t inputType_ = TTS_INPUT_BUFFER;
    uint32_t coding_ = TTS_CODING_UTF8;
    uint32_t readingMode_ = TTS_READING_DEFAULT;
    uint64_t size_ = 0;
    std::string name_;
    std::string path_;       // the file ttsRead opens
    std::string temporary_;  // a copy of a stream, removed with this input
    int exitTicket_ = -1;    // its removal at a forced exit
    int unnamedCopy_ = -1;   // the descriptor of a copy without a name, which closing removes
};

}  // namespace sttsread

#endif
