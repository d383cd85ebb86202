// Reading a lexicon file line by line.
#include "core/text/lexicon_file.h"
#include <cstring>
#include "snv/portable.h"

namespace {

constexpr int kScrambledBit = 0x80;

}  // namespace

namespace snv {

LexiconFile::LexiconFile(const char* path, SNVUrlSettings* url, SNVLogContext* log)
    : path_(path), handle_(SonUrlOpen(path, SON_URL_TEXT, url, log, nullptr)) {
    if (handle_) stream_ = static_cast<FILE*>(SonUrlGetHandle(handle_.get()));
}

bool LexiconFile::refuseScrambled(SNVLogContext* log) {
    const int first = std::fgetc(stream_);
    if (first != EOF && (first & kScrambledBit)) {
        SNVReport(SNV_LOG_ERROR, log, "Lexicon file \"%s\" is stored scrambled and cannot be read\n", path_);
        return true;
    }
    std::rewind(stream_);
    return false;
}

bool LexiconFile::next() {
    line_ = SNVReadLine(&number_, buffer_, sizeof buffer_, stream_, 0);
    return line_ != nullptr;
}

bool LexiconFile::cut() const {
    const size_t length = std::strlen(line_);
    return length == sizeof buffer_ - 1 && line_[length - 1] != '\n' && !std::feof(stream_);
}

}  // namespace snv
