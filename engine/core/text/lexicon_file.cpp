// Reading a lexicon file line by line.
#include "core/text/lexicon_file.h"
#include <cerrno>
#include <cstring>
#include "snv/portable.h"

namespace {

// Opens a lexicon through the URL input and hands out its lines one at a time. Check isOpen first,
// then call refuseScrambled before next, because it rewinds the stream. Each next reuses the same
// buffer.
constexpr int kScrambledBit = 0x80;

SonUrlHandle* openText(const char* path, SNVUrlSettings* url, SNVLogContext* log, bool namedByText) {
    const SonUrlBounds bounds{SNV_TEXT_FILE_MAX_BYTES, static_cast<uint8_t>(namedByText ? 1 : 0)};
    return SonUrlOpenBounded(path, SON_URL_TEXT, url, log, nullptr, &bounds);
}

}  // namespace

namespace snv {

// With kRefusalsOnly the opener gets no log and stays silent; the reason is then taken from errno,
// so no other call may come between.
LexiconFile::LexiconFile(const char* path, SNVUrlSettings* url, SNVLogContext* log, Opening opening, bool namedByText)
    : path_(path),
      log_(log),
      handle_(openText(path, url, opening == Opening::kEveryReason ? log : nullptr, namedByText)) {
    if (handle_) stream_ = static_cast<FILE*>(SonUrlGetHandle(handle_.get()));
    else if (opening == Opening::kRefusalsOnly) reportRefusedFile(log, path, errno);
}

bool LexiconFile::refuseScrambled(SNVLogContext* log) {
    const int first = std::fgetc(stream_);
    // An empty file gives EOF and passes as unscrambled.
    if (first != EOF && (first & kScrambledBit)) {
        SNVReport(SNV_LOG_ERROR, log, "Lexicon file \"%s\" is stored scrambled and cannot be read\n", path_);
        return true;
    }
    std::rewind(stream_);
    return false;
}

bool LexiconFile::next() {
    // Cleared so that an old EFBIG isn't mistaken for the line bound.
    errno = 0;
    line_ = SNVReadLine(&number_, buffer_, sizeof buffer_, stream_, 0);
    if (!line_ && errno == EFBIG) {
        SNVReport(SNV_LOG_ERROR, log_, "Lexicon file \"%s\" has more than %d lines: the rest is not read\n", path_,
                  SNV_TEXT_FILE_MAX_LINES);
    }
    return line_ != nullptr;
}

// Valid only after next returned true, since line_ is otherwise null.
bool LexiconFile::cut() const {
    const size_t length = std::strlen(line_);
    return length == sizeof buffer_ - 1 && line_[length - 1] != '\n' && !std::feof(stream_);
}

}  // namespace snv
